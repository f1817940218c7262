/*
 * Turns route and account changes into three pieces of work: loading the learning plan, refreshing
 * it, and refreshing the device's region. Each location change runs update(), which compares the
 * account and path with what earlier runs remembered. A load is signalled at once, while both
 * refreshes wait for the event loop, so the load comes before a refresh found in the same run.
 */
#include "main_page_state.h"

#include "services/auth/auth_session_controller.h"
#include "services/device_management/client_region_service.h"
#include "services/device_management/device_management_client.h"
#include "services/utils/text_semantics.h"

#include <QDebug>
#include <QTimer>

#include <exception>

namespace corvanta {

bool MainPagePlanSurfaceCheck::isPlanSurface(const QString& path) {
    return path == QStringLiteral("/") || path == QStringLiteral("/study") ||
           path.startsWith(QStringLiteral("/study/"));
}

// Leaving the plan surfaces clears the memory, so coming back counts as new: "/", "/", "/study",
// "/profile", "/" gives true, false, true, false, true.
bool MainPagePlanSurfaceCheck::visit(const QString& path) {
    if (!isPlanSurface(path)) {
        m_lastSurface.reset();
        return false;
    }
    if (m_lastSurface == path) {
        return false;
    }
    m_lastSurface = path;
    return true;
}

bool MainPageRegionCheck::visit(const QString& path, const std::optional<QString>& identity) {
    if (path != QStringLiteral("/") || !identity) {
        m_armed = false;
        return false;
    }
    const QString account = jsToLowerCase(jsTrim(*identity));
    // An unarmed check refreshes whatever account is remembered; an armed one only for a different
    // account, ignoring case and outer spaces.
    const bool refresh = !m_armed || m_lastAccount != account;
    if (refresh) {
        m_lastAccount = account;
    }
    m_armed = true;
    return refresh;
}

MainPageState::MainPageState(QObject* parent) : QObject(parent) {}

void MainPageState::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    disconnect(m_locationConnection);
    disconnect(m_poppedConnection);
    m_router = router;
    if (router) {
        m_locationConnection =
            connect(router, &AppRouter::locationChanged, this, &MainPageState::update);
        // A page above the shell went away: the plan may have changed under it.
        m_poppedConnection = connect(router, &AppRouter::popped, this, [this] {
            // A root stack of one means no covering page is left: going from three pages to two
            // refreshes nothing yet.
            if (m_router && m_router->rootStack().size() == 1 && m_plan.coveringPagePopped()) {
                scheduleRefresh();
            }
        });
    }
    emit routerChanged();
    update();
}

std::optional<QString> MainPageState::identity() const {
    AuthSessionController* session = m_router ? m_router->authSession() : nullptr;
    if (!session || !session->currentUser()) {
        return std::nullopt;
    }
    return jsTrim(session->currentUser()->accountIdentity());
}

void MainPageState::update() {
    if (!m_router) {
        return;
    }
    const std::optional<QString> account = identity();
    // A visitor has no identity, so a change between visitor and learner changes it too.
    if (!m_loaded || account != m_lastIdentity) {
        // m_loaded lets the first run through for a visitor, whose empty identity equals the
        // initial m_lastIdentity. Both are stored before the signal, so a slot reading
        // learningPlanLoadGuest() gets the new value.
        m_loaded = true;
        m_lastIdentity = account;
        emit learningPlanLoadRequested(!account.has_value());
    }
    const QString path = appLocationPath(m_router->location());
    if (m_plan.visit(path)) {
        scheduleRefresh();
    }
    if (m_region.visit(path, account)) {
        // After the frame, as the page has been drawn.
        QTimer::singleShot(0, this,
                           [this, identity = jsToLowerCase(*account)] { refreshRegion(identity); });
    }
}

// Requests made before the timer fires share one signal. The flag is cleared before emitting, so a
// request made by a slot gets a refresh of its own.
void MainPageState::scheduleRefresh() {
    if (m_refreshScheduled) {
        return;
    }
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshScheduled = false;
        emit learningPlanRefreshRequested();
    });
}

QCoro::Task<> MainPageState::refreshRegion(QString expectedIdentity) {
    const std::optional<QString> account = identity();
    AuthSessionController* session = m_router ? m_router->authSession() : nullptr;
    // The account may have changed since the timer was set; a refresh meant for the earlier one is
    // dropped.
    if (!session || !account || jsToLowerCase(*account) != expectedIdentity) {
        co_return;
    }
    const LoginUser user = *session->currentUser();
    auto service = std::make_unique<ClientRegionService>();
    ClientRegionService* lookup = service.get();
    try {
        co_await session->deviceManagementClient().refreshCurrentDeviceLocationDaily(
            user, [lookup] { return lookup->lookupOnce(); });
    } catch (const std::exception& error) {
        qDebug() << "region refresh failed:" << error.what();
    } catch (...) {
    }
    // Reached after a failure too, since both handlers swallow the exception.
    service->dispose();
}

}  // namespace corvanta
