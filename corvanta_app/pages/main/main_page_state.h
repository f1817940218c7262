#pragma once

#include "app_router.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// When the main page refreshes the learning plan: on reaching a plan surface ("/", "/study",
// "/study/...") other than the last one seen, and on returning from a covering page while one
// is remembered.
class MainPagePlanSurfaceCheck {
public:
    // True when a refresh should be scheduled.
    bool visit(const QString& path);
    bool coveringPagePopped() const { return m_lastSurface.has_value(); }

    static bool isPlanSurface(const QString& path);

private:
    std::optional<QString> m_lastSurface;
};

// When the main page refreshes the device's region: once each time the home page ("/") is
// entered by a signed-in learner, and again when the account changes while on it.
class MainPageRegionCheck {
public:
    // `identity`: the signed-in account's identity, none without a user. True: refresh now.
    bool visit(const QString& path, const std::optional<QString>& identity);

private:
    bool m_armed = false;
    std::optional<QString> m_lastAccount;
};

// The main page's own state: the learning-plan loads and refreshes, and the region refresh.
class MainPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)

public:
    explicit MainPageState(QObject* parent = nullptr);

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    // The guest flag of the last load asked for, none before the first: a listener that comes
    // later catches up with it.
    std::optional<bool> learningPlanLoadGuest() const {
        return m_loaded ? std::optional<bool>(!m_lastIdentity.has_value()) : std::nullopt;
    }

Q_SIGNALS:
    void routerChanged();
    // The learning plan's controller follows these once it exists.
    void learningPlanLoadRequested(bool guest);
    void learningPlanRefreshRequested();

private:
    void update();
    void scheduleRefresh();
    QCoro::Task<> refreshRegion(QString identity);
    std::optional<QString> identity() const;

    QPointer<AppRouter> m_router;
    QMetaObject::Connection m_locationConnection;
    QMetaObject::Connection m_poppedConnection;
    MainPagePlanSurfaceCheck m_plan;
    MainPageRegionCheck m_region;
    bool m_refreshScheduled = false;
    bool m_loaded = false;
    std::optional<QString> m_lastIdentity;
};

}  // namespace corvanta
