/*
 * Keeps the open processing tasks in a map by id and publishes the state of one of them, the
 * active one, for the interface to draw. show() adds an entry, makes it active and hands back a
 * task, whose update() and close() come back here by id. Each change that touches the active entry
 * ends in publish(), which copies the entry into m_state and signals it at once or after the
 * running frame. Ending the active task brings back the newest one left. Closing just removes an
 * entry, while cancelling also marks its task and runs its callback.
 */
#include "app_processing_controller.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app_info_message_texts.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// The longest wait for a frame before a task counts as drawn, for a window that renders none.
constexpr int kFrameWaitMs = 16;

}  // namespace

AppProcessingTask::AppProcessingTask(AppProcessingController* controller, int id)
    : m_controller(controller), m_id(id) {}

// False also for an open task that a newer one hides.
bool AppProcessingTask::isShown() const {
    return m_controller && !m_closed && m_controller->activeId() == m_id;
}

void AppProcessingTask::update(const AppProcessingUpdate& change) {
    if (m_closed || !m_controller) {
        return;
    }
    m_controller->updateTask(m_id, change);
}

// A second call, or one after a cancel, finds no entry in closeTask() and changes nothing there.
void AppProcessingTask::close() {
    m_closed = true;
    if (m_controller) {
        m_controller->closeTask(m_id);
    }
}

QCoro::Task<> AppProcessingTask::whenShown() {
    // The signal is emitted once at most, so waiting for it after the task was drawn would never
    // end.
    if (m_drawn) {
        co_return;
    }
    QPointer self(this);
    co_await qCoro(this, &AppProcessingTask::drawn);
    Q_UNUSED(self);
}

// Both the frame callback and the timer of waitForFrame() can get here; the first one counts. The
// flag is set before the signal so that code resumed by it already sees the task as drawn.
void AppProcessingTask::markDrawn() {
    if (m_drawn) {
        return;
    }
    m_drawn = true;
    Q_EMIT drawn();
}

AppProcessingController* AppProcessingController::instance() {
    static AppProcessingController* controller = [] {
        auto frames = std::make_shared<WindowFrameScheduler>();
        auto* created = new AppProcessingController(frames, qtTimerFactory());
        // Kept beside the general scheduler pointer because attachWindow() needs setWindow();
        // m_frames holds the shared ownership.
        created->m_windowFrames = frames.get();
        return created;
    }();
    return controller;
}

AppProcessingController* AppProcessingController::create(QQmlEngine*, QJSEngine*) {
    AppProcessingController* controller = instance();
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

AppProcessingController::AppProcessingController(std::shared_ptr<AppFrameScheduler> frames,
                                                 TimerFactory timers, QObject* parent)
    : QObject(parent), m_frames(std::move(frames)), m_timers(std::move(timers)) {}

AppProcessingController::~AppProcessingController() = default;

AppProcessingTaskPtr AppProcessingController::show(const QString& message,
                                                   AppProcessingOptions options) {
    // Ids only grow, which lets showNewestRemaining() take the last key of the map as the newest
    // task.
    const int id = ++m_lastId;
    auto task = std::make_shared<AppProcessingTask>(this, id);
    Entry entry;
    entry.task = task;
    entry.owner = options.owner;
    entry.message = normalizeMessage(message);
    entry.progress = normalizeProgress(options.progress);
    entry.dismissible = options.dismissible;
    entry.blocksInteraction = options.blocksInteraction;
    entry.crossesRoutes = options.crossesRoutes;
    entry.showInStartupLoadingPage = options.showInStartupLoadingPage;
    entry.showInFullScreenLoadingPage = options.showInFullScreenLoadingPage;
    entry.onCancel = std::move(options.onCancel);
    // An older active task is only hidden: it stays open and returns when this one ends.
    m_entries.emplace(id, std::move(entry));
    // Set after the entry is stored, because publish() looks the active id up with at(), which
    // throws for a missing one.
    m_activeId = id;
    publish();
    waitForFrame(task);
    return task;
}

void AppProcessingController::updateTask(int id, const AppProcessingUpdate& change) {
    auto found = m_entries.find(id);
    if (found == m_entries.end()) {
        return;
    }
    Entry& entry = found->second;
    // A hidden task keeps its changes, so that it returns with its latest message.
    if (change.message && !jsIsBlank(*change.message)) {
        entry.message = normalizeMessage(*change.message);
    }
    // Clearing wins when a change also carries a progress value.
    if (change.clearProgress) {
        entry.progress.reset();
    } else if (change.progress) {
        entry.progress = normalizeProgress(change.progress);
    }
    if (change.dismissible) {
        entry.dismissible = *change.dismissible;
    }
    if (change.blocksInteraction) {
        entry.blocksInteraction = *change.blocksInteraction;
    }
    if (m_activeId == id) {
        publish();
    }
}

// With tasks 1, 2 and 3 open, closing 2 publishes nothing since 3 is active; closing 3 then brings
// back 1. The cancel callback is not run here.
void AppProcessingController::closeTask(int id) {
    if (m_entries.erase(id) == 0) {
        return;
    }
    if (m_activeId == id) {
        showNewestRemaining();
        publish();
    }
}

void AppProcessingController::showNewestRemaining() {
    if (m_entries.empty()) {
        m_activeId.reset();
    } else {
        m_activeId = m_entries.rbegin()->first;
    }
}

void AppProcessingController::cancelOwner(const void* owner) {
    cancelWhere([owner](const Entry& entry) { return entry.owner == owner; });
}

void AppProcessingController::cancelActive() {
    if (!m_activeId) {
        return;
    }
    const int active = *m_activeId;
    cancelWhere([active](const Entry& entry) { return entry.task->id() == active; });
}

void AppProcessingController::cancelAll() {
    if (m_entries.empty()) {
        return;
    }
    cancelWhere([](const Entry&) { return true; });
}

// Cancels only what would block the new page: a blocking task that neither crosses routes nor
// belongs to a loading page.
void AppProcessingController::notifyRouteChanged() {
    cancelWhere([](const Entry& entry) {
        return entry.blocksInteraction && !entry.crossesRoutes && !entry.showInStartupLoadingPage &&
               !entry.showInFullScreenLoadingPage;
    });
}

void AppProcessingController::cancelWhere(const std::function<bool(const Entry&)>& selected) {
    // The entries leave the map before any callback runs, so a callback may show, close or cancel
    // tasks without disturbing this loop, and it meets a state that is already published.
    std::vector<Entry> removed;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (selected(it->second)) {
            removed.push_back(std::move(it->second));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    if (removed.empty()) {
        return;
    }
    // An active task that was not selected stays active, even when older hidden ones are
    // cancelled.
    if (m_activeId && !m_entries.contains(*m_activeId)) {
        showNewestRemaining();
    }
    publish();
    for (Entry& entry : removed) {
        // Marked before the callback, which can therefore already see its task as cancelled and
        // closed.
        entry.task->m_cancelled = true;
        entry.task->m_closed = true;
        if (!entry.onCancel) {
            continue;
        }
        try {
            entry.onCancel();
        } catch (...) {
            // One failing callback must not keep the others from running.
        }
    }
}

void AppProcessingController::attachWindow(QQuickWindow* window) {
    if (m_windowFrames) {
        m_windowFrames->setWindow(window);
    }
}

void AppProcessingController::publish() {
    State next;
    if (m_activeId) {
        const Entry& entry = m_entries.at(*m_activeId);
        next.visible = true;
        next.message = entry.message;
        next.progress = entry.progress;
        next.blocksInteraction = entry.blocksInteraction;
        next.dismissible = entry.dismissible;
        next.showInStartupLoadingPage = entry.showInStartupLoadingPage;
        next.showInFullScreenLoadingPage = entry.showInFullScreenLoadingPage;
    } else {
        // With no active task the state is not visible, but it still carries the default text.
        next.message = appOverlayTr(QStringLiteral("common.processing"));
    }
    m_state = next;
    if (m_frames && m_frames->isInFramePhase()) {
        // Bindings must not be re-evaluated in the middle of a frame; one notification at
        // the end of it covers every change made meanwhile.
        if (m_notifyScheduled) {
            return;
        }
        QPointer self(this);
        m_notifyScheduled = m_frames->addPostFrameCallback([self] {
            if (self) {
                self->m_notifyScheduled = false;
                Q_EMIT self->stateChanged();
            }
        });
        // A scheduler that refuses the callback leaves the flag false, and the signal goes out at
        // once below.
        if (m_notifyScheduled) {
            return;
        }
    }
    Q_EMIT stateChanged();
}

void AppProcessingController::waitForFrame(const AppProcessingTaskPtr& task) {
    // Held weakly so that a pending frame or timer does not keep a finished task alive.
    std::weak_ptr<AppProcessingTask> weak = task;
    std::shared_ptr<Timer> timer = m_timers ? m_timers() : nullptr;
    // Capturing the timer keeps it alive after this function returns, for as long as the callback
    // exists.
    auto finish = [weak, timer] {
        if (timer) {
            timer->stop();
        }
        if (auto locked = weak.lock()) {
            locked->markDrawn();
        }
    };
    const bool registered = m_frames && m_frames->addPostFrameCallback(finish);
    if (!registered) {
        // Deferred to the event loop so that show() returns the task first; with the task as
        // context, the call is dropped if the task is destroyed.
        QTimer::singleShot(0, task.get(), [finish] { finish(); });
        return;
    }
    if (timer) {
        // This callback does not capture the timer, which would otherwise own itself through its
        // own callback.
        timer->start(kFrameWaitMs, false, [weak] {
            if (auto locked = weak.lock()) {
                locked->markDrawn();
            }
        });
    }
}

QVariant AppProcessingController::progressValue() const {
    // An invalid QVariant reaches QML as undefined, which tells no known progress from a progress
    // of 0.
    return m_state.progress ? QVariant(*m_state.progress) : QVariant();
}

QString AppProcessingController::progressText() const {
    return percentText(m_state.progress);
}

bool AppProcessingController::showsFullScreenPage() const {
    return m_state.visible && m_state.showInFullScreenLoadingPage;
}

// A task meant for a loading page gets neither barrier nor card.
bool AppProcessingController::showsBarrier() const {
    return m_state.visible && m_state.blocksInteraction && !m_state.showInStartupLoadingPage &&
           !m_state.showInFullScreenLoadingPage;
}

bool AppProcessingController::showsCard() const {
    return m_state.visible && !m_state.showInStartupLoadingPage &&
           !m_state.showInFullScreenLoadingPage;
}

bool AppProcessingController::closeVisible() const {
    return showsCard() && m_state.dismissible;
}

// A width of 1000 leaves 968 and is capped at 700; 700 gives 668; 400 leaves 368, which is
// compact, and gives 304. NaN or a negative width counts as 700.
double AppProcessingController::cardMaxWidth(double windowWidth) {
    const double width = (std::isnan(windowWidth) || windowWidth < 0) ? 700.0 : windowWidth;
    const double available = std::max(0.0, width - 32.0);
    const bool compact = available < 520.0;
    const double result = compact ? std::max(0.0, available - 64.0) : available;
    return std::min(result, 700.0);
}

double AppProcessingController::cardTopOffset(double windowWidth) {
    const double width = (std::isnan(windowWidth) || windowWidth < 0) ? 700.0 : windowWidth;
    // The same threshold as in cardMaxWidth(), so width and offset switch together: a window of
    // 551 is compact, one of 552 is not.
    const bool compact = std::max(0.0, width - 32.0) < 520.0;
    return compact ? 96.0 : 66.0;
}

QString AppProcessingController::normalizeMessage(const QString& message) {
    const QString trimmed = jsTrim(message);
    return trimmed.isEmpty() ? appOverlayTr(QStringLiteral("common.processing")) : trimmed;
}

std::optional<double> AppProcessingController::normalizeProgress(std::optional<double> progress) {
    // Checked before the clamp, which would let NaN through. Infinity also becomes no progress,
    // while 1.4 becomes 1.0.
    if (!progress || !std::isfinite(*progress)) {
        return std::nullopt;
    }
    return std::clamp(*progress, 0.0, 1.0);
}

QString AppProcessingController::percentText(std::optional<double> progress) {
    if (!progress) {
        return QString();
    }
    // Rounded to the nearest whole percent, so 0.456 shows as 46%.
    return QString::number(static_cast<int>(std::round(*progress * 100.0))) + QLatin1Char('%');
}

}  // namespace corvanta
