/*
 * Turns a popup geometry and its entries' metrics into padding, width and scrolling decisions. It
 * keeps no state, so it can be resolved once from the estimate and again when a measured height is
 * known.
 */
#include "app_anchored_popup_surface_layout.h"

#include <algorithm>

namespace tessera {

PopupSurfaceLayout PopupSurfaceLayout::resolve(const AppAnchoredPopupGeometry& geometry,
                                               const std::vector<PopupEntryMetrics>& entries,
                                               bool fillWidth,
                                               std::optional<double> measuredHeight) {
    PopupSurfaceLayout out;
    const auto direction = geometry.direction;
    out.padding = {kPadding, kPadding, kPadding, kPadding};
    if (direction == AppAnchoredPopupDirection::Up) {
        out.padding.setTop(kPadding + kArrowPadding);
    } else if (direction == AppAnchoredPopupDirection::Down) {
        out.padding.setBottom(kPadding + kArrowPadding);
    } else {
        out.padding.setLeft(kPadding + kArrowPadding);
    }

    bool openContent = false;
    bool fixedContentWidth = false;
    bool allIntrinsic = true;
    // Only Content entries affect these flags; without any, allIntrinsic stays true and the popup
    // may shrink-wrap.
    for (const PopupEntryMetrics& e : entries) {
        if (e.kind != PopupEntryMetrics::Kind::Content) {
            continue;
        }
        openContent = openContent || !e.height;
        fixedContentWidth = fixedContentWidth || e.fixedWidth.has_value();
        allIntrinsic = allIntrinsic && e.intrinsicWidth;
    }
    out.shrinkWrap = !fillWidth && !geometry.widthFixed && !fixedContentWidth && allIntrinsic;

    double expected = 0;
    if (measuredHeight) {
        // The measured height includes the padding: 200 gives 200 - 30 - 10 = 160 with the arrow
        // above or below, but 170 for Left, whose arrow padding is horizontal.
        const double arrow = direction == AppAnchoredPopupDirection::Left ? 0 : kArrowPadding;
        expected = std::max(*measuredHeight - 2 * kPadding - arrow, 0.0);
    }
    // The estimate counts unless the laid-out entries came out taller: capped below their
    // height, they must scroll, or the last ones are cut off out of reach.
    if (!openContent && geometry.contentHeight > 0) {
        expected = std::max(expected, geometry.contentHeight);
    }
    out.expectedContentHeight = expected;
    // Content without a known height always scrolls, since its estimate cannot be relied on.
    out.scrolls = expected > geometry.maxContentHeight || openContent;
    if (measuredHeight || geometry.contentHeight > geometry.maxContentHeight) {
        out.columnMaxHeight = geometry.maxContentHeight;
    }
    out.exactWidth = fillWidth || geometry.widthFixed;
    // A fixed content width with all entries intrinsic gives neither shrinkWrap nor fullWidth.
    out.fullWidth = out.exactWidth || (!out.shrinkWrap && !allIntrinsic);
    return out;
}

}  // namespace tessera
