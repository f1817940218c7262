/*
 * Decides, around one change to the dictation state, whether the whole page rebuilds or just the
 * list surface redraws. The runner captures a snapshot of what the list surface depends on, runs
 * the change and compares a second snapshot with the first. If the fast path does not hold both
 * before and after, or the study panel setting flips, the page revision goes up and the page is
 * told. Otherwise a differing snapshot bumps the state's own list surface revision.
 */
#include "dictation_page_rules.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"

namespace corvanta {

namespace {

// An index outside the list gives null, so -1, an empty list or index 10 of 10 words all compare
// as "no word". The pointer leads into the list's storage and lasts no longer than that storage.
const WordData* wordAt(const QList<WordData>& words, int index) {
    return index >= 0 && index < words.size() ? &words.at(index) : nullptr;
}

}  // namespace

bool DictationListSurfaceSnapshot::operator==(const DictationListSurfaceSnapshot& o) const {
    // Sharing is tested on the storage, not word by word: the check stays cheap on long lists, but
    // a list rebuilt with equal words counts as changed.
    return wordList.isSharedWith(o.wordList) && wordCount == o.wordCount &&
           currentIndex == o.currentIndex && activeListIndex == o.activeListIndex &&
           listWindowStart == o.listWindowStart && listWindowCount == o.listWindowCount &&
           listEditIndex == o.listEditIndex && listPreviewIndex == o.listPreviewIndex &&
           listenOnlyActive == o.listenOnlyActive && answerFocused == o.answerFocused &&
           currentWord == o.currentWord && activeWord == o.activeWord &&
           reviewActive == o.reviewActive && reviewedAnswerCorrect == o.reviewedAnswerCorrect &&
           wrongLoopActive == o.wrongLoopActive && attemptCount == o.attemptCount &&
           showWordImage == o.showWordImage && showErrorCompare == o.showErrorCompare &&
           showOriginalOnJump == o.showOriginalOnJump && showOriginal == o.showOriginal &&
           showTranslation == o.showTranslation && showPhonetic == o.showPhonetic &&
           showSyllables == o.showSyllables && showInputBox == o.showInputBox &&
           longSentenceEnabled == o.longSentenceEnabled &&
           showExampleSentence == o.showExampleSentence;
}

DictationListSurfaceSnapshot captureListSurfaceState(const DictationState& state,
                                                     const DictationPageDisplaySettings& display,
                                                     bool showExampleSentence) {
    DictationListSurfaceSnapshot s;
    // Holding a share of the list makes a later in-place edit detach into new storage, which is
    // how the second snapshot comes to differ.
    s.wordList = state.wordList();
    s.wordCount = s.wordList.size();
    s.currentIndex = state.currentIndex;
    const DictationInputState& input = *state.inputState;
    s.activeListIndex = input.activeListIndex;
    const DictationModeState& mode = *state.modeState;
    s.listWindowStart = mode.listWindowStart;
    s.listWindowCount = mode.listWindowCount;
    s.listEditIndex = mode.listEditIndex;
    s.listPreviewIndex = mode.listPreviewIndex;
    s.listenOnlyActive = mode.listenOnlyActive;
    s.answerFocused = input.answerFocusNode && input.answerFocusNode->hasFocus();
    // Both words are looked up in the snapshot's own share, so the pointers stay valid as long as
    // the snapshot does.
    s.currentWord = wordAt(s.wordList, state.currentIndex);
    s.activeWord = wordAt(s.wordList, input.activeListIndex);
    const DictationReviewState& review = state.reviewState;
    s.reviewActive = review.reviewActive;
    s.reviewedAnswerCorrect = review.reviewedAnswerCorrect;
    s.wrongLoopActive = review.wrongLoopActive;
    s.attemptCount = review.attemptCount;
    s.showWordImage = review.showWordImage;
    s.showErrorCompare = display.showErrorCompare;
    s.showOriginalOnJump = display.showOriginalOnJump;
    s.showOriginal = display.showOriginal;
    s.showTranslation = display.showTranslation;
    s.showPhonetic = display.showPhonetic;
    s.showSyllables = display.showSyllables;
    s.showInputBox = display.showInputBox;
    s.longSentenceEnabled = display.longSentenceEnabled;
    s.showExampleSentence = showExampleSentence;
    return s;
}

DictationListSurfaceSnapshot captureListSurfaceState(const DictationSessionController& session) {
    // Settings of another type fall back to default display values, with the example sentence
    // shown.
    const auto* settings =
        dynamic_cast<const DictationPageSettingsController*>(&session.settings());
    static const DictationPageDisplaySettings defaults;
    return captureListSurfaceState(session.state(), settings ? settings->display : defaults,
                                   settings ? settings->showExampleSentence() : true);
}

bool dictationPageUsesListSurfaceFastPath(const DictationState& state) {
    return state.modeState->isListMode() && !state.modeState->listenOnlyActive && !state.isLoading;
}

bool dictationPageMutationRequiresGlobalBuild(bool studyPanelAfter, bool studyPanelBefore,
                                              const DictationState& state, bool fastPathBefore) {
    // Switching listen-only on, for instance, ends the fast path, so the page rebuilds although
    // the path held before.
    return !(fastPathBefore && dictationPageUsesListSurfaceFastPath(state) &&
             studyPanelAfter == studyPanelBefore);
}

DictationPageUpdateRunner::DictationPageUpdateRunner(Reads reads) : m_reads(std::move(reads)) {}

void DictationPageUpdateRunner::run(const std::function<void()>& change) {
    // On an unmounted page the change itself is skipped too. Without a mounted reader the page
    // counts as mounted.
    if (m_reads.mounted && !m_reads.mounted()) {
        return;
    }
    DictationState* state = m_reads.state();
    const bool fastPathBefore = state && dictationPageUsesListSurfaceFastPath(*state);
    const bool studyPanelBefore = m_reads.showStudyPanel();
    const DictationListSurfaceSnapshot before = m_reads.snapshot();
    change();
    // The change may have replaced or dropped the state, so the earlier pointer must not be
    // reused.
    state = m_reads.state();
    if (!state) {
        return;
    }
    if (dictationPageMutationRequiresGlobalBuild(m_reads.showStudyPanel(), studyPanelBefore, *state,
                                                 fastPathBefore)) {
        // Both counters move before the callback, so it can read the new values. With an equal
        // snapshot, page revision 4 becomes 5 while the list build revision stays.
        ++m_pageRevision;
        if (!(m_reads.snapshot() == before)) {
            ++m_listSurfaceBuildRevision;
        }
        if (m_reads.pageRebuilt) {
            m_reads.pageRebuilt();
        }
        return;
    }
    if (!(m_reads.snapshot() == before)) {
        state->bumpListSurfaceRevision();
    }
}

}  // namespace corvanta
