/*
 * Runs one dictation session from setup to exit. initialize builds the collaborators around the
 * shared state, startInitialLoad then loads settings and chapter data once, and the page passes on
 * configuration, lifecycle and route changes. exit shows a blocking overlay, lets close flush the
 * practice data and dispose the session, then leaves the route; exit and close each hold a shared
 * task, so overlapping calls wait for the same run. Nearly all the work is in coroutines that can
 * outlive the controller, so they hold a QPointer and test it after a wait before they touch
 * members.
 */
#include "dictation_session_controller.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

#include "l10n/uii18n.h"
#include "services/dictation/dictation_processing.h"
#include "services/utils/user_facing_error_message.h"
#include "services/utils/with_timeout.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"
#include "widgets/app_processing_frame_scheduler.h"

namespace corvanta {

namespace {

// Given to both frame waits of the first load; the exit has its own constant for its last frame.
constexpr int kFrameWaitMs = 16;

// Keys go through fromLatin1, so they must be plain Latin-1 literals.
QString text(const char* key) {
    return UiI18n::tr(QString::fromLatin1(key));
}

// Each value as a text, none as "null", joined byte for byte: an opaque token.
QString tokenPart(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}
QString tokenPart(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}
QString tokenPart(const std::optional<bool>& value) {
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false"))
                 : QStringLiteral("null");
}

// The bounded wait takes a value.
QCoro::Task<bool> audioControlsStarted(DictationPlaybackControllerApi& playback) {
    co_await playback.whenAudioControlsInitialized();
    co_return true;
}

// No user counts as an empty identity, so in updatePage signing in to an account with an identity
// is a change, while a new user object with the same identity is not.
QString accountOf(const std::optional<LoginUser>& user) {
    return user ? user->accountIdentity() : QString();
}

}  // namespace

// The page is on top again: every waiter resumes from the event loop.
struct DictationSessionController::Activation {
    // Once true it stays true, so a coroutine that reaches its wait late goes straight on. The
    // next time the page is covered a fresh Activation is needed.
    bool completed = false;
    std::vector<std::coroutine_handle<>> waiters;

    void complete() {
        if (completed) {
            return;
        }
        completed = true;
        // The list is emptied before the loop, so each handle is resumed exactly once. The zero
        // timer lets didPopNext return before a waiter runs; a waiter that covers the page again
        // or destroys the controller does so outside this call.
        for (const std::coroutine_handle<> waiter : std::exchange(waiters, {})) {
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
        }
    }
};

DictationSessionController::DictationSessionController(std::function<bool()> pageMounted,
                                                       DictationPageConfiguration configuration,
                                                       UpdateRunner update,
                                                       DictationSessionEnvironment environment,
                                                       QObject* parent)
    : QObject(parent),
      m_pageMounted(std::move(pageMounted)),
      m_configuration(std::move(configuration)),
      m_update(std::move(update)),
      m_environment(std::move(environment)),
      m_state(std::make_shared<DictationState>()) {
    // The overlay controller has to be settled first, because the default frame scheduler is taken
    // from it.
    if (!m_environment.processing) {
        m_environment.processing = AppProcessingController::instance();
    }
    if (!m_environment.frames) {
        m_environment.frames = m_environment.processing->frameScheduler();
    }
    if (!m_environment.timers) {
        m_environment.timers = qtTimerFactory();
    }
    if (!m_environment.monotonicMs) {
        // Held by shared pointer because the function is copied into the dependencies in
        // initialize; all copies then read the same running clock.
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        m_environment.monotonicMs = [clock] { return clock->elapsed(); };
    }
    if (!m_environment.showWarning) {
        m_environment.showWarning = [](const QString& message) {
            AppInfoMessage::showWarn(message);
        };
    }
    // Without a runner from the page, changes are applied directly, so m_update can be called
    // without a check.
    if (!m_update) {
        m_update = [](std::function<void()> change) { change(); };
    }
}

// Does nothing more if close has already disposed the session.
DictationSessionController::~DictationSessionController() {
    dispose();
}

qint64 DictationSessionController::nowMs() const {
    return m_environment.monotonicMs();
}

// Turns false as soon as dispose begins, even while the page is still shown. A missing page
// callback counts as not mounted.
bool DictationSessionController::mounted() const {
    return !m_disposed && m_pageMounted && m_pageMounted();
}

void DictationSessionController::initialize() {
    // A second run would replace the collaborators and connect the answer field twice.
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    QPointer<DictationSessionController> self(this);
    DictationSessionDependencies::Inputs inputs;
    // This check may be called after the controller has gone and then answers false. The captures
    // of plain `this` below need a living controller.
    inputs.mounted = [self] { return self && self->mounted(); };
    // Returned by reference to the member, so collaborators see the configuration that updatePage
    // stored last, not the one from setup.
    inputs.configuration = [this]() -> const DictationPageConfiguration& {
        return m_configuration;
    };
    inputs.processingOwner = [this] { return m_configuration.processingOwner; };
    inputs.pageCovered = [this] { return m_pageProcessingCancelled; };
    inputs.state = m_state;
    inputs.updateRunner = m_update;
    inputs.processing = m_environment.processing;
    inputs.factory = m_environment.factory;
    inputs.timers = m_environment.timers;
    inputs.monotonicMs = m_environment.monotonicMs;
    inputs.clock = m_environment.clock;
    inputs.completionDialog = m_environment.completionDialog;
    m_dependencies = DictationSessionDependencies::create(std::move(inputs));

    study().setSessionGetter([self]() -> QObject* { return self.data(); });
    // An absent name or label leaves the state's own value in place.
    if (m_configuration.section.corpusName) {
        m_state->corpusName = *m_configuration.section.corpusName;
    }
    if (m_configuration.section.corpusLabel) {
        m_state->corpusLabel = *m_configuration.section.corpusLabel;
    }
    practiceDuration().start();
    connect(m_state->inputState->answerController, &DictationAnswerField::changed, this,
            &DictationSessionController::onAnswerChanged);
    playback().bindAudioPlayerState();
    // The result is kept for runInitialLoad, which waits for the audio controls only if this start
    // is under way.
    m_audioControlsInitializing = playback().initializeAudioControls();
    playback().installAudioGestureListener();
}

// Keeps the prompt's revealed text in step with the answer field. While the original is being
// revealed, partial typing is held back: with the target "apple" and "ap" shown, typing "appl"
// changes nothing, but "apple" has the full five letters and is copied over. Outside that mode
// only emptying the field has an effect.
void DictationSessionController::onAnswerChanged() {
    DictationInputState& input = *m_state->inputState;
    const DictationAnswerField& field = *input.answerController;
    // Text still being composed by an input method is not final, so it must not move the prompt.
    if (field.isComposing()) {
        return;
    }
    const QString typed = field.text();
    const QString shown = input.promptRevealText();
    if (typed == shown) {
        return;
    }
    const auto targetWord = m_state->inputTargetWordData();
    const QString target = targetWord ? targetWord->word : QString();
    // Revealing needs the setting, a non-empty target word and ordinary practice; listen-only mode
    // and review switch it off.
    const bool revealing = m_dependencies && settings().showOriginalOnJump() &&
                           !target.isEmpty() && !m_state->modeState->listenOnlyActive &&
                           !m_state->reviewState.reviewActive;
    // The first test lets an edit through when the full length was already shown: from "apple"
    // back to "appl" is copied. Then only four letters are shown, so a further cut to "app" is
    // held back.
    if (revealing && (shown.size() >= target.size() || typed.size() >= target.size())) {
        input.setPromptRevealText(typed);
    } else if (typed.isEmpty() && !shown.isEmpty()) {
        input.setPromptRevealText(QString());
    }
}

void DictationSessionController::startInitialLoad() {
    // The flag is set only past this check, so a call made before the page is mounted uses nothing
    // up and can be repeated.
    if (m_initialLoadScheduled || !mounted()) {
        return;
    }
    m_initialLoadScheduled = true;
    // The returned task is dropped on purpose of running in the background: a QCoro task starts at
    // once and goes on without its handle.
    runInitialLoad();
}

QCoro::Task<> DictationSessionController::runInitialLoad() {
    QPointer<DictationSessionController> self(this);
    // Copied to locals so that the waits below do not read members of a controller that may be
    // gone.
    const auto frames = m_environment.frames;
    const TimerFactory timers = m_environment.timers;
    // Each wait is named: this compiler destroys temporaries of a co_await operand twice.
    QCoro::Task<> nextFrame = waitForNextFrame(frames, timers, kFrameWaitMs);
    co_await std::move(nextFrame);
    if (!self || !self->mounted()) {
        co_return;
    }
    QCoro::Task<> frameEnd = waitForNextFrame(frames, timers, kFrameWaitMs);
    co_await std::move(frameEnd);
    if (!self || !self->mounted()) {
        co_return;
    }
    if (m_audioControlsInitializing) {
        try {
            // The load is held up for at most kAudioInitWaitMs, 300 ms, and the timeout's
            // exception ends in the catch below.
            QCoro::Task<bool> started =
                withTimeout(audioControlsStarted(playback()),
                            std::chrono::milliseconds(kAudioInitWaitMs), timers);
            co_await std::move(started);
        } catch (...) {
            // A slow or failed start of the audio controls only delays the load.
        }
        if (!self || !self->mounted()) {
            co_return;
        }
    }
    // Settings come before the chapter data, so the sections load with the user's settings in
    // place.
    co_await settings().load();
    if (!self) {
        co_return;
    }
    if (mounted()) {
        co_await sections().loadChapterData();
        if (!self) {
            co_return;
        }
    }
    // Also sent when the page left while the settings were loading and the chapter data was
    // skipped.
    Q_EMIT initialLoadFinished();
}

void DictationSessionController::updatePage(const DictationPageConfiguration& oldConfiguration,
                                            const DictationPageConfiguration& newConfiguration) {
    // Stored before the check, so a change that comes ahead of initialize is still picked up by
    // it.
    m_configuration = newConfiguration;
    if (!m_dependencies || m_disposed) {
        return;
    }
    // The settings of the previous account are dropped before those of the new one are requested;
    // the load runs on without being awaited.
    if (accountOf(oldConfiguration.user) != accountOf(newConfiguration.user)) {
        settings().reset();
        settings().load();
    }
    study().notifyStudyPanelChanged();
    const DictationSectionEntry& before = oldConfiguration.section;
    const DictationSectionEntry& after = newConfiguration.section;
    // Leaving the explicit corpus forgets the consumed range, so coming back to the same one can
    // ask for the range settings again.
    if (!after.corpusName) {
        m_consumedVocabularyRangeKey.reset();
    }
    const bool changed = before.corpusName != after.corpusName ||
                         before.corpusLabel != after.corpusLabel ||
                         before.chapterIndex != after.chapterIndex ||
                         before.testIndex != after.testIndex ||
                         before.wordIndex != after.wordIndex ||
                         oldConfiguration.article.isArticle != newConfiguration.article.isArticle;
    // A configuration without a corpus name keeps the section already loaded, even if its indexes
    // differ.
    if (after.corpusName && changed) {
        m_state->corpusName = *after.corpusName;
        if (after.corpusLabel) {
            m_state->corpusLabel = *after.corpusLabel;
        }
        sections().loadChapterData();
    }
}

void DictationSessionController::handleAppLifecycleState(DictationLifecycleState lifecycleState) {
    if (!m_dependencies || m_disposed) {
        return;
    }
    practiceDuration().handleLifecycleState(lifecycleState);
    // A paused or detached application may be ended without further notice, so pending practice
    // data is flushed now.
    if (lifecycleState == DictationLifecycleState::paused ||
        lifecycleState == DictationLifecycleState::detached) {
        m_dependencies->practicePersistence().flush(false);
    }
}

void DictationSessionController::cancelPageProcessing() {
    // Set before the collaborators are told, because they read this flag through pageCovered.
    m_pageProcessingCancelled = true;
    // If another route is pushed while the page is already covered, the existing Activation is
    // kept; replacing it would strand the coroutines waiting on it.
    if (!m_processingScopeActivation) {
        m_processingScopeActivation = std::make_shared<Activation>();
    }
    if (m_dependencies && !m_disposed) {
        m_dependencies->cancelPageProcessing();
    }
}

void DictationSessionController::didPushNext() {
    // Runs even before initialize, so the covered flag is right from the start; the flushes below
    // need the collaborators.
    cancelPageProcessing();
    if (!m_dependencies || m_disposed) {
        return;
    }
    DictationPracticePersistenceApi& persistence = m_dependencies->practicePersistence();
    persistence.flush(false);
    persistence.flushLearningPlanInBackground();
}

void DictationSessionController::didPopNext() {
    // Cleared before the waiters are released, so they find the page uncovered when they resume.
    // The exchange leaves no Activation behind, and the next cover makes a new one.
    m_pageProcessingCancelled = false;
    if (const auto activation = std::exchange(m_processingScopeActivation, nullptr)) {
        activation->complete();
    }
}

QCoro::Task<> DictationSessionController::waitForProcessingScopeActivation() {
    if (!m_pageProcessingCancelled) {
        co_return;
    }
    if (!m_processingScopeActivation) {
        m_processingScopeActivation = std::make_shared<Activation>();
    }
    // This copy lives in the coroutine's frame and keeps the Activation alive after didPopNext
    // lets go of its own. The raw pointer in Wait depends on it.
    const std::shared_ptr<Activation> activation = m_processingScopeActivation;
    struct Wait {
        Activation* activation;
        bool await_ready() const noexcept { return activation->completed; }
        void await_suspend(std::coroutine_handle<> handle) {
            activation->waiters.push_back(handle);
        }
        void await_resume() const noexcept {}
    };
    Wait wait{activation.get()};
    co_await wait;
}

// Lets one settings panel route open at a time. A caller that gets true holds the claim until
// releaseSettingsPanelRoute or dispose clears it.
bool DictationSessionController::claimSettingsPanelRoute() {
    if (m_settingsPanelRouteClaimed) {
        return false;
    }
    m_settingsPanelRouteClaimed = true;
    return true;
}

bool DictationSessionController::takeSectionModeSettingsRequest() {
    bool& requested = m_state->sectionState.requestModeSettings;
    if (!requested) {
        return false;
    }
    // The request is used up before the conditions are checked, so one raised for a section that
    // failed to load is dropped, not kept for later.
    requested = false;
    return mounted() && m_state->currentTest.has_value() &&
           !m_state->sectionState.loadError.has_value();
}

bool DictationSessionController::takeVocabularyRangeSettingsRequest() {
    const DictationSectionEntry& section = m_configuration.section;
    if (!section.hasExplicitTarget) {
        return false;
    }
    // For corpus "a", chapter 2, no test, word 5 and an article the key is "a|2|null|5|true". Keys
    // are compared only as a whole and never split again.
    const QString key = tokenPart(section.corpusName) + u'|' + tokenPart(section.chapterIndex) +
                        u'|' + tokenPart(section.testIndex) + u'|' +
                        tokenPart(section.wordIndex) + u'|' +
                        tokenPart(m_configuration.article.isArticle);
    // An unset consumed key differs from every string, so the first request for a range passes.
    if (key == m_consumedVocabularyRangeKey || !mounted()) {
        return false;
    }
    // The range is marked as consumed only once its test has loaded without error; until then the
    // answer is false and a later call can still succeed.
    if (m_state->currentTest && !m_state->sectionState.loadError) {
        m_consumedVocabularyRangeKey = key;
        return true;
    }
    return false;
}

DictationLifecycleState DictationSessionController::lifecycleStateFor(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        return DictationLifecycleState::resumed;
    case Qt::ApplicationInactive:
        return DictationLifecycleState::inactive;
    case Qt::ApplicationHidden:
        // Hidden and suspended both become paused, which is what makes handleAppLifecycleState
        // flush the practice data. Losing focus alone does not.
        return DictationLifecycleState::paused;
    case Qt::ApplicationSuspended:
        return DictationLifecycleState::paused;
    }
    return DictationLifecycleState::inactive;
}

// Gives the untranslated key; handleExit translates it for the overlay.
QString DictationSessionController::exitProgressMessageKey(DictationSessionCloseStage stage) {
    switch (stage) {
    case DictationSessionCloseStage::waitingForWrites:
        return QStringLiteral("common.processing");
    case DictationSessionCloseStage::calculatingStatistics:
        return QStringLiteral("common.statistically");
    case DictationSessionCloseStage::savingPracticeData:
        return QStringLiteral("common.preservation");
    case DictationSessionCloseStage::syncingData:
        return QStringLiteral("common.syncing.data.toCloud");
    }
    return QStringLiteral("common.processing");
}

// The values rise from 0.08 to 0.86, between the 0.05 at which handleExit opens the overlay and
// the 0.94 it sets after a clean close. With the stages in order the bar never runs backwards.
double DictationSessionController::exitProgress(DictationSessionCloseStage stage) {
    switch (stage) {
    case DictationSessionCloseStage::waitingForWrites:
        return 0.08;
    case DictationSessionCloseStage::calculatingStatistics:
        return 0.28;
    case DictationSessionCloseStage::savingPracticeData:
        return 0.52;
    case DictationSessionCloseStage::syncingData:
        return 0.86;
    }
    return 0.08;
}

QCoro::Task<> DictationSessionController::exit() {
    // leave and a failed handleExit clear this task so that a later call can try again; until then
    // callers join the running exit.
    if (!m_exitFuture) {
        m_exitFuture = SharedTask<bool>::start(handleExit());
    }
    // A copy is awaited because the member can be reset, or the controller destroyed, while the
    // exit runs.
    const SharedTask<bool> shared = *m_exitFuture;
    co_await shared.result();
}

QCoro::Task<> DictationSessionController::leave() {
    QPointer<DictationSessionController> self(this);
    // Copied first, since leaving the route may destroy the controller and its configuration while
    // the callback is still running.
    const auto onLeave = m_configuration.onLeave;
    std::exception_ptr failure;
    try {
        if (onLeave) {
            // Named: this compiler destroys a temporary of a co_await operand twice.
            QCoro::Task<> leaving = onLeave();
            co_await std::move(leaving);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With the controller gone no member may be touched; a failure is still passed on to the
    // caller.
    if (!self) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    // The route is still shown (the leave failed or was refused): the next exit leaves again,
    // without a second flush.
    if (failure || (m_pageMounted && m_pageMounted())) {
        m_leavePending = true;
        // Without this reset exit would join the finished task again and never reach the
        // leave-only branch of handleExit.
        m_exitFuture.reset();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<bool> DictationSessionController::handleExit() {
    QPointer<DictationSessionController> self(this);
    // Must be set before close is called, which then skips its own overlay and uses the one shown
    // here.
    m_exiting = true;
    if (m_leavePending) {
        m_leavePending = false;
        co_await leave();
        co_return true;
    }
    const qint64 startedAt = nowMs();
    const TimerFactory timers = m_environment.timers;
    const auto frames = m_environment.frames;
    // Reads the controller's clock, so it is called only after self has been checked.
    const auto elapsed = [this, startedAt] { return nowMs() - startedAt; };

    AppProcessingOptions shown;
    shown.progress = 0.05;
    shown.blocksInteraction = true;
    shown.crossesRoutes = true;
    shown.dismissible = false;
    const AppProcessingTaskPtr task =
        m_environment.processing->show(text("common.processing"), shown);
    // Failures are carried out of the handlers because C++ does not allow co_await inside a catch
    // block.
    std::exception_ptr failure;
    std::exception_ptr closeFailure;
    try {
        // Closing starts only once the overlay is up, so input is blocked before the session is
        // torn down.
        co_await task->whenShown();
        if (!self) {
            task->close();
            co_return false;
        }
        // The progress callback is handed on to the persistence code; a weak pointer keeps it from
        // prolonging the overlay task's life.
        std::weak_ptr<AppProcessingTask> weakTask = task;
        const DictationCloseProgress onProgress = [weakTask](DictationSessionCloseStage stage) {
            if (const auto locked = weakTask.lock()) {
                AppProcessingUpdate update;
                update.progress = exitProgress(stage);
                update.message = UiI18n::tr(exitProgressMessageKey(stage));
                locked->update(update);
            }
        };
        try {
            QCoro::Task<> closed = close(onProgress);
            co_await std::move(closed);
        } catch (...) {
            // The drafts and the journal still hold the answers: the learner leaves anyway.
            closeFailure = std::current_exception();
        }
        if (!self) {
            task->close();
            co_return false;
        }
        if (!closeFailure) {
            AppProcessingUpdate saved;
            saved.progress = 0.94;
            saved.message = text("common.processing.result.saved");
            task->update(saved);
        }
        // Takes the time already spent, so a quick close is padded to the minimum display time and
        // a slow one is not held up.
        co_await waitForDictationProcessingMinimum(elapsed(), timers);
        if (!self) {
            task->close();
            co_return false;
        }
        AppProcessingUpdate completed;
        completed.progress = 1.0;
        completed.message = text("common.completed");
        task->update(completed);
        task->close();
        // Reported after the overlay has closed. A failed close skips the "saved" step but still
        // runs to 1.0 and leaves the page.
        if (closeFailure) {
            m_environment.showWarning(UserFacingErrorMessage::from(closeFailure));
        }
        QCoro::Task<> frameEnd = waitForNextFrame(frames, timers, kExitLeaveFrameWaitMs);
        co_await std::move(frameEnd);
        if (!self) {
            co_return false;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self && !task->isClosed()) {
            co_await waitForDictationProcessingMinimum(elapsed(), timers);
        }
        task->close();
        if (self) {
            // Lets the next exit start afresh instead of receiving this failed run.
            m_exitFuture.reset();
        }
        std::rethrow_exception(failure);
    }
    // Outside the try block, so a failed leave skips the overlay clean-up above; leave prepares
    // its own retry.
    co_await leave();
    co_return true;
}

QCoro::Task<> DictationSessionController::close(DictationCloseProgress onProgress) {
    // Never reset: the session closes once, and later callers wait for that same run. Only the
    // first caller's progress callback is used.
    if (!m_closeFuture) {
        if (m_exiting) {
            m_closeFuture = SharedTask<bool>::start(closeAndDispose(std::move(onProgress)));
        } else {
            QPointer<DictationSessionController> self(this);
            DictationProcessingOptions options;
            options.blocksInteraction = true;
            options.crossesRoutes = true;
            options.dismissible = false;
            options.controller = m_environment.processing;
            options.timers = m_environment.timers;
            const qint64 startedAt = nowMs();
            options.elapsedMs = [self, startedAt]() -> qint64 {
                // If the controller has gone, the full minimum is reported as elapsed, so no
                // waiting time remains.
                return self ? self->nowMs() - startedAt : kDictationProcessingMinimumMs;
            };
            m_closeFuture = SharedTask<bool>::start(runDictationProcessing<bool>(
                [self, onProgress]() -> QCoro::Task<bool> {
                    if (!self) {
                        co_return false;
                    }
                    QCoro::Task<bool> closing = self->closeAndDispose(onProgress);
                    co_return co_await std::move(closing);
                },
                options));
        }
    }
    const SharedTask<bool> shared = *m_closeFuture;
    co_await shared.result();
}

QCoro::Task<bool> DictationSessionController::closeAndDispose(DictationCloseProgress onProgress) {
    if (m_disposed) {
        co_return false;
    }
    QPointer<DictationSessionController> self(this);
    // A session that was never initialized has nothing to flush and goes straight to dispose.
    if (m_initialized && m_dependencies) {
        std::exception_ptr failure;
        // An empty callback is replaced by one that does nothing, so the persistence code always
        // gets something it can call.
        const DictationCloseProgress report =
            onProgress ? onProgress : DictationCloseProgress([](DictationSessionCloseStage) {});
        try {
            QCoro::Task<> flushed =
                m_dependencies->practicePersistence().flushForSessionClose(report);
            co_await std::move(flushed);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) {
            if (failure) {
                std::rethrow_exception(failure);
            }
            co_return false;
        }
        // The session is disposed even when the flush failed. The exception then goes on to
        // handleExit, which turns it into a warning.
        if (failure) {
            dispose();
            std::rethrow_exception(failure);
        }
    }
    dispose();
    co_return true;
}

void DictationSessionController::dispose() {
    if (m_disposed) {
        return;
    }
    // Set first, so mounted() is already false while the collaborators shut down and a nested call
    // returns at once.
    m_disposed = true;
    m_settingsPanelRouteClaimed = false;
    if (m_initialized && m_dependencies) {
        // Collaborators go before the state they share. The dependencies object itself stays until
        // the controller is destroyed, so its accessors do not dangle after this.
        m_dependencies->dispose();
    }
    m_state->dispose();
}

// Both are read by the page's bindings, which can run once the session has closed.
bool DictationSessionController::usesTokenizedInput() const {
    // Without settings the answer is false, so a binding that runs during setup or teardown gets a
    // plain value.
    const DictationPageSettingsControllerApi* present = settingsIfPresent();
    return present && m_state->usesTokenizedInput(present->longSentenceEnabled());
}

bool DictationSessionController::showDockedInput() const {
    const DictationPageSettingsControllerApi* present = settingsIfPresent();
    // Evaluated afresh from the state and both settings on each call; nothing is cached here.
    return present && DictationStateUIExtension::isFocusWordInput(
                          *m_state, present->longSentenceEnabled(), present->showInputBox());
}

}  // namespace corvanta
