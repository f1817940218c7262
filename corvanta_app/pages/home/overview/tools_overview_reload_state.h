#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "services/utils/timers.h"

namespace corvanta {

// When the home overview reloads its daily summary. Bursts of data changes within one turn of
// the event loop cost one load; changes while the home is hidden only mark it stale, and the
// next time it shows it reloads once. Each load is announced by `summaryLoadRequested`.
class ToolsOverviewReloadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dataRevision READ dataRevision NOTIFY dataRevisionChanged)
    Q_PROPERTY(bool stale READ stale NOTIFY staleChanged)
    // False while a container above the page hides it (an inactive shell branch).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString accountIdentity READ accountIdentity WRITE setAccountIdentity NOTIFY
                   accountIdentityChanged)
    Q_PROPERTY(int summaryLoadCount READ summaryLoadCount NOTIFY summaryLoadRequested)
    // The main page's plan controller, whose every notification is a data change.
    Q_PROPERTY(QObject* learningPlanController READ learningPlanController WRITE
                   setLearningPlanController NOTIFY learningPlanControllerChanged)

public:
    explicit ToolsOverviewReloadState(QObject* parent = nullptr);
    ToolsOverviewReloadState(TimerFactory timers, QObject* parent = nullptr);
    ~ToolsOverviewReloadState() override;

    // Whether the page is the one the learner sees: alive, under no container that hides it,
    // held by the topmost route and at exactly "/". An unreadable router location counts as
    // visible.
    static bool isHomeVisible(bool pageAlive, bool hiddenByAncestor, bool topmostRoute,
                              const std::optional<QString>& locationPath);
    // The same from the page's shown flag, the route observer's topmost route (a dialog or
    // sheet above covers the page) and the router's location.
    bool isHomeVisible() const;
    // Where the router stands; none when it cannot be read. The application's router by default.
    using LocationReader = std::function<std::optional<QString>()>;
    void setLocationReader(LocationReader reader) { m_readLocation = std::move(reader); }

    int dataRevision() const { return m_dataRevision; }
    bool stale() const { return m_stale; }
    bool reloadScheduled() const { return m_reloadScheduled; }
    bool shown() const { return m_shown; }
    // Becoming visible while stale owes one reload (a return from another shell branch).
    void setShown(bool shown);
    QString accountIdentity() const { return m_accountIdentity; }
    // A different account (none included) reloads at once, not on the next turn.
    void setAccountIdentity(const QString& identity);
    int summaryLoadCount() const { return m_summaryLoadCount; }
    QObject* learningPlanController() const { return m_learningPlan.data(); }
    // Moves the listener to the new controller and counts the switch as one data change.
    void setLearningPlanController(QObject* controller);

    // The first load of a new page.
    Q_INVOKABLE void start();
    // Listens to the practice data's revision and replacement revision and to the statistics
    // store's revision; the connections end with this object.
    Q_INVOKABLE void watchPracticeData();
    // The stores' and the plan's change entry: cheap and safe at any time.
    Q_INVOKABLE void handleLocalDataChanged();
    // After a route was pushed, popped or replaced (never for dialogs or sheets): once the
    // current turn ends, a visible home reloads and a hidden one turns stale.
    Q_INVOKABLE void handleNavigationChanged();
    Q_INVOKABLE void scheduleSummaryReload();

Q_SIGNALS:
    void dataRevisionChanged();
    void staleChanged();
    void shownChanged();
    void accountIdentityChanged();
    void summaryLoadRequested();
    void learningPlanControllerChanged();

private:
    void bumpRevision();
    void setStale(bool stale);
    void requestLoad();
    void settleAfterRouteChange(bool navigation);
    void reloadIfStaleAndVisible();

    TimerFactory m_timers;
    std::unique_ptr<Timer> m_reloadTimer;
    std::unique_ptr<Timer> m_routeTimer;
    bool m_navigationPending = false;
    quint64 m_navigationListener = 0;
    quint64 m_lifecycleListener = 0;
    LocationReader m_readLocation;
    int m_dataRevision = 0;
    int m_summaryLoadCount = 0;
    bool m_reloadScheduled = false;
    bool m_stale = false;
    bool m_shown = true;
    QString m_accountIdentity;
    QPointer<QObject> m_learningPlan;
    QMetaObject::Connection m_learningPlanConnection;
};

}  // namespace corvanta
