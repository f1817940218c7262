#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

#include <memory>

#include "services/utils/timers.h"
#include "tool_destination.h"

namespace corvanta {

// The root of ToolNavigationShell.qml: whether the narrow-window additions show, the drawer's
// width, and the overview drawer, which opens on hover and closes 220 ms after the pointer has
// left both the trigger and the drawer. A selection goes to an `onDestinationSelected` handler
// when there is one, else to goToTool.
class ToolNavigationShellState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int destination READ destination WRITE setDestination NOTIFY destinationChanged)
    Q_PROPERTY(
        bool mobileNavigation READ mobileNavigation WRITE setMobileNavigation NOTIFY layoutChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool narrowAdditions READ narrowAdditions NOTIFY layoutChanged)
    Q_PROPERTY(double drawerWidth READ drawerWidth NOTIFY drawerWidthChanged)
    Q_PROPERTY(bool drawerOpen READ drawerOpen NOTIFY drawerOpenChanged)

public:
    static constexpr int kDrawerCloseDelayMs = 220;
    static constexpr double kDrawerMaxWidth = 180;

    explicit ToolNavigationShellState(QQuickItem* parent = nullptr);
    ~ToolNavigationShellState() override;

    // Whether a shell in a window this wide adds its narrow-window parts.
    static bool showsNarrowAdditions(double windowWidth, bool mobileNavigation);
    static double drawerWidthFor(double availableWidth);

    int destination() const { return m_destination; }
    void setDestination(int destination);
    bool mobileNavigation() const { return m_mobileNavigation; }
    void setMobileNavigation(bool enabled);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool narrowAdditions() const { return showsNarrowAdditions(m_windowWidth, m_mobileNavigation); }
    double drawerWidth() const { return drawerWidthFor(width()); }
    bool drawerOpen() const { return m_drawerOpen; }
    bool closePending() const { return m_timer && m_timer->isActive(); }

    Q_INVOKABLE void openDrawer();
    Q_INVOKABLE void scheduleDrawerClose();
    Q_INVOKABLE void toggleDrawer();
    Q_INVOKABLE void select(int destination);

Q_SIGNALS:
    void destinationChanged();
    void layoutChanged();
    void drawerWidthChanged();
    void drawerOpenChanged();
    void destinationSelected(int destination);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void cancelClose();
    void setDrawerOpen(bool open);

    int m_destination = ToolDestination::Overview;
    bool m_mobileNavigation = false;
    double m_windowWidth = 0;
    bool m_drawerOpen = false;
    std::unique_ptr<Timer> m_timer;
};

}  // namespace corvanta
