#pragma once

#include "app_scroll_behavior.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "responsive_breakpoints.h"

namespace corvanta {

// How the main page reads the route: the metadata flags and the location rules.
class MainPageRouteOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The flag of the route's metadata (an AppRouteEntry map); anything not a boolean is false.
    Q_INVOKABLE static bool hidePrimaryNavigationFor(const QVariantMap& entry);
    Q_INVOKABLE static bool hideMobileBottomNavigationFor(const QVariantMap& entry);
    // Exactly "/", "/study", "/vocabulary" or "/profile" (the path of the location).
    Q_INVOKABLE static bool isPrimaryRootLocation(const QString& location);
    // The rail entry a path belongs to.
    Q_INVOKABLE static QString selectedDesktopPath(const QString& path);
};

struct MainPageDesktopItem {
    QString path;
    QString labelKey;
    int iconCodePoint = 0;
    QString lucideName;  // the same icon by name in the Lucide font that ships
};

struct MainPageMobileItem {
    QString labelKey;
    QString icon;  // Material glyph name
};

const QList<MainPageDesktopItem>& mainPageDesktopItems();
const QList<MainPageMobileItem>& mainPageMobileItems();
// The rail entry for a path: the first item whose path is selectedDesktopPath(path), else 0.
int mainPageSelectedDesktopIndex(const QString& path);

// What the rail marks for the page shown: one of its entries (or none, -1), or the account
// entry at its foot.
struct MainPageRailSelection {
    int index = 0;
    bool account = false;

    bool operator==(const MainPageRailSelection&) const = default;
};

// The mark for the page on top of a branch's stack, given the paths of its pages from the root
// up. The account's pages mark the account entry; a tool page without an entry of its own
// marks none rather than Home; a page pushed over another (a "/secondary/" path, which does not
// name what it was pushed from) keeps the mark of the page below it.
MainPageRailSelection mainPageRailSelection(const QStringList& branchPaths);

// The branch a finished swipe across the bottom-bar pages moves to, or none: 56 px of drag
// or 700 px/s decide its direction; leftwards is the next branch.
std::optional<int> mainPageSwipeTarget(double distance, double velocity, int currentBranch);

// The layout rules of the main page for a width and a route.
class MainPageLayoutState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY changed)
    // The locations of the current branch's pages from its root up; the last is `location`.
    Q_PROPERTY(QStringList branchLocations READ branchLocations WRITE setBranchLocations NOTIFY
                   changed)
    Q_PROPERTY(bool hidePrimaryNavigation READ hidePrimaryNavigation WRITE setHidePrimaryNavigation
                   NOTIFY changed)
    Q_PROPERTY(bool hideMobileBottomNavigation READ hideMobileBottomNavigation WRITE
                   setHideMobileBottomNavigation NOTIFY changed)
    Q_PROPERTY(int currentBranch READ currentBranch WRITE setCurrentBranch NOTIFY changed)
    Q_PROPERTY(Layout layout READ layout NOTIFY changed)
    Q_PROPERTY(bool railExtended READ railExtended NOTIFY changed)
    Q_PROPERTY(double railWidth READ railWidth NOTIFY changed)
    Q_PROPERTY(int selectedDesktopIndex READ selectedDesktopIndex NOTIFY changed)
    Q_PROPERTY(bool accountSelected READ accountSelected NOTIFY changed)
    Q_PROPERTY(bool showBottomBar READ showBottomBar NOTIFY changed)
    Q_PROPERTY(QVariantList desktopItems READ desktopItems NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList mobileItems READ mobileItems NOTIFY itemsChanged)

public:
    enum Layout { Narrow, Secondary, Wide };
    Q_ENUM(Layout)

    // The window's width classes: the rail from the mobile-navigation breakpoint on, extended
    // from the desktop one.
    static constexpr double kWideFrom = AppResponsiveContext::kMobileNavBelowWidth;
    static constexpr double kExtendedFrom = AppResponsiveContext::kDesktopMinWidth;
    static constexpr double kRailExtendedWidth = 250;
    static constexpr double kRailCollapsedWidth = 72;
    static constexpr double kSwipeDistance = 56;
    static constexpr double kSwipeVelocity = 700;

    explicit MainPageLayoutState(QObject* parent = nullptr);

    double width() const { return m_width; }
    void setWidth(double width);
    QString location() const { return m_location; }
    void setLocation(const QString& location);
    QStringList branchLocations() const { return m_branchLocations; }
    void setBranchLocations(const QStringList& locations);
    bool hidePrimaryNavigation() const { return m_hidePrimary; }
    void setHidePrimaryNavigation(bool hide);
    bool hideMobileBottomNavigation() const { return m_hideBottom; }
    void setHideMobileBottomNavigation(bool hide);
    int currentBranch() const { return m_currentBranch; }
    void setCurrentBranch(int branch);

    Layout layout() const;
    bool railExtended() const;
    double railWidth() const { return railExtended() ? kRailExtendedWidth : kRailCollapsedWidth; }
    int selectedDesktopIndex() const { return m_selection.index; }
    bool accountSelected() const { return m_selection.account; }
    bool showBottomBar() const;
    QVariantList desktopItems() const;
    QVariantList mobileItems() const;

    Q_INVOKABLE void toggleExtended();
    // The branch swipe: each update is a sample of the application's velocity tracker, taken
    // at the swipe clock's time.
    Q_INVOKABLE void swipeStarted();
    Q_INVOKABLE void swipeUpdated(double dx);
    Q_INVOKABLE void swipeCancelled();
    // The branch to switch to, or -1: with the tracker's velocity, or with a given one.
    Q_INVOKABLE int swipeReleased();
    Q_INVOKABLE int swipeEnded(double velocity);

    using SwipeClock = std::function<MonotonicVelocityTracker::Time()>;
    void setSwipeClock(SwipeClock clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    void changed();
    void itemsChanged();

private:
    MonotonicVelocityTracker::Time swipeTime() const;

    double m_width = 0;
    void updateSelection();

    QString m_location;
    QStringList m_branchLocations;
    MainPageRailSelection m_selection;
    bool m_hidePrimary = false;
    bool m_hideBottom = false;
    int m_currentBranch = 0;
    std::optional<bool> m_expandedOverride;
    double m_drag = 0;
    SwipeClock m_clock;
    std::unique_ptr<MonotonicVelocityTracker> m_tracker;
};

}  // namespace corvanta
