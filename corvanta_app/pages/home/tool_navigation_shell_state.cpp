/*
 * Keeps the tool navigation's drawer state and layout inputs, and turns a chosen destination into
 * a signal or a navigation. Opening, toggling and scheduling a close share one timer and first
 * cancel a pending close, so the latest call decides what happens to the drawer.
 */
#include "tool_navigation_shell_state.h"

#include <QMetaMethod>

#include <algorithm>
#include <cmath>

#include "responsive_breakpoints.h"
#include "shell_chrome_timers.h"

namespace corvanta {

ToolNavigationShellState::ToolNavigationShellState(QQuickItem* parent) : QQuickItem(parent) {}

ToolNavigationShellState::~ToolNavigationShellState() {
    // The timer's callback captures this object, so a pending close is stopped before the members
    // go.
    cancelClose();
}

bool ToolNavigationShellState::showsNarrowAdditions(double windowWidth, bool mobileNavigation) {
    return AppResponsiveContext::isMobileNavWidth(windowWidth) && mobileNavigation;
}

double ToolNavigationShellState::drawerWidthFor(double availableWidth) {
    // std::clamp would hand NaN back, since its comparisons with NaN are false. Negative widths
    // become 0 and wide ones stop at the maximum.
    if (std::isnan(availableWidth)) {
        return 0;
    }
    return std::clamp(availableWidth, 0.0, kDrawerMaxWidth);
}

void ToolNavigationShellState::setDestination(int destination) {
    if (m_destination == destination) {
        return;
    }
    m_destination = destination;
    emit destinationChanged();
}

void ToolNavigationShellState::setMobileNavigation(bool enabled) {
    if (m_mobileNavigation == enabled) {
        return;
    }
    m_mobileNavigation = enabled;
    emit layoutChanged();
}

void ToolNavigationShellState::setWindowWidth(double width) {
    if (m_windowWidth == width) {
        return;
    }
    m_windowWidth = width;
    emit layoutChanged();
}

void ToolNavigationShellState::geometryChange(const QRectF& newGeometry,
                                              const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) {
        emit drawerWidthChanged();
    }
}

void ToolNavigationShellState::setDrawerOpen(bool open) {
    if (m_drawerOpen == open) {
        return;
    }
    m_drawerOpen = open;
    emit drawerOpenChanged();
}

void ToolNavigationShellState::cancelClose() {
    if (m_timer) {
        m_timer->stop();
    }
}

void ToolNavigationShellState::openDrawer() {
    cancelClose();
    setDrawerOpen(true);
}

void ToolNavigationShellState::scheduleDrawerClose() {
    cancelClose();
    // Made on the first scheduled close and reused afterwards.
    if (!m_timer) {
        m_timer = makeShellChromeTimer();
    }
    // The delay lets the pointer travel from the trigger into the drawer.
    m_timer->start(kDrawerCloseDelayMs, false, [this] { setDrawerOpen(false); });
}

void ToolNavigationShellState::toggleDrawer() {
    cancelClose();
    setDrawerOpen(!m_drawerOpen);
}

void ToolNavigationShellState::select(int destination) {
    const auto known = toolDestinationFromInt(destination);
    if (!known) {
        // An unknown number neither signals nor navigates.
        return;
    }
    static const QMetaMethod selected =
        QMetaMethod::fromSignal(&ToolNavigationShellState::destinationSelected);
    // A connected listener takes over completely: goToTool runs only without one, so a handler
    // that does not navigate leaves the page where it is.
    if (isSignalConnected(selected)) {
        emit destinationSelected(destination);
    } else {
        goToTool(*known);
    }
}

}  // namespace corvanta
