/*
 * Holds the dictation page's live settings and keeps them in step with the stored ones. A load
 * passes through the gateway and returns by the apply callback to copySnapshot, which spreads the
 * snapshot over display, the shared dictation state and two members of the controller. User
 * changes go the other way: applyAndSave runs the change through update, then currentSnapshot
 * gathers the values and the gateway queues them. Changes made through update are dropped while
 * the page is not mounted, and the settings revision rises after each one that is let through.
 */
#include "dictation_page_settings_controller.h"

#include "services/utils/detached_task.h"

#include "audio_player.h"

#include <algorithm>

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"

namespace corvanta {

namespace {
const QString kFocus = QStringLiteral("focus");
const QString kList = QStringLiteral("list");
}  // namespace

// The state is required, while the other collaborators used here are tested before use. A missing
// store is replaced by the gateway with a default one.
DictationPageSettingsController::DictationPageSettingsController(Collaborators collaborators)
    : m_collaborators(std::move(collaborators)) {
    Q_ASSERT(m_collaborators.state);
    DictationPagePreferencesGateway::Callbacks callbacks;
    callbacks.accountId = m_collaborators.accountId;
    callbacks.article = m_collaborators.article;
    callbacks.mounted = m_collaborators.mounted;
    // Captures this, which holds because the controller owns the gateway and the gateway drops its
    // running loads when it is destroyed.
    callbacks.apply = [this](const DictationPagePreferenceSnapshot& snapshot) {
        applySnapshot(snapshot);
    };
    m_preferences = std::make_unique<DictationPagePreferencesGateway>(std::move(callbacks),
                                                                      m_collaborators.store);
}

DictationPageSettingsController::~DictationPageSettingsController() = default;

// Without a mounted callback the page counts as closed, so update, reset and applyAndSave then do
// nothing.
bool DictationPageSettingsController::mounted() const {
    return m_collaborators.mounted && m_collaborators.mounted();
}

// The task carries no settings; they arrive through the apply callback, and only if the gateway
// still finds the load current.
QCoro::Task<> DictationPageSettingsController::load() { return m_preferences->load(); }

QCoro::Task<> DictationPageSettingsController::whenWritesIdle() {
    return m_preferences->whenWritesIdle();
}

void DictationPageSettingsController::invalidate() { m_preferences->invalidate(); }

double DictationPageSettingsController::normalizeStudyPanelWidth(double width) {
    return DictationPagePreferenceSnapshot::normalizeStudyPanelWidth(width);
}

// The gate for changes to the live settings: a closed page gets neither the change nor a new
// revision. The revision is bumped last, after the change has been handed to the runner or run
// directly.
void DictationPageSettingsController::update(const std::function<void()>& change) {
    if (!mounted()) {
        return;
    }
    if (m_collaborators.updateRunner) {
        m_collaborators.updateRunner(change);
    } else {
        change();
    }
    m_collaborators.state->bumpSettingsRevision();
}

// Takes the speed from the state and not from a snapshot, so it has to run after the copy.
void DictationPageSettingsController::applyPlayerSpeed() {
    if (m_collaborators.wordPlayer) {
        m_collaborators.wordPlayer->setSpeed(m_collaborators.state->playbackSpeed);
    }
}

void DictationPageSettingsController::applySnapshot(const DictationPagePreferenceSnapshot& s) {
    // The snapshot is captured by value, so the change does not depend on the gateway's local
    // object.
    update([this, s] { copySnapshot(s); });
    applyPlayerSpeed();
}

// Counterpart of currentSnapshot: a field copied here but not there would be saved with its
// default. audioState and modeState are dereferenced without a test, so both must exist by now.
// Call it through update, which checks mounted and bumps the revision.
void DictationPageSettingsController::copySnapshot(const DictationPagePreferenceSnapshot& s) {
    DictationState& state = *m_collaborators.state;
    display.showOriginal = s.showOriginal;
    display.showTranslation = s.showTranslation;
    display.showAudioWaveform = s.showAudioWaveform;
    display.showProgressTimer = s.showProgressTimer;
    display.hideReviewHint = s.hideReviewHint;
    display.showOriginalOnJump = s.showOriginalOnJump;
    display.showPhonetic = s.showPhonetic;
    display.showSyllables = s.showSyllables;
    display.showInputBox = s.showInputBox;
    display.showErrorCompare = s.showErrorCompare;
    display.showCharHint = s.showCharHint;
    display.longSentenceEnabled = s.longSentenceEnabled;
    display.longSentenceFirstLetterHint = s.longSentenceFirstLetterHint;
    display.showStudyPanel = s.showStudyPanel;
    display.studyPanelWidth = normalizeStudyPanelWidth(s.studyPanelWidth);
    display.studyPanelTab = s.studyPanelTab;
    display.showSentenceTranslation = s.showSentenceTranslation;
    display.showSentenceWord = s.showSentenceWord;
    display.showShortSentence = s.showShortSentence;
    // These two are kept outside display, because applyDictationModeDefault needs the value
    // together with the fact whether it was an explicit choice.
    m_showExampleSentence = s.showExampleSentence;
    m_exampleSentenceExplicit = s.exampleSentenceExplicit;

    state.audioAccent = s.audioAccent;
    state.playbackSpeed = s.playbackSpeed;
    state.readTranslationAudioEnabled = s.readTranslationAudioEnabled;
    state.readTranslationAudioDelaySeconds = s.readTranslationAudioDelaySeconds;
    state.audioRepeatCount = s.audioRepeatCount;
    state.audioRepeatIntervalSeconds = s.audioRepeatIntervalSeconds;
    state.practiceRepeatCount = s.practiceRepeatCount;
    state.audioState->voiceRecognitionLanguage = s.voiceRecognitionLanguage;

    DictationReviewState& review = state.reviewState;
    review.showWordImage = s.showWordImage;
    review.playWrongReviewEnabled = s.playWrongReviewEnabled;
    review.playWrongReviewDuration = s.playWrongReviewDuration;
    review.playWrongLoopEnabled = s.playWrongLoopEnabled;
    review.playWrongLoopInterval = s.playWrongLoopInterval;
    review.wrongWordAutoEliminateEnabled = s.wrongWordAutoEliminateEnabled;
    review.wrongWordCorrectCount = s.wrongWordCorrectCount;

    DictationModeState& mode = *state.modeState;
    mode.articleShowTranslation = s.articleShowTranslation;
    mode.articleShowWrongInput = s.articleShowWrongInput;
    mode.articleInputShowOriginal = s.articleInputShowOriginal;
    mode.articleInputShowTranslation = s.articleInputShowTranslation;
    mode.articleSingleLineInput = s.articleSingleLineInput;
    mode.articleShowAsParagraph = s.articleShowAsParagraph;
    mode.articleShowInputArea = s.articleShowInputArea;
    mode.articleShowFirstLetter = s.articleShowFirstLetter;
    mode.articleShowImage = s.articleShowImage;
    mode.wrongWordMode = s.wrongWordMode;
    mode.shufflePlaybackEnabled = s.shufflePlaybackEnabled;
    mode.recitationModeEnabled = s.recitationModeEnabled;
    // The chosen mode and listen-only setting are stored beside the ones in effect.
    // currentSnapshot reads back modeStr and listenOnlyMode, not activeMode and listenOnlyActive.
    mode.modeStr = s.modeStr;
    mode.listenOnlyMode = s.listenOnlyMode;

    const bool article = m_collaborators.article && m_collaborators.article();
    // What takes effect depends on the page: with modeStr list, an article still gets focus as its
    // active mode, while another page gets list.
    mode.activeMode = article ? kFocus : s.modeStr;
    mode.listenOnlyActive = !article && s.listenOnlyMode;
    mode.listenOnlySectionLoopEnabled = !article && s.listenOnlySectionLoopEnabled;
    // Auto-advance needs a page that is no article and a section loop that is off; with both
    // settings on, only the loop stays on.
    mode.listenOnlyAutoAdvanceEnabled =
        !article && !s.listenOnlySectionLoopEnabled && s.listenOnlyAutoAdvanceEnabled;
}

// Collects the values from the places copySnapshot put them. It starts from a default snapshot, so
// a new setting must be added here too, or each save would overwrite the stored value with the
// default.
DictationPagePreferenceSnapshot DictationPageSettingsController::currentSnapshot() const {
    const DictationState& state = *m_collaborators.state;
    const DictationModeState& mode = *state.modeState;
    const DictationReviewState& review = state.reviewState;
    DictationPagePreferenceSnapshot s;
    s.audioAccent = state.audioAccent;
    s.showStudyPanel = display.showStudyPanel;
    s.studyPanelWidth = display.studyPanelWidth;
    s.studyPanelTab = display.studyPanelTab;
    s.longSentenceEnabled = display.longSentenceEnabled;
    s.longSentenceFirstLetterHint = display.longSentenceFirstLetterHint;
    s.showOriginal = display.showOriginal;
    s.showTranslation = display.showTranslation;
    s.showAudioWaveform = display.showAudioWaveform;
    s.showProgressTimer = display.showProgressTimer;
    s.hideReviewHint = display.hideReviewHint;
    s.showOriginalOnJump = display.showOriginalOnJump;
    s.showPhonetic = display.showPhonetic;
    s.showSyllables = display.showSyllables;
    s.showInputBox = display.showInputBox;
    s.showErrorCompare = display.showErrorCompare;
    s.showCharHint = display.showCharHint;
    s.showWordImage = review.showWordImage;
    s.showExampleSentence = m_showExampleSentence;
    s.showSentenceTranslation = display.showSentenceTranslation;
    s.showSentenceWord = display.showSentenceWord;
    s.showShortSentence = display.showShortSentence;
    s.articleShowTranslation = mode.articleShowTranslation;
    s.articleShowWrongInput = mode.articleShowWrongInput;
    s.articleInputShowOriginal = mode.articleInputShowOriginal;
    s.articleInputShowTranslation = mode.articleInputShowTranslation;
    s.articleSingleLineInput = mode.articleSingleLineInput;
    s.articleShowAsParagraph = mode.articleShowAsParagraph;
    s.articleShowInputArea = mode.articleShowInputArea;
    s.articleShowFirstLetter = mode.articleShowFirstLetter;
    s.articleShowImage = mode.articleShowImage;
    s.voiceRecognitionLanguage = state.audioState->voiceRecognitionLanguage;
    s.playbackSpeed = state.playbackSpeed;
    s.readTranslationAudioEnabled = state.readTranslationAudioEnabled;
    s.readTranslationAudioDelaySeconds = state.readTranslationAudioDelaySeconds;
    s.audioRepeatCount = state.audioRepeatCount;
    s.audioRepeatIntervalSeconds = state.audioRepeatIntervalSeconds;
    s.practiceRepeatCount = state.practiceRepeatCount;
    s.wrongWordMode = mode.wrongWordMode;
    s.modeStr = mode.modeStr;
    s.listenOnlyMode = mode.listenOnlyMode;
    s.listenOnlySectionLoopEnabled = mode.listenOnlySectionLoopEnabled;
    s.listenOnlyAutoAdvanceEnabled = mode.listenOnlyAutoAdvanceEnabled;
    s.shufflePlaybackEnabled = mode.shufflePlaybackEnabled;
    s.recitationModeEnabled = mode.recitationModeEnabled;
    s.playWrongReviewEnabled = review.playWrongReviewEnabled;
    s.playWrongReviewDuration = review.playWrongReviewDuration;
    s.playWrongLoopEnabled = review.playWrongLoopEnabled;
    s.playWrongLoopInterval = review.playWrongLoopInterval;
    s.wrongWordAutoEliminateEnabled = review.wrongWordAutoEliminateEnabled;
    s.wrongWordCorrectCount = review.wrongWordCorrectCount;
    s.exampleSentenceExplicit = m_exampleSentenceExplicit;
    return s;
}

// The values are gathered at the call, not when the write runs, so later changes do not slip into
// a queued map. There is no test for mounted: a closed page can still save.
QCoro::Task<> DictationPageSettingsController::save() {
    return m_preferences->save(currentSnapshot().toStorage());
}

void DictationPageSettingsController::reset() {
    if (!mounted()) {
        return;
    }
    // Comes first, so that a load still waiting cannot put stored values over the defaults
    // afterwards.
    invalidate();
    if (m_collaborators.clearResolvedAudioSources) {
        m_collaborators.clearResolvedAudioSources();
    }
    // The defaults are a snapshot of nothing stored: focus, nothing listen-only, no explicit
    // example-sentence choice, single-line input unset. The panel tab is not part of it.
    update([this] { copySnapshot(DictationPagePreferenceSnapshot()); });
    // The copy changed only the number in the state; the player has to be told separately. Nothing
    // is saved by a reset, so the stored object keeps its values.
    applyPlayerSpeed();
}

// Marks the choice as explicit, after which applyDictationModeDefault leaves it alone. The members
// are set directly, without a new revision or a save.
void DictationPageSettingsController::setShowExampleSentence(bool value) {
    m_showExampleSentence = value;
    m_exampleSentenceExplicit = true;
}

// Lets the example sentence follow the mode until the user has chosen: list hides it, any other
// mode shows it. If the value already fits, nothing is changed or written. The explicit flag stays
// false here, so a later change of mode can move the value again.
QCoro::Task<> DictationPageSettingsController::applyDictationModeDefault(QString mode) {
    if (m_exampleSentenceExplicit) {
        co_return;
    }
    const bool wanted = mode != kList;
    if (wanted == m_showExampleSentence) {
        co_return;
    }
    update([this, wanted] { m_showExampleSentence = wanted; });
    // Once closed the change is dropped, but the current values are still queued.
    QCoro::Task<> write = save();
    co_await std::move(write);
}

// A plain function and no coroutine, so the change is handed to update and the snapshot is taken
// before it returns. The order counts: saving first would store the old values.
QCoro::Task<> DictationPageSettingsController::applyAndSave(std::function<void()> change) {
    if (!mounted()) {
        // The callers expect a task in any case, so a closed page gets one that does nothing and
        // completes.
        return []() -> QCoro::Task<> { co_return; }();
    }
    update(change);
    return save();
}

// An equal value returns early and so causes no new revision and no write. The task is detached
// because this setter returns nothing to await.
void DictationPageSettingsController::setShowOriginal(bool value) {
    if (display.showOriginal == value) {
        return;
    }
    startDetached(applyAndSave([this, value] { display.showOriginal = value; }));
}

// The member pointer selects the switch, and its value is read when the change runs, not when
// toggle is called.
QCoro::Task<> DictationPageSettingsController::toggle(bool DictationPageDisplaySettings::*field) {
    return applyAndSave([this, field] { display.*field = !(display.*field); });
}

QCoro::Task<> DictationPageSettingsController::setReadTranslationAudioEnabled(bool enabled) {
    return applyAndSave([this, enabled] {
        m_collaborators.state->readTranslationAudioEnabled = enabled;
    });
}

QCoro::Task<> DictationPageSettingsController::setReadTranslationAudioDelaySeconds(int seconds) {
    // The same range that clampSetting applies on loading, so a saved delay comes back unchanged:
    // 0 becomes 1 and 250 becomes 100.
    const int clamped = std::clamp(seconds, 1, 100);
    return applyAndSave([this, clamped] {
        m_collaborators.state->readTranslationAudioDelaySeconds = clamped;
    });
}

// An article has its own switch for the original text in modeState; other pages flip the one in
// display. Each is stored under its own key, so the two do not affect each other.
QCoro::Task<> DictationPageSettingsController::toggleShowOriginal() {
    if (m_collaborators.article && m_collaborators.article()) {
        return applyAndSave([this] {
            DictationModeState& mode = *m_collaborators.state->modeState;
            mode.articleInputShowOriginal = !mode.articleInputShowOriginal;
        });
    }
    return toggle(&DictationPageDisplaySettings::showOriginal);
}

// This switch lives in reviewState and not in display, so toggle with its member pointer cannot
// reach it.
QCoro::Task<> DictationPageSettingsController::toggleShowWordImage() {
    return applyAndSave([this] {
        DictationReviewState& review = m_collaborators.state->reviewState;
        review.showWordImage = !review.showWordImage;
    });
}

// This and the methods below differ only in the display field they flip; toggle does the mounted
// check, the revision and the save for them.
QCoro::Task<> DictationPageSettingsController::toggleShowTranslation() {
    return toggle(&DictationPageDisplaySettings::showTranslation);
}
QCoro::Task<> DictationPageSettingsController::toggleShowErrorCompare() {
    return toggle(&DictationPageDisplaySettings::showErrorCompare);
}
QCoro::Task<> DictationPageSettingsController::toggleShowPhonetic() {
    return toggle(&DictationPageDisplaySettings::showPhonetic);
}
QCoro::Task<> DictationPageSettingsController::toggleShowSyllables() {
    return toggle(&DictationPageDisplaySettings::showSyllables);
}
QCoro::Task<> DictationPageSettingsController::toggleShowOriginalOnJump() {
    return toggle(&DictationPageDisplaySettings::showOriginalOnJump);
}
QCoro::Task<> DictationPageSettingsController::toggleShowInputBox() {
    return toggle(&DictationPageDisplaySettings::showInputBox);
}
QCoro::Task<> DictationPageSettingsController::toggleShowCharHint() {
    return toggle(&DictationPageDisplaySettings::showCharHint);
}
QCoro::Task<> DictationPageSettingsController::toggleLongSentenceDictation() {
    return toggle(&DictationPageDisplaySettings::longSentenceEnabled);
}
// Flips independently of longSentenceEnabled: switching long sentences off leaves the hint setting
// as it was.
QCoro::Task<> DictationPageSettingsController::toggleLongSentenceFirstLetterHint() {
    return toggle(&DictationPageDisplaySettings::longSentenceFirstLetterHint);
}

}  // namespace corvanta
