/*
 * Runs one delayed, silent update check for a prompt and opens the update dialog from its result
 * or on request. start() reloads the controller and queues checkForUpdate() behind a frame and a
 * delay, while openAvailableUpdate() skips the check and uses the controller's last result. Both
 * paths end in showUpdatePage(), where m_dialogOpen keeps a second dialog from opening. The prompt
 * can be destroyed while a coroutine waits, so a QPointer is tested before members are touched
 * again.
 */
#include "app_update_prompt_state.h"

#include "app_update_dialog_state.h"
#include "services/utils/detached_task.h"
#include "widgets/after_next_frame.h"

#include <QQuickWindow>

namespace corvanta {

namespace {

// One factory serves every prompt, so replacing it changes the delay of all checks that start
// afterwards.
TimerFactory& promptTimers() {
    static TimerFactory timers = qtTimerFactory();
    return timers;
}

}  // namespace

AppUpdatePromptState::AppUpdatePromptState(QObject* parent) : QObject(parent) {}

AppUpdatePromptState::~AppUpdatePromptState() = default;

void AppUpdatePromptState::setTimerFactory(TimerFactory timers) {
    // An empty factory restores the Qt timers, so the delay has something to call.
    promptTimers() = timers ? std::move(timers) : qtTimerFactory();
}

AppUpdateController* AppUpdatePromptState::controller() const {
    return AppUpdateController::instance();
}

void AppUpdatePromptState::setAutoCheck(bool autoCheck) {
    if (m_autoCheck == autoCheck) {
        return;
    }
    m_autoCheck = autoCheck;
    emit autoCheckChanged();
}

void AppUpdatePromptState::setLocation(const QString& location) {
    if (m_location == location) {
        return;
    }
    m_location = location;
    emit locationChanged();
}

void AppUpdatePromptState::setContextItem(QQuickItem* item) {
    if (m_contextItem == item) {
        return;
    }
    m_contextItem = item;
    emit contextItemChanged();
}

void AppUpdatePromptState::setDialogOpen(bool open) {
    if (m_dialogOpen == open) {
        return;
    }
    m_dialogOpen = open;
    emit dialogOpenChanged();
}

bool AppUpdatePromptState::isHomeRoute() const {
    // Only the path counts: "/?tab=1" is home, while "/settings" and an empty location are not.
    return QUrl(m_location).path() == QLatin1String("/");
}

void AppUpdatePromptState::start() {
    if (!m_autoCheck) {
        return;
    }
    // The start-up already started the silent check; this only reloads the stored state.
    startDetached(controller()->initialize(false));
    scheduleCheck();
}

void AppUpdatePromptState::scheduleCheck() {
    if (m_checkScheduled || m_dialogOpen) {
        return;
    }
    // Never reset, so repeated start() calls queue at most one check per object.
    m_checkScheduled = true;
    QQuickWindow* window = m_contextItem ? m_contextItem->window() : nullptr;
    afterNextFrame(this, window, [this] { startDetached(checkForUpdate()); });
}

QCoro::Task<> AppUpdatePromptState::checkForUpdate() {
    QPointer self(this);
    co_await delayFor(std::chrono::milliseconds(kCheckDelayMs), promptTimers());
    if (!self) {
        co_return;
    }
    QPointer<AppUpdateController> shared = controller();
    try {
        co_await shared->checkForUpdateSilently(true);
        // The route is read after the check, so a user who has left the home page meanwhile gets
        // no dialog.
        if (!self || !shared || !isHomeRoute()) {
            co_return;
        }
        const std::optional<AppUpdateCheckResult> result = shared->lastResult();
        if (!result || !result->hasUpdate() || shared->isUpdateSuppressed(*result)) {
            co_return;
        }
        co_await showUpdatePage(*result, shared->service());
    } catch (...) {
        // The automatic check shows nothing when it fails.
    }
}

void AppUpdatePromptState::openAvailableUpdate() {
    AppUpdateController* shared = controller();
    const std::optional<AppUpdateCheckResult> result = shared->lastResult();
    // Suppression and the route are not consulted here: an explicit request also shows a silenced
    // release.
    if (!result || !result->hasUpdate()) {
        return;
    }
    startDetached(showUpdatePage(*result, shared->service()));
}

// The result is taken by value so that the coroutine frame owns it across the wait.
QCoro::Task<> AppUpdatePromptState::showUpdatePage(AppUpdateCheckResult result,
                                                   AppUpdateService* service) {
    if (m_dialogOpen || !m_contextItem) {
        co_return;
    }
    QPointer self(this);
    setDialogOpen(true);
    std::exception_ptr failure;
    try {
        co_await showAppUpdateDialog(m_contextItem, controller(), std::move(result), service);
    } catch (...) {
        // Kept until the flag below is cleared; leaving at once would keep m_dialogOpen true and
        // block later dialogs.
        failure = std::current_exception();
    }
    if (self) {
        setDialogOpen(false);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace corvanta
