/*
 * Stores the window width and derives the widths of the list pane and the search field from it.
 */
#include "responsive_breakpoints.h"

#include <algorithm>

namespace corvanta {

void AppResponsiveContext::setWidth(double width) {
    // An equal width emits nothing, so bindings are not evaluated again for it.
    if (width == m_width) {
        return;
    }
    m_width = width;
    Q_EMIT widthChanged();
}

double AppResponsiveContext::rightPaneMasterPaneWidth() const {
    return rightPaneMasterPaneWidthFor(m_width);
}

double AppResponsiveContext::topRightSearchFieldWidth() const {
    return topRightSearchFieldWidthFor(m_width);
}

double rightPaneMasterPaneWidthFor(double width) {
    const double upper = width > 1200 ? 500 : 400;
    // Up to 876 the result is 375, 880 gives 379, 901 to 1200 give 400, and above 1200 it is 500.
    return std::clamp(width - 500 - 1, 375.0, upper);
}

double topRightSearchFieldWidthFor(double width) {
    return width >= 600 ? 250 : 150;
}

}  // namespace corvanta
