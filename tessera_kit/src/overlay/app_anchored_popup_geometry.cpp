/*
 * Places a popup next to its anchor from the window metrics, the entries and, once known, the
 * measured size. The resolve function first finds the limits of the window, then a height, the
 * side of the anchor with room for it, the horizontal position, the arrow and finally the scroll
 * limit. Each step uses the ones before it, so their order matters. It keeps no state: the caller
 * resolves again with measured sizes, which replace the estimates, and transitionAlignment then
 * reads the stored result.
 */
#include "app_anchored_popup_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessera {

namespace {

constexpr double kSurfacePadding = 30;  // 15 above and below
constexpr double kArrowHeight = 10;
constexpr double kEdge = 20;
constexpr double kDefaultMaxWidth = 520;
constexpr double kOpenContentMinimum = 240;
constexpr double kUnlimited = std::numeric_limits<double>::infinity();

double clampTo(double value, double low, double high) {
    // Never throws on low > high, unlike std::clamp: the low bound wins.
    return std::max(low, std::min(value, high));
}

}  // namespace

double PopupEntryMetrics::estimatedHeight() const {
    switch (kind) {
        case Kind::Item:
            return height.value_or(36);
        case Kind::Divider:
        case Kind::Content:
            return height.value_or(0);
        case Kind::Other:
            break;
    }
    return 35;
}

QPointF AppAnchoredPopupGeometry::transitionAlignment() const {
    if (direction == AppAnchoredPopupDirection::Left) {
        return {-1, 0};
    }
    // Maps the arrow's position along the width to -1..1, so the popup scales out of its arrow:
    // offset 50 of width 200 gives -0.5. The width test avoids a division by zero.
    const double x = width > 0 ? clampTo(arrowOffset / width * 2 - 1, -1, 1) : 0;
    return {x, direction == AppAnchoredPopupDirection::Up ? -1.0 : 1.0};
}

AppAnchoredPopupGeometry AppAnchoredPopupGeometry::resolve(
    const PopupPlacementSettings& s, const std::vector<PopupEntryMetrics>& entries,
    const PopupScreenMetrics& screen) {
    const double W = screen.size.width();
    const double H = screen.size.height();
    const QRectF& a = s.anchor;

    const double margin = std::max(s.screenMargin, 0.0);
    // The largest inset wins; they are not added up. Bottom values of 34, 0 and 300 reserve 300.
    const double insetTop = std::max(screen.padding.top(), screen.viewPadding.top());
    const double insetBottom = std::max(
        {screen.padding.bottom(), screen.viewPadding.bottom(), screen.viewInsets.bottom()});
    const double rightLimit = std::max(W - kEdge, kEdge + 1);

    const double spacing = std::max(s.itemSpacing, 0.0);
    double contentHeight = 0;
    bool openContent = false;
    bool anyContent = false;
    for (const PopupEntryMetrics& entry : entries) {
        contentHeight += entry.estimatedHeight();
        openContent = openContent || entry.isOpenContent();
        anyContent = anyContent || entry.kind == PopupEntryMetrics::Kind::Content;
    }
    // The size is unsigned, so without this test an empty list would wrap around to a huge gap
    // count. Three entries with spacing 4 add 8.
    if (entries.size() >= 2) {
        contentHeight += static_cast<double>(entries.size() - 1) * spacing;
    }

    const double heightCap = s.maxHeight > 0 ? s.maxHeight : kUnlimited;
    // A measured height is taken whole, while an estimate still needs padding and arrow: two
    // default items give 72 + 40 = 112. Content without a height counts as at least 240.
    double popupHeight =
        s.measuredHeight
            ? *s.measuredHeight
            : (openContent ? std::max(contentHeight, kOpenContentMinimum) : contentHeight) +
                  kSurfacePadding + kArrowHeight;
    popupHeight = std::min(popupHeight, heightCap);

    const double spaceBelow = H - insetBottom - margin - a.bottom() - s.gap;
    const double spaceAbove = a.top() - s.gap - (insetTop + margin);
    // Below is preferred, then above, then the roomier side. With H 800, no insets or margin, gap
    // 6 and an anchor from 660 to 700, a popup of 112 misses the 94 below and goes into the 654
    // above.
    bool below;
    if (popupHeight <= spaceBelow) {
        below = true;
    } else if (popupHeight <= spaceAbove) {
        below = false;
    } else {
        below = spaceBelow >= spaceAbove;
    }
    const double available = below ? spaceBelow : spaceAbove;
    // A menu of entries that neither side holds is shifted into the window, over its anchor if
    // need be, rather than lose its last entries off the edge; one taller than the window takes
    // all of it and scrolls. A popup of content (a list, a panel) keeps to its side and scrolls
    // there: moved over its anchor it would lie over the page's own buttons, and a page's tap
    // handler under a modal popup can still take a tap meant for a handler inside it.
    const double windowRoom = H - insetTop - insetBottom - 2 * margin;
    const bool slide = !anyContent && popupHeight > available && windowRoom > available;
    if (slide) {
        popupHeight = std::min(popupHeight, windowRoom);
    } else if (available > 0) {
        popupHeight = std::min(popupHeight, available);
    }

    const double usableWidth = std::max(rightLimit - kEdge, 1.0);
    const double defaultWidth = std::min(usableWidth, kDefaultMaxWidth);
    // Both rooms are capped at the default width, so when each side has plenty they tie and the
    // popup aligns to the anchor's right edge.
    const double roomLeftward = clampTo(a.right() - kEdge, 0, defaultWidth);
    const double roomRightward = clampTo(rightLimit - a.left(), 0, defaultWidth);
    const bool alignRight = roomLeftward >= roomRightward;

    AppAnchoredPopupGeometry g;
    const double candidate = s.matchAnchorWidth ? a.width() : s.width.value_or(0);
    if (candidate > 0) {
        g.widthFixed = true;
        // A matched anchor width stops at the default width, an explicit one only at the window
        // edges: in a window 800 wide, 700 becomes 520 when matched but stays 700 when set.
        const double limit = s.matchAnchorWidth ? defaultWidth : usableWidth;
        g.width = std::max(std::min(candidate, limit), 1.0);
    } else {
        g.widthFixed = false;
        g.width = std::max(std::min(s.measuredWidth.value_or(defaultWidth), defaultWidth), 1.0);
    }

    const double maxLeft = std::max(rightLimit - g.width, kEdge);
    const double x = alignRight ? clampTo(a.right(), kEdge + 1, rightLimit) - g.width
                                : clampTo(a.left(), kEdge, rightLimit - 1);
    g.left = clampTo(x, kEdge, maxLeft);

    if (slide) {
        g.top = below ? H - insetBottom - margin - popupHeight : insetTop + margin;
    } else {
        g.top = below ? a.bottom() + s.gap : a.top() - s.gap - popupHeight;
    }
    g.direction = below ? AppAnchoredPopupDirection::Up : AppAnchoredPopupDirection::Down;

    const bool start = s.arrowAlignment == AppPopupMenuArrowAlignment::Start;
    // Half the width caps the inset, which keeps the clamp bounds below in order: a popup 40 wide
    // gets 20 and its arrow sits in the middle.
    const double inset = std::min(start ? 30.0 : 24.0, g.width / 2);
    g.arrowOffset = start ? inset : clampTo(a.center().x() - g.left, inset, g.width - inset);

    g.contentHeight = contentHeight;
    const double chrome = kArrowHeight + kSurfacePadding;
    if (openContent) {
        // Open content is limited by the room on its side, not by the estimated height, so it can
        // grow past the 240 assumed above.
        const double limit = available > 0 ? std::min(heightCap, available) : heightCap;
        g.maxContentHeight = std::max(limit - chrome, 1.0);
    } else {
        g.maxContentHeight = std::max(popupHeight - chrome, 1.0);
    }

    // Fixes the lower edge at the gap above the anchor, so the popup can grow upwards as its
    // content changes. With H 800, anchor top 660 and gap 6 this is 146 from the window's bottom.
    if (!below && openContent) {
        g.bottom = H - a.top() + s.gap;
    }
    return g;
}

}  // namespace tessera
