#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/dictation_selection.h"
#include "portable_listening_playback_parameters.h"
#include "services/utils/json.h"

namespace corvanta {

struct LongSentenceToken;
struct WordData;

// What the session and its composition root ask of the collaborators the other dictation
// subsystems build. Each collaborator's library implements its interface and the composition
// root builds that one; the empty bodies below are the base of the tests' recording fakes.

enum class DictationSessionCloseStage { waitingForWrites, calculatingStatistics,
                                        savingPracticeData, syncingData };
using DictationCloseProgress = std::function<void(DictationSessionCloseStage)>;

enum class DictationLifecycleState { resumed, inactive, hidden, paused, detached };

class DictationCollaborator {
public:
    virtual ~DictationCollaborator() = default;
    virtual void dispose() {}
};

class DictationPendingWork : public DictationCollaborator {
public:
    virtual void cancelPendingWork() {}
};

class DictationPageSettingsControllerApi : public DictationCollaborator {
public:
    virtual QCoro::Task<> load() { co_return; }
    virtual void reset() {}
    // Queued preference writes; the settings live until they have ended.
    virtual QCoro::Task<> whenWritesIdle() { co_return; }
    virtual bool showOriginalOnJump() const { return false; }
    virtual bool longSentenceEnabled() const { return true; }
    virtual bool showInputBox() const { return true; }
    virtual void setShowOriginal(bool) {}
    // Writes the current settings whole; later changes do not alter a write already queued.
    virtual QCoro::Task<> save() { co_return; }
    virtual QCoro::Task<> applyDictationModeDefault(QString mode) {
        Q_UNUSED(mode);
        co_return;
    }
    // The display toggles of the page's Alt shortcuts: each flips, redraws and saves.
    virtual QCoro::Task<> toggleShowOriginal() { co_return; }
    virtual QCoro::Task<> toggleShowTranslation() { co_return; }
    virtual QCoro::Task<> toggleShowErrorCompare() { co_return; }
    virtual QCoro::Task<> toggleShowWordImage() { co_return; }
    virtual QCoro::Task<> toggleShowPhonetic() { co_return; }
    virtual QCoro::Task<> toggleShowSyllables() { co_return; }
    virtual QCoro::Task<> toggleShowOriginalOnJump() { co_return; }
    virtual QCoro::Task<> toggleShowInputBox() { co_return; }
    virtual QCoro::Task<> toggleShowCharHint() { co_return; }
    virtual QCoro::Task<> toggleLongSentenceDictation() { co_return; }
    virtual QCoro::Task<> toggleLongSentenceFirstLetterHint() { co_return; }
};

// How a selection is loaded into the session.
struct DictationSelectionApplyOptions {
    bool checkOnlineSection = true;
    bool continueCurrentLoad = false;
    // All the section's words, passed ones too, whatever the wrong-word mode leaves.
    bool includePassedWords = false;
    bool requestModeSettings = false;
    // The word to start on: the one of that original index, else that position; the first when
    // unset.
    std::optional<qint64> resumeWordIndex = std::nullopt;
    bool showMessage = true;
};

class DictationSectionControllerApi : public DictationCollaborator {
public:
    virtual QCoro::Task<> loadChapterData() { co_return; }
    // Redraws the word list: at once, or after the controller's short delay so that a run of
    // answers redraws it once.
    virtual void notifyWordListChanged(bool immediate) { Q_UNUSED(immediate); }
    // The words a pass of `test` practises, in practice order.
    virtual QList<WordData> practiceWordsFor(const TestData& test) { return test.wordsData; }
    virtual QCoro::Task<std::optional<DictationSelection>> loadNextSelection(int chapterIndex,
                                                                             int testIndex) {
        Q_UNUSED(chapterIndex);
        Q_UNUSED(testIndex);
        co_return std::nullopt;
    }
    virtual QCoro::Task<std::optional<DictationSelection>> loadFirstSelection() {
        co_return std::nullopt;
    }
    virtual QCoro::Task<> applySelection(DictationSelection selection, bool showMessage,
                                         bool checkOnlineSection, bool requestModeSettings) {
        Q_UNUSED(selection);
        Q_UNUSED(showMessage);
        Q_UNUSED(checkOnlineSection);
        Q_UNUSED(requestModeSettings);
        co_return;
    }
    virtual QCoro::Task<> applySelectionWith(DictationSelection selection,
                                             DictationSelectionApplyOptions options) {
        return applySelection(std::move(selection), options.showMessage,
                              options.checkOnlineSection, options.requestModeSettings);
    }
    virtual void replaceWordAudioSource(const WordData&, const QString&) {}
    virtual void replaceWordTranslationAudioSource(const WordData&, const QString&,
                                                   const QString&) {}
    // The section editor; the navigator offers editing only while `canOpenEditor` is true.
    virtual bool canOpenEditor() const { return false; }
    virtual QCoro::Task<> openEditor(DictationSelection selection) {
        Q_UNUSED(selection);
        co_return;
    }
};

// The word error report; the top bar's menu and the default background image open it.
class DictationWordErrorReportApi : public QObject, public DictationCollaborator {
    Q_OBJECT

public:
    using QObject::QObject;

    // Completes when the report form has closed.
    virtual QCoro::Task<> open() { co_return; }
};

class DictationPlaybackControllerApi : public QObject, public DictationPendingWork {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void bindAudioPlayerState() {}
    // Starts the audio controls; false when nothing had to be started.
    virtual bool initializeAudioControls() { return false; }
    virtual QCoro::Task<> whenAudioControlsInitialized() { co_return; }
    virtual void installAudioGestureListener() {}
    virtual void cancelMainPlayback() {}
    // Stops the word audio and the translation read-out.
    virtual void cancelCurrentPlayback() {}
    virtual void deactivatePortableListeningSession() {}
    virtual void publishPortableListeningWordIndex(int index) { Q_UNUSED(index); }
    virtual void playAudio(bool autoAdvance, bool singlePlay, std::optional<qint64> initialSeekMs,
                           std::function<void()> onCompleted) {
        Q_UNUSED(autoAdvance);
        Q_UNUSED(singlePlay);
        Q_UNUSED(initialSeekMs);
        Q_UNUSED(onCompleted);
    }
    virtual void playPracticeAudio() {}
    virtual void togglePlay() {}
    virtual void togglePracticeAudio() {}
    // Stops the audio when it sounds; otherwise plays the sentence from shortly before the
    // token's place in it.
    virtual void togglePracticeAudioFromToken(const LongSentenceToken& token) { Q_UNUSED(token); }
    virtual void pausePracticeFlow() {}
    // One play of `word` on the transient player; completes when it has ended and throws what
    // stopped it.
    virtual QCoro::Task<> playTemporaryAudio(WordData word) {
        Q_UNUSED(word);
        co_return;
    }
    virtual void stopTransientAudio() {}
    virtual QCoro::Task<> seekWordPlayer(qint64 positionMs) {
        Q_UNUSED(positionMs);
        co_return;
    }
    virtual QCoro::Task<> stopForCompletion(bool notify) {
        Q_UNUSED(notify);
        co_return;
    }
    // Throws when playback cannot start.
    virtual QCoro::Task<> resumePracticeFlow() { co_return; }
    virtual void publishPortableListeningPausedState() {}
    virtual void setAudioPlaybackError(const QString& message, int visibleForMs) {
        Q_UNUSED(message);
        Q_UNUSED(visibleForMs);
    }
    // Its preload manager's two calls of the practice loop.
    virtual void prioritizeCurrentWordAudioPreload() {}
    virtual void preloadPracticeRangeFrom(int index) { Q_UNUSED(index); }
    // Every word's audio into the cache before a recording; false once cancelled, or when the
    // session is no longer current.
    virtual QCoro::Task<bool> preloadAllForRecording(std::function<bool()> isCancelled,
                                                     std::function<void(int, int)> onProgress,
                                                     QList<WordData> words) {
        Q_UNUSED(isCancelled);
        Q_UNUSED(onProgress);
        Q_UNUSED(words);
        co_return false;
    }
    virtual void configurePortableListeningNavigation(std::function<void()> next,
                                                      std::function<void()> previous,
                                                      std::function<void(int, qint64)> seek) {
        Q_UNUSED(next);
        Q_UNUSED(previous);
        Q_UNUSED(seek);
    }

Q_SIGNALS:
    // Delivered from the event loop, never inside the call that caused it.
    void autoAdvanceRequested(int wordIndex);
};

// The controls of the media session, installed by the playback controller.
struct PortableListeningControls {
    std::function<void()> onInterrupted;
    std::function<void()> onNext;
    std::function<void()> onPause;
    std::function<void()> onPlay;
    std::function<void()> onPrevious;
    std::function<void(int, qint64)> onSeek;
    std::function<void()> onStop;
};

// The system media session of a listening session. Every call goes to the attached handler; with
// none attached (the case on this platform) each returns at once.
class PortableListeningAudioService {
public:
    virtual ~PortableListeningAudioService() = default;
    virtual bool hasActiveHandler() const { return false; }
    virtual void configureControls(PortableListeningControls controls) { Q_UNUSED(controls); }
    virtual void clearControls() {}
    virtual QCoro::Task<> publishLogicalPlaybackState(bool playing) {
        Q_UNUSED(playing);
        co_return;
    }
    virtual void publishPlaybackPhase(bool inInterval, int repetition, int wordPosition) {
        Q_UNUSED(inInterval);
        Q_UNUSED(repetition);
        Q_UNUSED(wordPosition);
    }
    virtual void publishAudioSourceReady() {}
    virtual void publishAudioSourceInterrupted() {}
    virtual void recordWordDuration(int wordPosition, std::optional<qint64> durationMs) {
        Q_UNUSED(wordPosition);
        Q_UNUSED(durationMs);
    }
    virtual void publishCurrentWordIndex(int wordPosition, const std::optional<WordData>& word) {
        Q_UNUSED(wordPosition);
        Q_UNUSED(word);
    }
    virtual void publishCurrentArtwork(int wordPosition, const QString& uri) {
        Q_UNUSED(wordPosition);
        Q_UNUSED(uri);
    }
    virtual void updatePlaybackParameters(const PortableListeningPlaybackParameters& parameters) {
        Q_UNUSED(parameters);
    }
    virtual void publishProcessingStatus(const QString& label, std::optional<double> progress) {
        Q_UNUSED(label);
        Q_UNUSED(progress);
    }
    // Puts the current word back into the media session.
    virtual void clearProcessingStatus() {}
    virtual QCoro::Task<> deactivate() { co_return; }
    virtual QCoro::Task<> stop() { co_return; }
};

class DictationReferenceWaveformApi : public DictationPendingWork {
public:
    virtual void updateCurrentWordAudio(bool force = false) { Q_UNUSED(force); }
    virtual void resetForSectionChange() {}
};

class DictationPracticeDurationApi : public DictationCollaborator {
public:
    virtual void start() {}
    virtual void handleLifecycleState(DictationLifecycleState) {}
    // Credits the open interval when it spans at least minimumSeconds.
    virtual QCoro::Task<> saveCheckpoint(bool includePracticePauseBoundary = false,
                                         int minimumSeconds = 1) {
        Q_UNUSED(includePracticePauseBoundary);
        Q_UNUSED(minimumSeconds);
        co_return;
    }
};

class DictationPracticePersistenceApi : public DictationCollaborator {
public:
    virtual QCoro::Task<> flush(bool flushStorage) {
        Q_UNUSED(flushStorage);
        co_return;
    }
    virtual void flushLearningPlanInBackground() {}
    virtual QCoro::Task<> flushForSessionClose(DictationCloseProgress onProgress) {
        Q_UNUSED(onProgress);
        co_return;
    }
    // Its dispose flush and queued writes; the persistence lives until they have ended.
    virtual QCoro::Task<> whenDisposeFlushed() { co_return; }
};

class DictationStudyControllerApi : public DictationCollaborator {
public:
    virtual void setSessionGetter(std::function<QObject*()> session) { Q_UNUSED(session); }
    virtual void notifyStudyPanelChanged() {}
};

// The list-mode answer surface: one editor over the rows of the revealed window.
class DictationListControllerApi : public DictationCollaborator {
public:
    virtual void clearCurrentInput() {}
    virtual void setInputText(const QString& text) { Q_UNUSED(text); }
    virtual void rememberCurrentInput() {}
    virtual void revealIndex(int index) { Q_UNUSED(index); }
    virtual void resetWindow(int start) { Q_UNUSED(start); }
    // The surface's calls: a typed change of the live field, the voice popup.
    virtual void rememberInput(int row, const QString& text) {
        Q_UNUSED(row);
        Q_UNUSED(text);
    }
    virtual std::optional<int> lastVisibleInputIndex() const { return std::nullopt; }
    virtual void handleInputChanged(int row, const QString& text) {
        Q_UNUSED(row);
        Q_UNUSED(text);
    }
    virtual void handleVoicePopupChanged(bool open) { Q_UNUSED(open); }
};

// Voice input: recorders are the audio part's docked or popup recorder.
class DictationVoiceControllerApi : public DictationCollaborator {
public:
    virtual void stopForNavigation(bool preserveInputPanel) { Q_UNUSED(preserveInputPanel); }
    virtual QCoro::Task<> stopForNavigationAndWait() { co_return; }
    virtual void cancelScheduledRecordingStart(QObject* recorder) { Q_UNUSED(recorder); }
    virtual void startRecordingAfter(QObject* recorder, int delayMs) {
        Q_UNUSED(recorder);
        Q_UNUSED(delayMs);
    }
};

class DictationVoiceInputPresenterApi : public DictationCollaborator {
public:
    // Opens the voice input and starts recording after 2 s.
    virtual void openRecordingPanel() {}
    // The playback controls' voice button: opens the inline panel or closes it.
    virtual void toggleVoiceInputPanel() {}
    // Also the desktop voice popup's report when it opens and closes.
    virtual void setVoiceInputPanelVisible(bool visible) { Q_UNUSED(visible); }
    // An answer field takes the keyboard: every voice panel closes, a recording is discarded.
    virtual void closeVoiceInputPanelForKeyboard() {}
};

class PracticeInputApi : public DictationCollaborator {
public:
    virtual void handleSubmit() {}
    virtual void nextWordFromKeyboard() {}
    virtual void previousSubmitFromKeyboard() {}
    virtual void clearInputForNewWord(bool clearListModeInput = true) {
        Q_UNUSED(clearListModeInput);
    }
    virtual void clearCurrentInput() {}
};

class PracticeReviewApi : public DictationCollaborator {
public:
    virtual void submitCurrentWord() {}
    virtual void recordWordAttempt(int index, const QString& answer, bool notify = true) {
        Q_UNUSED(index);
        Q_UNUSED(answer);
        Q_UNUSED(notify);
    }
    virtual void startReview(bool answerWasCorrect) { Q_UNUSED(answerWasCorrect); }
    virtual void finishReviewByTimer() {}
    virtual void stopReview() {}
};

class PracticeListModeApi : public DictationCollaborator {
public:
    virtual void submitListModeEditor(int index) { Q_UNUSED(index); }
    virtual void handleListModeEditorSubmitted(int index) { Q_UNUSED(index); }
    virtual void recordListModeWord(int index, bool notify = true) {
        Q_UNUSED(index);
        Q_UNUSED(notify);
    }
    virtual void advanceListModeAfterAudio(int index) { Q_UNUSED(index); }
    virtual void handleListModeInputTap(int index) { Q_UNUSED(index); }
    virtual void selectVisibleListModeInput(int index) { Q_UNUSED(index); }
    virtual void stopListModePreview() {}
    // The status cell's play: plays the row's word once, or stops the row that is playing.
    virtual QCoro::Task<> playListModeStatusAudio(int index) {
        Q_UNUSED(index);
        co_return;
    }
    virtual void focusLastVisibleListModeInputForPlayback() {}
    virtual void nextListModeEditorFromKeyboard() {}
    virtual void previousListModeEditorFromKeyboard() {}
    virtual void nextListModeEditor() {}
    virtual void previousListModeEditor() {}
};

struct DictationCompletionSummary {
    int total = 0;
    int correct = 0;
    int wrong = 0;
};

// What the completion dialog shows and the three actions it offers; it closes itself before it
// runs the chosen one.
struct DictationCompletionRequest {
    DictationSelection selection;
    DictationCompletionSummary summary;
    QObject* answerFocusNode = nullptr;
    std::function<void()> onNextSection;
    std::function<void(const QString& action)> onExport;
    std::function<void()> onPracticeAgain;
};

class DictationCompletionDialogApi {
public:
    virtual ~DictationCompletionDialogApi() = default;
    // Ends when the dialog has closed; throws when it cannot be shown.
    virtual QCoro::Task<> present(DictationCompletionRequest request) {
        Q_UNUSED(request);
        co_return;
    }
};

// The end-of-dictation wrong words: their export from the completion dialog.
class DictationWrongWordsApi {
public:
    virtual ~DictationWrongWordsApi() = default;
    virtual QCoro::Task<> exportWrongWords(QString action, QList<DictationSelection> selections) {
        Q_UNUSED(action);
        Q_UNUSED(selections);
        co_return;
    }
};

class PracticeModeApi : public DictationCollaborator {
public:
    virtual void setDictationMode(const QString& mode) { Q_UNUSED(mode); }
    virtual void setListenOnlyMode(bool enabled) { Q_UNUSED(enabled); }
    virtual QCoro::Task<> setShufflePlaybackEnabled(bool value) {
        Q_UNUSED(value);
        co_return;
    }
    virtual QCoro::Task<> setWrongWordMode(bool value) {
        Q_UNUSED(value);
        co_return;
    }
    virtual void setListenOnlySectionLoopEnabled(bool value) { Q_UNUSED(value); }
    virtual void setListenOnlyAutoAdvanceEnabled(bool value) { Q_UNUSED(value); }
};

class PracticeSaveApi : public DictationCollaborator {
public:
    virtual void recordListenOnlyWord(int index) { Q_UNUSED(index); }
    virtual void toggleWordMastery(int index) { Q_UNUSED(index); }
    virtual void showDictationCompletionDialog() {}
    virtual void completeSectionFromNextAction(bool recordAttempt) { Q_UNUSED(recordAttempt); }
    virtual void completeListenOnlySectionAndContinue() {}
};

class PracticeNavigationApi : public DictationCollaborator {
public:
    virtual void repeatCurrentFocusWord() {}
    virtual void jumpToWord(int index, std::optional<qint64> initialSeekPosition = std::nullopt,
                            bool preparePracticeRange = false, bool startPlayback = true) {
        Q_UNUSED(index);
        Q_UNUSED(initialSeekPosition);
        Q_UNUSED(preparePracticeRange);
        Q_UNUSED(startPlayback);
    }
    virtual void selectArticleSentence(int index) { Q_UNUSED(index); }
    virtual void stopActiveTasksForNavigation() {}
    virtual void advanceAfterAudio(int wordIndex) { Q_UNUSED(wordIndex); }
    // The learner's next: dropped within 200 ms of the last accepted next or previous.
    virtual void nextWord(bool recordCurrentAttempt, bool forcePlaybackNavigation) {
        Q_UNUSED(recordCurrentAttempt);
        Q_UNUSED(forcePlaybackNavigation);
    }
    // The automatic step after a recorded attempt, an ended countdown or a listened word: the
    // move of nextWord(recordCurrentAttempt: false), never throttled and leaving the learner's
    // throttle stamp alone. A dropped step would leave the answered word for a second answer.
    virtual void advanceToNextWord() {}
    virtual void previousWord() {}
    virtual void seekPortableListeningPosition(int index, qint64 positionMs) {
        Q_UNUSED(index);
        Q_UNUSED(positionMs);
    }
};

}  // namespace corvanta
