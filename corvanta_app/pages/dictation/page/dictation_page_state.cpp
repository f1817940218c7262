/*
 * Ties one dictation session to the page that shows it. The route name and the entrance flag may
 * be set before or after start(), and each of these calls tries the first load again until it has
 * run once. start() builds the update runner and then the session, whose changes come back through
 * runUpdate(). Route and application events are passed on to the session until dispose(), which
 * cuts the connections and leaves a detached task to close and free it. Callbacks given away hold
 * a lifetime guard and test it before touching the page.
 */
#include "dictation_page_state.h"

#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/playback/dictation_playback_controller.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "services/utils/detached_task.h"
#include "widgets/app_processing_controller.h"
#include "widgets/app_processing_frame_scheduler.h"

namespace corvanta {

namespace {

constexpr int kFrameWaitBoundMs = 16;

// Falls back to true when there is no session or its settings object is of another class.
bool showStudyPanelOf(const DictationSessionController* session) {
    const auto* settings =
        session ? dynamic_cast<const DictationPageSettingsController*>(&session->settings())
                : nullptr;
    return settings ? settings->display.showStudyPanel : true;
}

// Closes a session nobody waits for, then frees it.
QCoro::Task<> closeAndFree(QPointer<DictationSessionController> session) {
    // The pointer is a by-value QPointer, so the coroutine has its own copy, which turns null if
    // the session is deleted during a wait. That is why it is tested again after each co_await.
    if (!session) {
        co_return;
    }
    // A throw from close() must not skip the deletion at the end, or the session would stay
    // allocated.
    try {
        QCoro::Task<> closing = session->close();
        co_await std::move(closing);
    } catch (...) {
        // The drafts still hold the answers; the page is gone either way.
    }
    // An exit that removed the page is still finishing on the session: free it after that.
    if (session && session->isExiting()) {
        try {
            QCoro::Task<> exiting = session->exit();
            co_await std::move(exiting);
        } catch (...) {
        }
    }
    if (session) {
        // Deferred to the event loop, because this coroutine may have been resumed from inside the
        // session's own code.
        session->deleteLater();
    }
}

}  // namespace

// The presenter is made here, before any session exists, so the constant completionDialog property
// has its value from the start. The session's environment later shares it and may keep it longer
// than the page lives, hence the guarded hooks.
DictationPageState::DictationPageState(QObject* parent)
    : QObject(parent),
      m_scope(new DictationPageScope(this)),
      m_systemKeyboard(new DictationSoftKeyboard(this)) {
    m_scope->setSoftKeyboard(m_systemKeyboard);
    const auto self = m_lifetime.guard(this);
    DictationCompletionDialogPresenter::Hooks hooks;
    hooks.mounted = [self] { return self && self->mounted(); };
    hooks.endOfFrame = [self]() -> QCoro::Task<> {
        // Looked up on each call, so a function given to setEndOfFrame() after construction still
        // takes effect.
        if (self && self->m_endOfFrame) {
            QCoro::Task<> frame = self->m_endOfFrame();
            co_await std::move(frame);
            co_return;
        }
        QCoro::Task<> frame =
            waitForNextFrame(AppProcessingController::instance()->frameScheduler(),
                             qtTimerFactory(), kFrameWaitBoundMs);
        co_await std::move(frame);
    };
    hooks.hideKeyboard = [self] {
        if (self) {
            self->m_scope->hideKeyboard();
        }
    };
    m_completion = std::make_shared<DictationCompletionDialogPresenter>(std::move(hooks));
}

// dispose() does its work once, so a page that was disposed explicitly passes through here
// unchanged.
DictationPageState::~DictationPageState() {
    dispose();
}

void DictationPageState::setRoutePage(DictationRoutePageState* routePage) {
    if (m_routePage == routePage) {
        return;
    }
    m_routePage = routePage;
    if (routePage) {
        // Kept in m_connections so that dispose() can cut it. A null route page makes no
        // connection, and start() then uses a default configuration.
        m_connections.append(connect(routePage, &DictationRoutePageState::configurationChanged,
                                     this, &DictationPageState::onConfigurationChanged));
    }
    Q_EMIT routePageChanged();
}

void DictationPageState::setRouteName(const QString& name) {
    if (m_routeName == name) {
        return;
    }
    m_routeName = name;
    Q_EMIT routeNameChanged();
    // Both calls return early while there is no session; a name set before start() is picked up by
    // the same two calls there.
    subscribeRoute();
    scheduleInitialLoad();
}

void DictationPageState::setEntranceDone(bool done) {
    if (m_entranceDone == done) {
        return;
    }
    m_entranceDone = done;
    Q_EMIT entranceDoneChanged();
    scheduleInitialLoad();
}

void DictationPageState::setSessionEnvironment(DictationSessionEnvironment environment) {
    // Read once, in start(), so it has to be set before that.
    m_environment = std::move(environment);
}

void DictationPageState::setEndOfFrame(std::function<QCoro::Task<>()> endOfFrame) {
    m_endOfFrame = std::move(endOfFrame);
}

void DictationPageState::start() {
    // A second start, or one after dispose(), does nothing.
    if (m_session || m_disposed) {
        return;
    }
    // Set before the session is created, since its mounted callback and scheduleInitialLoad() both
    // read this flag.
    m_mounted = true;
    const auto self = m_lifetime.guard(this);
    DictationPageUpdateRunner::Reads reads;
    reads.mounted = [self] { return self && self->mounted(); };
    reads.state = [self]() -> DictationState* {
        // The session is created after the runner, so it is read through the page at each call and
        // is null until then.
        return self && self->m_session ? self->m_session->statePointer() : nullptr;
    };
    reads.snapshot = [self] {
        return self && self->m_session ? captureListSurfaceState(*self->m_session)
                                       : DictationListSurfaceSnapshot{};
    };
    reads.showStudyPanel = [self] { return self && showStudyPanelOf(self->m_session); };
    reads.pageRebuilt = [self] {
        if (self) {
            self->m_scope->setRevisions(self->m_runner->pageRevision(),
                                        self->m_runner->listSurfaceBuildRevision());
        }
    };
    // Must be in place before the session: runUpdate() drops a change when there is no runner.
    m_runner = std::make_unique<DictationPageUpdateRunner>(std::move(reads));

    DictationSessionEnvironment environment = m_environment.value_or(DictationSessionEnvironment{});
    // The page's own presenter replaces one set in the environment, while the factory below is
    // filled in only when absent.
    environment.completionDialog = m_completion;
    if (!environment.factory) {
        environment.factory = std::make_shared<DictationStudyAidsFactory>();
    }
    // No parent is passed: closeAndFree() frees the session, which lets it finish closing after
    // the page object is gone.
    m_session = new DictationSessionController(
        [self] { return self && self->mounted(); },
        m_routePage ? m_routePage->configuration() : DictationPageConfiguration{},
        [self](std::function<void()> change) {
            if (self) {
                self->runUpdate(change);
            }
        },
        std::move(environment));

    // A plain QCoreApplication has no application state signal, so the cast skips both connections
    // there.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_connections.append(connect(app, &QGuiApplication::applicationStateChanged, this,
                                     &DictationPageState::handleApplicationState));
        m_connections.append(connect(app, &QCoreApplication::aboutToQuit, this,
                                     &DictationPageState::handleAboutToQuit));
    }
    // The session is initialised before the scope exposes it and before startedChanged tells QML
    // about it.
    m_session->initialize();
    m_scope->setSession(m_session);
    subscribeRoute();
    Q_EMIT startedChanged();
    scheduleInitialLoad();
}

void DictationPageState::runUpdate(const std::function<void()>& change) {
    if (!m_runner) {
        return;
    }
    m_runner->run(change);
}

void DictationPageState::scheduleInitialLoad() {
    // The load needs a mounted page, a session, a route name and a finished entrance, and
    // whichever comes last triggers it. With entranceDone false, start() stops at the next test
    // and setEntranceDone(true) loads; with the default true and a name already set, start() loads
    // at once.
    if (m_initialLoadStarted || !mounted() || !m_session || m_routeName.isEmpty()) {
        return;
    }
    if (!m_entranceDone) {
        return;  // setEntranceDone runs this again when the transition ends
    }
    // Set before the call, so a re-entry from inside startInitialLoad() finds the load already
    // begun.
    m_initialLoadStarted = true;
    m_session->startInitialLoad();
}

void DictationPageState::subscribeRoute() {
    if (!m_session || m_routeName.isEmpty()) {
        return;
    }
    const AppObservedRoute route{AppObservedRoute::Kind::page, m_routeName};
    // start() and setRouteName() both come here; an unchanged route keeps its subscription.
    if (m_subscribedRoute == route) {
        return;
    }
    appRouteObserver().unsubscribe(this);
    appRouteObserver().subscribe(this, route);
    m_subscribedRoute = route;
}

bool DictationPageState::transitionIsDialogOrSheet() const {
    // With no transition route the answer is false, and the change counts as a full page.
    const auto& route = appRouteObserver().transitionRoute();
    return route && route->isDialogOrSheet();
}

void DictationPageState::didPushNext() {
    if (m_session && !transitionIsDialogOrSheet()) {
        // Read before the session hears of the push, because that cancels the preload and the flag
        // would be lost. Dialogs and sheets are left out, so they do not interrupt the session.
        m_preloadStartedWhenCovered = m_session->state().sectionState.practiceAudioPreloadStarted;
        m_session->didPushNext();
    }
}

void DictationPageState::didPopNext() {
    if (m_session && !transitionIsDialogOrSheet()) {
        m_session->didPopNext();
        // Covering the page cancelled the practice-audio preload; start it again without
        // announcing a start, as the settings panel does when it closes.
        const DictationState& state = m_session->state();
        // The exchange comes first in the condition, so the flag is cleared even when the other
        // tests fail, and one covering leads to one restart at most.
        if (std::exchange(m_preloadStartedWhenCovered, false) &&
            !state.sectionState.practiceAudioPreloadStarted && !state.wordList().isEmpty()) {
            if (auto* playback =
                    dynamic_cast<DictationPlaybackController*>(&m_session->playback())) {
                startDetached(playback->ensurePracticeAudioPreloadQuietly());
            }
        }
    }
}

void DictationPageState::onConfigurationChanged() {
    if (!m_session || !m_routePage || m_disposed) {
        return;
    }
    // The session's own copy is the old configuration.
    const DictationPageConfiguration previous = m_session->configuration();
    // The previous configuration is a copy, so it keeps its values while updatePage() replaces the
    // one inside the session.
    m_session->updatePage(previous, m_routePage->configuration());
}

void DictationPageState::handleApplicationState(Qt::ApplicationState state) {
    if (m_session && !m_disposed) {
        m_session->handleAppLifecycleState(DictationSessionController::lifecycleStateFor(state));
    }
}

void DictationPageState::handleAboutToQuit() {
    if (m_session && !m_disposed) {
        m_session->handleAppLifecycleState(DictationLifecycleState::detached);
    }
}

void DictationPageState::requestExit() {
    m_scope->exit();
}

void DictationPageState::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    // From here the guarded mounted callbacks answer false, before the session begins to close.
    m_mounted = false;
    appRouteObserver().unsubscribe(this);
    m_subscribedRoute.reset();
    for (const QMetaObject::Connection& connection : std::exchange(m_connections, {})) {
        QObject::disconnect(connection);
    }
    if (m_session) {
        // The task holds its own pointer to the session and may run on after this object is
        // destroyed.
        startDetached(closeAndFree(m_session));
    }
}

}  // namespace corvanta
