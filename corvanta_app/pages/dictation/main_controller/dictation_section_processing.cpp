/*
 * Drives the progress overlay shown while a dictation section loads or preloads audio, and mirrors
 * its label and progress to the media session in listen-only mode. The open overlay task sits in
 * one slot of the shared section state, and starting, updating, finishing and cancelling all work
 * on that slot. While the page itself is loading, label and progress go into the state's loading
 * fields and no new overlay is opened. Waits and overlay callbacks hold a weak reference to a
 * liveness token, which they test before touching the object. A second class wraps this for the
 * preload code and turns its calls into no-ops once its own liveness check fails.
 */
#include "dictation_section_processing.h"

#include <QPointer>

#include <chrono>
#include <exception>

#include "l10n/uii18n.h"
#include "services/audio/dictation_audio_preloader.h"
#include "services/utils/detached_task.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/utils/with_timeout.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

namespace {

// withTimeout races valued tasks only.
QCoro::Task<bool> completed(QCoro::Task<> task) {
    // An exception from the wrapped task passes through this await, so the caller still sees a
    // failure and gets true only after a normal end.
    co_await task;
    co_return true;
}

// The pointer is taken by value so that the coroutine frame keeps the preload task alive for the
// whole wait.
QCoro::Task<> initialBatchOf(std::shared_ptr<DictationAudioPreloadTask> task) {
    co_await task->initialBatch().wait();
}

QCoro::Task<> shownOf(std::shared_ptr<AppProcessingTask> task) {
    co_await task->whenShown();
}

}  // namespace

DictationSectionProcessing::DictationSectionProcessing(Inputs inputs)
    : m_inputs(std::move(inputs)) {
    // An injected clock or timer factory is kept; the system ones only fill the gaps, so later
    // code can call both without a null check.
    if (!m_inputs.monotonic) {
        m_inputs.monotonic = systemMonotonicClock();
    }
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
}

// Without a callback the page counts as mounted, whereas a missing cancellation callback counts as
// not cancelled, so work goes ahead by default.
bool DictationSectionProcessing::isMounted() const {
    return !m_inputs.mounted || m_inputs.mounted();
}

bool DictationSectionProcessing::processingCancelled() const {
    return m_inputs.pageProcessingCancelled && m_inputs.pageProcessingCancelled();
}

void DictationSectionProcessing::runUpdate(const std::function<void()>& change) const {
    if (m_inputs.updateRunner) {
        m_inputs.updateRunner(change);
    } else {
        change();
    }
}

AppProcessingController& DictationSectionProcessing::processing() const {
    return m_inputs.processing ? *m_inputs.processing : *AppProcessingController::instance();
}

void DictationSectionProcessing::publish(const QString& label, std::optional<double> progress) {
    if (!isMounted() || processingCancelled() || !m_inputs.state->modeState->listenOnlyActive) {
        return;
    }
    if (PortableListeningAudioService* media =
            m_inputs.mediaSession ? m_inputs.mediaSession() : nullptr) {
        media->publishProcessingStatus(label, progress);
    }
}

// Unlike publishing, clearing does not depend on the mounted, cancelled or listen-only checks, so
// a status published earlier can still be removed after one of them has changed.
void DictationSectionProcessing::clearPublished() {
    if (PortableListeningAudioService* media =
            m_inputs.mediaSession ? m_inputs.mediaSession() : nullptr) {
        media->clearProcessingStatus();
    }
}

void DictationSectionProcessing::start(const QString& label, bool blocksInteraction,
                                       std::optional<double> progress) {
    // A cancelled page returns before the slot is touched, so an overlay that is already open
    // stays as it is.
    if (processingCancelled()) {
        return;
    }
    DictationState& state = *m_inputs.state;
    // The slot is emptied before close() runs, so a cancel callback arriving from the old task no
    // longer matches the slot and is ignored.
    if (TaskPtr open = std::exchange(state.sectionState.processingTask, nullptr)) {
        open->close();
    }
    publish(label, progress);
    if (!state.isLoading) {
        AppProcessingOptions options;
        options.progress = progress;
        options.dismissible = true;
        options.blocksInteraction = blocksInteraction;
        options.owner = m_inputs.processingOwner ? m_inputs.processingOwner() : nullptr;
        // The task is known only after show(); the callback names it through a shared slot.
        auto self = std::make_shared<const AppProcessingTask*>(nullptr);
        // The callback can outlive this object or a dispose(), so it tests the token before using
        // the captured this.
        std::weak_ptr<bool> alive = m_alive;
        options.onCancel = [this, alive, self] {
            if (!alive.expired()) {
                cancelFromOverlay(*self);
            }
        };
        TaskPtr task = processing().show(label, std::move(options));
        *self = task.get();
        state.sectionState.processingTask = std::move(task);
    }
    if (isMounted() && state.isLoading) {
        runUpdate([&state, label, progress] {
            state.sectionState.loadingLabel = label;
            state.sectionState.loadingProgress = progress;
        });
    }
}

void DictationSectionProcessing::update(const QString& label, std::optional<double> progress,
                                        bool clearProgress, std::optional<bool> blocksInteraction,
                                        const TaskPtr& task) {
    DictationState& state = *m_inputs.state;
    // This is a reference to the slot itself, so the reset below also drops a closed task from the
    // shared state.
    TaskPtr& open = state.sectionState.processingTask;
    if (open && open->isClosed()) {
        open.reset();
    }
    // A caller that names a task may change only that one: if overlay A was replaced by B, a late
    // update for A ends here. Without a named task, an open overlay or a loading page is enough.
    if ((task && task != open) || (!open && !state.isLoading)) {
        return;
    }
    const std::optional<double> shown = clearProgress ? std::nullopt : progress;
    publish(label, shown);
    if (open) {
        AppProcessingUpdate change;
        change.message = label;
        change.progress = progress;
        // Leaving out the progress clears it as well: after an update with 0.4, one that carries
        // only a label removes the 0.4 instead of keeping it.
        change.clearProgress = clearProgress || !progress;
        change.blocksInteraction = blocksInteraction;
        open->update(change);
    }
    if (isMounted() && state.isLoading) {
        runUpdate([&state, label, shown] {
            state.sectionState.loadingLabel = label;
            state.sectionState.loadingProgress = shown;
        });
    }
}

// With a task given, a different overlay that is still open is left alone together with its
// published status. If the slot is empty or holds a closed task, slot and status are cleared
// whichever task was passed.
void DictationSectionProcessing::finish(const TaskPtr& task) {
    TaskPtr& open = m_inputs.state->sectionState.processingTask;
    if (open && !open->isClosed()) {
        if (task && task != open) {
            return;
        }
        open->close();
    }
    open.reset();
    clearPublished();
}

void DictationSectionProcessing::cancelFromOverlay(const AppProcessingTask* task) {
    DictationState& state = *m_inputs.state;
    // Only the overlay now in the slot may cancel the load. A null pointer, which the callback
    // passes until show() has returned, or a replaced task changes nothing.
    if (!task || state.sectionState.processingTask.get() != task) {
        return;
    }
    clearPublished();
    state.sectionState.processingTask.reset();
    // The running load and preload see the new generations and drop their results.
    ++state.sectionState.loadGeneration;
    ++state.sectionState.preloadGeneration;
    if (DictationReferenceWaveformApi* waveform =
            m_inputs.referenceWaveform ? m_inputs.referenceWaveform() : nullptr) {
        waveform->cancelPendingWork();
    }
    if (m_inputs.cancelMainPlayback) {
        m_inputs.cancelMainPlayback();
    }
    if (m_inputs.cancelAudioPreloader) {
        m_inputs.cancelAudioPreloader();
    }
    state.sectionState.practiceAudioPreloadStarted = false;
    auto settle = [&state] {
        state.sectionState.loadingProgress.reset();
        if (state.isLoading) {
            // Otherwise the loading view would never end.
            state.isLoading = false;
            state.sectionState.loadError =
                UiI18n::tr(QStringLiteral("current.charging.been.cancelled"));
        }
    };
    // The state is settled in both branches; an unmounted or cancelled page merely bypasses the
    // update runner.
    if (isMounted() && !processingCancelled()) {
        runUpdate(settle);
    } else {
        settle();
    }
}

void DictationSectionProcessing::runSync(const QString& label,
                                         const std::function<void()>& action) {
    // Sampled before start(), which opens nothing on a cancelled page. Calling finish() in that
    // case would close an overlay that this call did not open.
    const bool cancelledBefore = processingCancelled();
    start(label);
    try {
        action();
    } catch (...) {
        if (!cancelledBefore) {
            finish();
        }
        throw;
    }
    if (!cancelledBefore) {
        finish();
    }
}

// Keeps the overlay up until the first batch is ready, fails or times out, then for the rest of
// the minimum display time and, where possible, until a frame has ended. The token is tested again
// after each of these waits, because the object may have gone or been disposed meanwhile.
QCoro::Task<> DictationSectionProcessing::finishAfterInitialBatch(
    TaskPtr task, std::function<QCoro::Task<>()> initialBatch,
    std::function<bool()> preloadStillCurrent) {
    std::weak_ptr<bool> alive = m_alive;
    const qint64 startedAt = m_inputs.monotonic();
    if (initialBatch) {
        try {
            QCoro::Task<bool> batch = completed(initialBatch());
            QCoro::Task<bool> bounded = withTimeout(std::move(batch),
                                                std::chrono::milliseconds(kInitialBatchWaitMs),
                                                m_inputs.timers);
            co_await bounded;
        } catch (...) {
            // A time-out or a failed preload only lets the overlay close.
        }
        if (alive.expired()) {
            co_return;
        }
    }
    // The batch wait counts towards the minimum: if it ended 50 ms short of kMinimumOverlayMs,
    // only those 50 ms are waited, and a longer batch adds no delay.
    const qint64 elapsed = m_inputs.monotonic() - startedAt;
    if (elapsed < kMinimumOverlayMs) {
        QCoro::Task<> rest =
            delayFor(std::chrono::milliseconds(kMinimumOverlayMs - elapsed), m_inputs.timers);
        co_await rest;
        if (alive.expired()) {
            co_return;
        }
    }
    QCoro::Task<> frame = waitForVisibleFrame();
    co_await frame;
    if (alive.expired()) {
        co_return;
    }
    const bool preloadCurrent = !preloadStillCurrent || preloadStillCurrent();
    // The slot may have been refilled during the waits, so the overlay closes only if it is still
    // the one this call was given.
    if (isMounted() && task && task == m_inputs.state->sectionState.processingTask &&
        preloadCurrent) {
        finish(task);
    }
}

QCoro::Task<> DictationSectionProcessing::waitForVisibleFrame() {
    const std::optional<DictationLifecycleState> lifecycle =
        m_inputs.lifecycleState ? m_inputs.lifecycleState() : std::nullopt;
    // Hidden or paused: no frame would come.
    if (m_inputs.endOfFrame && (!lifecycle || *lifecycle == DictationLifecycleState::resumed)) {
        QCoro::Task<> frame = m_inputs.endOfFrame();
        co_await frame;
    }
}

void DictationSectionProcessing::dispose() {
    TaskPtr& open = m_inputs.state->sectionState.processingTask;
    if (open && !open->isClosed()) {
        open->close();
    }
    open.reset();
    // Replacing the token expires the weak references handed out so far, while a later start()
    // takes its own from the new one.
    clearPublished();
    // Overlay callbacks and initial-batch waits of before the dispose end here.
    m_alive = std::make_shared<bool>(true);
}

DictationSectionPreloadOverlay::DictationSectionPreloadOverlay(
    DictationSectionProcessing* processing, DictationState* state, std::function<bool()> alive)
    : m_processing(processing), m_state(state), m_alive(std::move(alive)) {}

// A closed task still in the slot counts here but not in hasLiveTask(); dropDoneTask() removes
// such a leftover.
bool DictationSectionPreloadOverlay::hasTask() const {
    return alive() && m_state->sectionState.processingTask != nullptr;
}

bool DictationSectionPreloadOverlay::hasLiveTask() const {
    const auto& task = m_state->sectionState.processingTask;
    return alive() && task && !task->isClosed();
}

void DictationSectionPreloadOverlay::dropDoneTask() {
    auto& task = m_state->sectionState.processingTask;
    if (alive() && task && task->isClosed()) {
        task.reset();
    }
}

void DictationSectionPreloadOverlay::start(const QString& label, std::optional<double> progress,
                                           bool blocksInteraction) {
    if (alive()) {
        m_processing->start(label, blocksInteraction, progress);
    }
}

void DictationSectionPreloadOverlay::update(const QString& label, std::optional<double> progress,
                                            bool clearProgress,
                                            std::optional<bool> blocksInteraction,
                                            std::optional<bool> dismissible) {
    // Every section task can be dismissed already.
    Q_UNUSED(dismissible);
    if (alive()) {
        // No task is named, so the update applies to whichever overlay is in the slot at this
        // moment.
        m_processing->update(label, progress, clearProgress, blocksInteraction);
    }
}

void DictationSectionPreloadOverlay::finish() {
    if (alive()) {
        m_processing->finish();
    }
}

void DictationSectionPreloadOverlay::finishAfterInitialBatch(
    std::shared_ptr<DictationAudioPreloadTask> task) {
    // The overlay is fixed at the time of the call. If another one takes the slot during the
    // detached wait, it is not closed by this one's end.
    const DictationSectionProcessing::TaskPtr overlayTask = m_state->sectionState.processingTask;
    if (!alive() || !task || !overlayTask) {
        return;
    }
    DictationState* state = m_state;
    const std::weak_ptr<DictationAudioPreloadTask> preload = task;
    // The overlay closes only for the preload still running: a newer one keeps it open.
    auto stillCurrent = [state, preload] {
        const auto* loader =
            qobject_cast<DictationAudioPreloader*>(state->audioState->dictationAudioPreloader.get());
        const auto running = preload.lock();
        // The null test matters: without it an expired preload would equal a loader whose current
        // task is null and pass as still running.
        return running && loader && loader->currentTask() == running;
    };
    startDetached(m_processing->finishAfterInitialBatch(
        overlayTask, [task] { return initialBatchOf(task); }, std::move(stillCurrent)));
}

// Not a coroutine itself: the slot is read at the call, and the returned task keeps that overlay
// alive even if the slot changes. With nothing to wait for, it returns a task that has already
// finished.
QCoro::Task<> DictationSectionPreloadOverlay::whenShown() {
    const DictationSectionProcessing::TaskPtr task = m_state->sectionState.processingTask;
    if (!alive() || !task || task->isClosed()) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    return shownOf(task);
}

}  // namespace corvanta
