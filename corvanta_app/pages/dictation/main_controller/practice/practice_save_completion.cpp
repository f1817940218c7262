/*
 * Finishes a practice section and carries out what comes next. A section ended by answers waits
 * for its completion save, stops voice and playback and then presents a dialog whose buttons
 * restart, move on or export. A section ended in listen-only mode loops, advances or falls back to
 * the same dialog. The work runs in detached coroutines that hold a weak copy of m_token and check
 * it, often along with the mounted state, after they resume. sectionCompleted is set before the
 * first wait and keeps a second completion from starting.
 */
#include <QPointer>

#include <algorithm>

#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_practice_stats.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "practice_save_controller.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {
constexpr int kPlaybackErrorVisibleMs = 2000;
}  // namespace

// The token is tested first, so m_links is read only while the token still exists.
bool PracticeSaveController::alive(const std::weak_ptr<bool>& token) const {
    return !token.expired() && m_links.isMounted();
}

// Without the hook there is nothing to wait for. A failed save comes out as an exception, which
// the dialog coroutine catches, while the button handlers let it end them.
QCoro::Task<> PracticeSaveController::waitForCompletionSave() {
    if (m_links.waitForSectionCompletionSave) {
        QCoro::Task<> wait = m_links.waitForSectionCompletionSave();
        co_await std::move(wait);
    }
}

// Copies the open section into a value of its own, so a dialog or export can hold it while the
// state moves on. A missing chapter or test leaves that field at its default.
DictationSelection PracticeSaveController::currentSelection() const {
    const DictationState& state = *m_links.state;
    DictationSelection selection;
    selection.corpusName = state.corpusName;
    selection.corpusLabel = state.currentCorpusDisplayLabel();
    selection.isArticle = state.modeState->isArticle;
    selection.chapterIndex = state.chapterIndex;
    selection.testIndex = state.testIndex;
    if (state.currentChapter) {
        selection.chapter = *state.currentChapter;
    }
    if (state.currentTest) {
        selection.test = *state.currentTest;
    }
    return selection;
}

// Counts the words the review session holds for the current section. With 10 words of which 7 are
// correct, wrong is 3; without a session the summary stays at its defaults.
DictationCompletionSummary PracticeSaveController::buildDictationCompletionSummary() const {
    const DictationState& state = *m_links.state;
    DictationCompletionSummary summary;
    if (!state.reviewState.reviewSession) {
        return summary;
    }
    const QList<WordData> words =
        state.reviewState.reviewSession->wordsFor(state.currentDictationSectionKey());
    summary.total = static_cast<int>(words.size());
    summary.correct = static_cast<int>(
        std::count_if(words.begin(), words.end(), [](const WordData& w) { return w.correct; }));
    summary.wrong = std::max(0, summary.total - summary.correct);
    return summary;
}

// Reached when Next is used on the last word. It records that word, commits the position as a
// completion and opens the dialog.
void PracticeSaveController::completeSectionFromNextAction(bool recordAttempt) {
    DictationState& state = *m_links.state;
    const DictationModeState& mode = *state.modeState;
    if (!m_links.isMounted() || mode.sectionCompleted || !state.currentTest) {
        return;
    }
    const std::optional<int> index = state.boundedCurrentIndex();
    if (!index) {
        return;
    }
    // Read before the attempt is recorded, since recording replaces the word in the list.
    const qint64 originalIndex = state.wordList()[*index].originalIndex;
    // Chooses how to record just as stepToNextWord does for the earlier words: list rows in any
    // case, a single answer if asked for, a listen-only word as heard.
    if (mode.isListMode() && !mode.listenOnlyActive) {
        m_links.listMode().recordListModeWord(*index);
    } else if (recordAttempt && !mode.listenOnlyActive) {
        const DictationAnswerField* field = state.inputState->answerController;
        m_links.review().recordWordAttempt(*index, field ? jsTrim(field->text()) : QString());
    } else if (mode.listenOnlyActive) {
        recordListenOnlyWord(*index);
    }
    // Starts the completion save and its progress overlay.
    m_links.commitPositionDetached(originalIndex, true);
    // Must follow the commit, because the dialog coroutine begins by waiting for the save that the
    // commit starts.
    showDictationCompletionDialog();
}

void PracticeSaveController::showDictationCompletionDialog() {
    startDetached(showDictationCompletionDialogAsync());
}

QCoro::Task<> PracticeSaveController::showDictationCompletionDialogAsync() {
    // Taken before the first wait. The coroutine can outlive the controller, and this local copy
    // can still be tested then.
    std::weak_ptr<bool> token = m_token;
    DictationState& state = *m_links.state;
    DictationModeState& mode = *state.modeState;
    if (!m_links.isMounted() || mode.sectionCompleted || !state.currentChapter ||
        !state.currentTest || state.wordList().isEmpty()) {
        co_return;
    }
    // Remembered because the learner may open another section during the waits below.
    const QString sectionKey = state.currentDictationSectionKey();
    // Set before the first suspension, so a second call is turned away by the check above.
    mode.sectionCompleted = true;
    mode.completionPendingAfterReview = false;
    state.setIsPracticeFlowPaused(true);
    m_links.review().stopReview();

    // The flags are shared by whichever section is open, so they are cleared only if that is still
    // the one completed here.
    auto clearFlagsIfSameSection = [this, &state, sectionKey] {
        if (state.currentDictationSectionKey() == sectionKey) {
            m_links.update([&state] {
                state.modeState->sectionCompleted = false;
                state.modeState->completionPendingAfterReview = false;
            });
        }
    };
    // Optional hook, called both after a failed save and after the dialog has ended.
    auto forgetCompletion = [this] {
        if (m_links.resetSectionCompletionBoundary) {
            m_links.resetSectionCompletionBoundary();
        }
    };

    bool saved = true;
    try {
        QCoro::Task<> save = waitForCompletionSave();
        co_await std::move(save);
    } catch (...) {
        // The failure is kept as a flag and handled after the try block, together with the check
        // that the page still exists.
        saved = false;
    }
    if (!saved) {
        if (!alive(token)) {
            co_return;
        }
        // The learner stays on the last word and can complete again.
        if (m_links.isPageShown() && state.currentDictationSectionKey() == sectionKey) {
            clearFlagsIfSameSection();
            m_links.warn(UiI18n::tr(QStringLiteral("common.save.plan.orderFailed")));
        }
        // Runs even if the learner has changed section, when the flags and the warning are
        // skipped.
        forgetCompletion();
        co_return;
    }
    if (!alive(token)) {
        co_return;
    }
    m_links.sections().notifyWordListChanged(true);
    QCoro::Task<> voice = m_links.voice().stopForNavigationAndWait();
    // Recording and then playback are fully stopped before the dialog is presented, and the page
    // is checked after each wait because it may close meanwhile.
    co_await std::move(voice);
    if (!alive(token)) {
        co_return;
    }
    QCoro::Task<> playback = m_links.playback().stopForCompletion(true);
    co_await std::move(playback);
    if (!alive(token) || !m_links.isPageShown()) {
        co_return;
    }

    DictationCompletionRequest request;
    request.selection = currentSelection();
    request.summary = buildDictationCompletionSummary();
    request.answerFocusNode = state.inputState->answerFocusNode;
    // The dialog keeps these callbacks, so they hold the weak token: a press after the controller
    // has gone does nothing. Whether the page is still mounted is checked in the handlers.
    request.onPracticeAgain = [this, token] {
        if (!token.expired()) {
            startDetached(onPracticeAgain());
        }
    };
    request.onNextSection = [this, token] {
        if (!token.expired()) {
            startDetached(onNextSection());
        }
    };
    request.onExport = [this, token](const QString& action) {
        if (!token.expired()) {
            startDetached(onExport(action));
        }
    };
    std::exception_ptr presentFailure;
    try {
        QCoro::Task<> present = m_links.completionDialog().present(std::move(request));
        co_await std::move(present);
    } catch (...) {
        // Held back so that the flags and the completion boundary are cleared before the error is
        // passed on; otherwise a failed dialog would leave the section marked completed.
        presentFailure = std::current_exception();
    }
    if (token.expired()) {
        co_return;
    }
    // The flags need a mounted page, while the boundary below is reset as long as the controller
    // exists.
    if (m_links.isMounted()) {
        clearFlagsIfSameSection();
    }
    forgetCompletion();
    if (presentFailure) {
        // Leaves here on failure, so the learning plan is flushed only after a dialog that ended
        // normally.
        std::rethrow_exception(presentFailure);
    }
    if (m_links.flushLearningPlanInBackground) {
        m_links.flushLearningPlanInBackground();
    }
}

// The save is awaited before the boundary is reset and the section restarts. If the save fails,
// the exception ends the handler and the section is not restarted.
QCoro::Task<> PracticeSaveController::onPracticeAgain() {
    std::weak_ptr<bool> token = m_token;
    QCoro::Task<> save = waitForCompletionSave();
    co_await std::move(save);
    if (token.expired()) {
        co_return;
    }
    if (m_links.resetSectionCompletionBoundary) {
        m_links.resetSectionCompletionBoundary();
    }
    QCoro::Task<> restart = restartCurrentSectionForPracticeOrder(true);
    co_await std::move(restart);
}

QCoro::Task<> PracticeSaveController::onNextSection() {
    std::weak_ptr<bool> token = m_token;
    if (!alive(token)) {
        co_return;
    }
    QCoro::Task<> save = waitForCompletionSave();
    co_await std::move(save);
    if (!alive(token)) {
        co_return;
    }
    // The indexes are read after the save wait, so the next section is counted from the one open
    // at that moment.
    const DictationState& state = *m_links.state;
    QCoro::Task<std::optional<DictationSelection>> load =
        m_links.sections().loadNextSelection(state.chapterIndex, state.testIndex);
    const std::optional<DictationSelection> next = co_await std::move(load);
    if (!alive(token) || !m_links.isPageShown()) {
        co_return;
    }
    // After the last section the learner gets a message; there is no wrap to the start as in
    // listen-only auto-advance.
    if (!next) {
        m_links.warn(UiI18n::tr(QStringLiteral("word.complete")));
        co_return;
    }
    QCoro::Task<> apply = m_links.sections().applySelection(*next, true, true, true);
    co_await std::move(apply);
}

// The action is taken by value because this detached coroutine can outlive the string the dialog
// passed in.
QCoro::Task<> PracticeSaveController::onExport(QString action) {
    std::weak_ptr<bool> token = m_token;
    QCoro::Task<> save = waitForCompletionSave();
    co_await std::move(save);
    if (!alive(token)) {
        co_return;
    }
    QCoro::Task<> exported =
        m_links.wrongWords().exportWrongWords(action, {currentSelection()});
    co_await std::move(exported);
}

// Rebuilds the word list of the open section from its test data and puts all progress back to the
// first word. Old playback is stopped before the list changes, so it cannot act on the new one.
QCoro::Task<> PracticeSaveController::restartCurrentSectionForPracticeOrder(bool playAfterReset) {
    std::weak_ptr<bool> token = m_token;
    DictationState& state = *m_links.state;
    if (!m_links.isMounted() || !state.currentTest) {
        co_return;
    }
    state.sectionState.preloadGeneration += 1;
    if (m_links.resetSectionCompletionBoundary) {
        m_links.resetSectionCompletionBoundary();
    }
    m_links.referenceWaveform().resetForSectionChange();
    m_links.review().stopReview();
    QCoro::Task<> stop = m_links.playback().stopForCompletion(false);
    co_await std::move(stop);
    // The test is checked again because it may have been cleared while playback was stopping.
    if (!alive(token) || !state.currentTest) {
        co_return;
    }
    m_links.voice().stopForNavigation(false);
    state.audioState->currentAudioDurationMs.reset();

    const TestData test = *state.currentTest;
    const QList<WordData> words = m_links.sections().practiceWordsFor(test);
    // Tells an empty list caused by the wrong-word filter from other empty lists. With one passed
    // word and one correct word that is not passed, it is true and the learner is told; if every
    // word is passed, it is false and no message appears.
    const bool noWrongWordLeft =
        words.isEmpty() && state.modeState->wrongWordMode && !test.wordsData.isEmpty() &&
        std::any_of(test.wordsData.begin(), test.wordsData.end(),
                    [](const WordData& w) { return !w.pass; }) &&
        std::none_of(test.wordsData.begin(), test.wordsData.end(),
                     [](const WordData& w) { return !w.correct && !w.pass; });
    // The first word's originalIndex need not be 0, since the list may be filtered or reordered.
    if (!words.isEmpty()) {
        m_links.commitPositionDetached(words.first().originalIndex, false);
    }
    // The list, index, answers and window change in one update, because they must agree: an old
    // index could lie beyond a shorter new list.
    m_links.update([this, &state, &words] {
        DictationModeState& mode = *state.modeState;
        state.setWordList(words);
        state.currentIndex = 0;
        mode.articleFurthestIndex = 0;
        state.reviewState.wrongLoopActive = false;
        state.reviewState.attemptCount = 0;
        // One empty answer for each word, so that rows and answers share the same index.
        state.inputState->listAnswers = QStringList(words.size(), QString());
        mode.listWindowStart = 0;
        // One row is revealed at the start, or none if the list is empty.
        mode.listWindowCount = words.isEmpty() ? 0 : 1;
        mode.sectionCompleted = false;
        mode.completionPendingAfterReview = false;
        state.inputState->setSharedInputText(QString());
        mode.setArticleShowWords({});
        if (mode.isListMode()) {
            m_links.list().resetWindow(0);
            m_links.list().clearCurrentInput();
            m_links.list().revealIndex(0);
        } else {
            state.inputState->activeListIndex = 0;
        }
    });
    state.notifyCurrentWordChanged();
    m_links.sections().notifyWordListChanged(true);
    if (noWrongWordLeft) {
        m_links.inform(UiI18n::tr(QStringLiteral("select.other.data.disableWrongOnly")));
    }
    const DictationModeState& mode = *state.modeState;
    // The listen-only loop passes false and starts playback itself, through a path that reports
    // failures. Recitation stays silent unless listen-only is active.
    if (playAfterReset && !words.isEmpty() &&
        (mode.listenOnlyActive || !mode.recitationModeEnabled)) {
        startDetached(m_links.playback().resumePracticeFlow());
    }
}

// Leaves the section halted: with sectionCompleted set, Next does nothing, and the paused flow
// makes advanceAfterAudio ignore the end of audio.
void PracticeSaveController::markStoppedAndPaused() {
    DictationState& state = *m_links.state;
    m_links.update([&state] {
        state.modeState->sectionCompleted = true;
        state.setIsPracticeFlowPaused(true);
    });
}

void PracticeSaveController::completeListenOnlySectionAndContinue() {
    startDetached(completeListenOnlySectionAndContinueAsync());
}

// Records the last word, commits the completion and waits for it, then takes one of three ways:
// loop this section, load the next one, or show the dialog.
QCoro::Task<> PracticeSaveController::completeListenOnlySectionAndContinueAsync() {
    std::weak_ptr<bool> token = m_token;
    DictationState& state = *m_links.state;
    DictationModeState& mode = *state.modeState;
    // A flag besides sectionCompleted is needed because the restart and dialog branches clear
    // sectionCompleted while this coroutine is still running.
    if (!m_links.isMounted() || m_listenOnlyCompletionActive) {
        co_return;
    }
    if (!mode.listenOnlyActive || mode.sectionCompleted || !state.currentChapter ||
        !state.currentTest || state.wordList().isEmpty()) {
        co_return;
    }
    m_listenOnlyCompletionActive = true;
    // Taken before the waits, so that auto-advance counts from the section that ended even if
    // another is opened meanwhile.
    const int chapterIndex = state.chapterIndex;
    const int testIndex = state.testIndex;
    const int position = state.boundedCurrentIndex().value_or(0);
    const qint64 originalIndex = state.wordList()[position].originalIndex;
    mode.sectionCompleted = true;
    mode.completionPendingAfterReview = false;
    try {
        m_links.review().stopReview();
        m_links.update([&state] {
            state.modeState->playbackRequestActive = false;
            state.setIsPlaying(false);
            state.setIsPracticeFlowPaused(true);
        });
        m_links.playback().publishPortableListeningPausedState();
        recordListenOnlyWord(position);
        if (m_links.commitPosition) {
            // Awaited here, unlike the detached commit after a typed answer, so a failed save goes
            // to the catch block and playback does not continue.
            QCoro::Task<> commit = m_links.commitPosition(originalIndex, true);
            co_await std::move(commit);
        }
        if (!alive(token)) {
            // The flag is a member, so it may be written only while the controller still exists.
            if (!token.expired()) {
                m_listenOnlyCompletionActive = false;
            }
            co_return;
        }
        // The loop takes precedence when both options are on.
        if (mode.listenOnlySectionLoopEnabled) {
            QCoro::Task<> restart = restartCurrentSectionForPracticeOrder(false);
            co_await std::move(restart);
            if (alive(token) && !state.wordList().isEmpty()) {
                startListenOnlyPlayback();
            }
        } else if (mode.listenOnlyAutoAdvanceEnabled) {
            QCoro::Task<std::optional<DictationSelection>> nextLoad =
                m_links.sections().loadNextSelection(chapterIndex, testIndex);
            std::optional<DictationSelection> next = co_await std::move(nextLoad);
            if (alive(token) && !next) {
                // Wraps round to the start of the book.
                QCoro::Task<std::optional<DictationSelection>> firstLoad =
                    m_links.sections().loadFirstSelection();
                next = co_await std::move(firstLoad);
            }
            // If the book yields no first section either, nothing is loaded and the section stays
            // completed and paused.
            if (alive(token) && next) {
                if (m_links.resetSectionCompletionBoundary) {
                    m_links.resetSectionCompletionBoundary();
                }
                QCoro::Task<> apply = m_links.sections().applySelection(*next, false, false, false);
                co_await std::move(apply);
                if (alive(token)) {
                    QCoro::Task<> stop = m_links.playback().stopForCompletion(false);
                    co_await std::move(stop);
                }
                if (alive(token)) {
                    // Applying a selection does not prove that it is open: loading may have
                    // failed, or the learner may have chosen another section during the waits.
                    // Playback starts only if the indexes match and there are words.
                    const bool loaded = !state.sectionState.loadError &&
                                        !state.wordList().isEmpty() &&
                                        state.chapterIndex == next->chapterIndex &&
                                        state.testIndex == next->testIndex;
                    if (loaded) {
                        startListenOnlyPlayback();
                    } else {
                        markStoppedAndPaused();
                    }
                }
            }
        } else {
            // Must be cleared first, or the dialog coroutine would return at its own check for a
            // completed section.
            m_links.update([&state] { state.modeState->sectionCompleted = false; });
            QCoro::Task<> dialog = showDictationCompletionDialogAsync();
            co_await std::move(dialog);
        }
    } catch (...) {
        // Any failure, from the commit to the loading, ends in a halted section rather than
        // continued playback.
        if (alive(token)) {
            markStoppedAndPaused();
        }
    }
    if (!token.expired()) {
        m_listenOnlyCompletionActive = false;
    }
}

void PracticeSaveController::startListenOnlyPlayback() {
    // Detached, so the completion coroutine can clear its active flag without waiting for
    // playback, and the next end of section is not turned away.
    startDetached(resumeListenOnlyPlayback());
}

// Handles a failed start itself, because no caller waits for the result: the playing state is
// undone and an error message is shown.
QCoro::Task<> PracticeSaveController::resumeListenOnlyPlayback() {
    std::weak_ptr<bool> token = m_token;
    bool failed = false;
    try {
        QCoro::Task<> resume = m_links.playback().resumePracticeFlow();
        co_await std::move(resume);
    } catch (...) {
        failed = true;
    }
    if (!failed || !alive(token)) {
        co_return;
    }
    DictationState& state = *m_links.state;
    // resumePracticeFlow may have failed partway, so the request, playing and paused flags are all
    // set back to a stopped state.
    m_links.update([&state] {
        state.modeState->playbackRequestActive = false;
        state.setIsPlaying(false);
        state.setIsPracticeFlowPaused(true);
    });
    m_links.playback().publishPortableListeningPausedState();
    const std::optional<WordData> word = state.currentWordData();
    // The message names the current word, or a general audio text if there is none.
    const QString subject = word ? word->word : UiI18n::tr(QStringLiteral("audio.text"));
    m_links.playback().setAudioPlaybackError(
        UiI18n::tr(QStringLiteral("audio.playback.failed.value"), {subject}),
        kPlaybackErrorVisibleMs);
}

}  // namespace corvanta
