/*
 * Decides whether the list should scroll and to which offset, from a Frame of the current layout.
 * check compares the frame with the focused row and viewport height remembered from the previous
 * one, works out where the target row lies and hands that to one of the two static offset
 * functions. The result is dropped if the same request was handled before, if the list is already
 * there or if an animation is on its way there. The memory is updated even when no scroll results,
 * so frames must be passed in the order they occur.
 */
#include "list_auto_scroll.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

void ListAutoScroll::fieldFocusLost() {
    m_lastViewportHeight.reset();
    m_lastFocusedRow.reset();
}

std::optional<double> ListAutoScroll::check(const Frame& f) {
    const bool rowChanged = f.focused && m_lastFocusedRow && *m_lastFocusedRow != f.editor;
    m_lastFocusedRow = f.focused ? std::optional<int>(f.editor) : std::nullopt;
    const bool viewportChanged =
        m_lastViewportHeight && std::abs(*m_lastViewportHeight - f.viewportHeight) > 0.5;
    m_lastViewportHeight = f.focused ? std::optional<double>(f.viewportHeight) : std::nullopt;
    const bool tablet = f.screenWidth >= 600 && f.screenWidth < 1200;
    if (rowChanged) {
        m_force = true;
    }
    bool go = false;
    // With focus, a scroll needs a reason: a force, or a changed viewport height on a compact or
    // tablet screen. Without focus the check goes on, and only the filters further down stop it.
    if (f.focused) {
        go = m_force || ((f.compact || tablet) && viewportChanged);
        if (!go) {
            return std::nullopt;
        }
    }
    const int row = f.focused ? f.editor : f.currentIndex;
    // m_force outlives this return, so a scroll asked for while no row is revealed is carried out
    // once there is one.
    if (f.count <= 0) {
        return std::nullopt;
    }
    const int k = std::clamp(row - f.first, 0, std::max(f.count - 1, 0));
    double above = 0;
    for (int i = 0; i < k; ++i) {
        above += f.rowHeight(f.first + i) + kGap;
    }
    const double height = f.rowHeight(f.first + k);
    const double estimatedTop = (f.compact ? 20 : 30) + above;
    const bool measured = f.focused && f.measuredActiveRow.has_value();
    // Measured edges are relative to the viewport; adding the scroll offset puts them in the same
    // content coordinates as the estimate.
    const double rowTop = measured ? f.offset + f.measuredActiveRow->first : estimatedTop;
    const double rowBottom = measured ? f.offset + f.measuredActiveRow->second : estimatedTop + height;
    const double margin = f.compact && f.keyboardVisible ? 200 : 20;
    const double target =
        f.focused ? focusedInputScrollOffset(f, margin, rowTop, rowBottom)
                  : playbackScrollOffset(f.first + f.count - 1, row, f.count, f.maxExtent, above,
                                         f.viewportHeight);
    if (go) {
        m_force = false;
    }
    const Request request{go ? 1.0 : 0.0, f.focused ? 1.0 : 0.0, double(row),
                          double(f.currentIndex), double(f.editor), double(f.first),
                          double(f.count), f.viewportHeight, f.maxExtent, target};
    if (m_lastRequest == request) {
        return std::nullopt;
    }
    // Stored before the distance tests, so a target turned down as too close is not weighed again.
    // The request has no field for the offset: during playback, scrolling by hand leaves it equal
    // and the list is not pulled back.
    m_lastRequest = request;
    if (std::abs(target - f.offset) <= 1) {
        return std::nullopt;
    }
    if (m_lastAnimationTarget && std::abs(*m_lastAnimationTarget - target) <= 1 && f.scrolling) {
        return std::nullopt;
    }
    m_lastAnimationTarget = target;
    return target;
}

double ListAutoScroll::playbackScrollOffset(int lastRevealed, int row, int count,
                                            double maxExtent, double above,
                                            double viewportHeight) {
    if (count > 0 && row >= lastRevealed) {
        return maxExtent;
    }
    // Puts the row near the middle: 500 above it and a viewport of 400 give 500 - 200 + 28 = 328.
    return std::clamp(above - viewportHeight / 2 + 28, 0.0, std::max(0.0, maxExtent));
}

double ListAutoScroll::focusedInputScrollOffset(const Frame& f, double margin, double rowTop,
                                                double rowBottom) {
    const double maxExtent = std::max(0.0, f.maxExtent);
    if (f.screenWidth < 1200) {
        // A row fully in view does not move the list. With offset 100, viewport 400 and margin 20
        // the band is 120 to 480: a row from 470 to 514 scrolls to 134, and a row starting at 90
        // scrolls to 70.
        if (rowTop >= f.offset + 20 && rowBottom <= f.offset + f.viewportHeight - margin) {
            return std::clamp(f.offset, 0.0, maxExtent);
        }
        const double target =
            rowTop >= f.offset + 20 ? rowBottom + margin - f.viewportHeight : rowTop - 20;
        return std::clamp(target, 0.0, maxExtent);
    }
    const double h = std::max(rowBottom - rowTop, 1.0);
    // Leaves up to 200 above the row, less in a low viewport: height 150 and a row of 44 leave 86.
    const double lead = std::clamp(f.viewportHeight - h - 20, 0.0, 200.0);
    double target = rowTop - lead;
    if (f.count > 0 && f.editor >= f.first + f.count - 1) {
        target = std::max(target, f.maxExtent);
    }
    return std::clamp(target, 0.0, maxExtent);
}

}  // namespace corvanta
