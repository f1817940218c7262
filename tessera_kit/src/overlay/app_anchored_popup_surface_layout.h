#pragma once

#include <QMarginsF>

#include <optional>
#include <vector>

#include "app_anchored_popup_geometry.h"

namespace tessera {

// How the popup surface lays out its entries for one geometry.
struct PopupSurfaceLayout {
    static constexpr double kPadding = 15;
    static constexpr double kArrowPadding = 10;

    QMarginsF padding;
    // The popup shrinks to its widest entry's implicit width.
    bool shrinkWrap = false;
    double expectedContentHeight = 0;
    bool scrolls = false;
    // The entries' area is limited to this height; none: unbounded.
    std::optional<double> columnMaxHeight;
    // The surface is exactly the geometry's width (otherwise at most that wide).
    bool exactWidth = false;
    // The surface takes the geometry's whole width: exactly, or because an entry does not size
    // to its content.
    bool fullWidth = false;

    static PopupSurfaceLayout resolve(const AppAnchoredPopupGeometry& geometry,
                                      const std::vector<PopupEntryMetrics>& entries, bool fillWidth,
                                      std::optional<double> measuredHeight);
};

}  // namespace tessera
