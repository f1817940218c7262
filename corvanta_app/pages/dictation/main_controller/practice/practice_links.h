#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/utils/timers.h"

namespace corvanta {

class DictationState;
class PracticeSaveController;
struct PracticePersistenceSnapshot;

// What the practice controllers share: the session's state and update runner, the clocks, and
// getters for the collaborators. The controllers refer to one another in a cycle, so a getter
// answers the instance the composition root made later (the root sets every getter; one a unit
// test leaves unset answers the interface's empty form).
struct PracticeLinks {
    std::function<bool()> mounted;
    DictationState* state = nullptr;
    std::function<void(std::function<void()>)> updateRunner;
    Clock clock;
    MonotonicClock monotonic;
    TimerFactory timers;

    std::function<QCoro::Task<>(qint64 originalIndex, bool completed)> commitPosition;
    std::function<QCoro::Task<>(PracticePersistenceSnapshot)> commitWordAttempt;

    std::function<DictationPageSettingsControllerApi*()> settingsGetter;
    std::function<DictationPlaybackControllerApi*()> playbackGetter;
    std::function<DictationSectionControllerApi*()> sectionsGetter;
    std::function<DictationListControllerApi*()> listGetter;
    std::function<DictationVoiceControllerApi*()> voiceGetter;
    std::function<PracticeInputApi*()> inputGetter;
    std::function<PracticeReviewApi*()> reviewGetter;
    std::function<PracticeListModeApi*()> listModeGetter;
    std::function<PracticeNavigationApi*()> navigationGetter;
    std::function<PracticeSaveController*()> saveGetter;
    std::function<DictationReferenceWaveformApi*()> referenceWaveformGetter;
    std::function<DictationCompletionDialogApi*()> completionDialogGetter;
    std::function<DictationWrongWordsApi*()> wrongWordsGetter;

    // The persistence's completion boundary.
    std::function<QCoro::Task<>()> waitForSectionCompletionSave;
    std::function<void()> resetSectionCompletionBoundary;
    std::function<void()> flushLearningPlanInBackground;
    // Ends when the current frame has been drawn.
    std::function<QCoro::Task<>()> endOfFrame;
    // Whether the page is still the one shown (not covered by another route).
    std::function<bool()> pageShown;
    // Message texts on screen; AppInfoMessage when unset.
    std::function<void(const QString&)> showWarning;
    std::function<void(const QString&)> showInfo;

    bool isMounted() const { return !mounted || mounted(); }
    void update(const std::function<void()>& change) const;
    void commitPositionDetached(qint64 originalIndex, bool completed = false) const;
    void commitWordAttemptDetached(const PracticePersistenceSnapshot& snapshot) const;

    DictationPageSettingsControllerApi& settings() const;
    DictationPlaybackControllerApi& playback() const;
    DictationSectionControllerApi& sections() const;
    DictationListControllerApi& list() const;
    DictationVoiceControllerApi& voice() const;
    PracticeInputApi& input() const;
    PracticeReviewApi& review() const;
    PracticeListModeApi& listMode() const;
    PracticeNavigationApi& navigation() const;
    DictationReferenceWaveformApi& referenceWaveform() const;
    DictationCompletionDialogApi& completionDialog() const;
    DictationWrongWordsApi& wrongWords() const;
    bool isPageShown() const { return !pageShown || pageShown(); }
    void warn(const QString& message) const;
    void inform(const QString& message) const;
    // The save controller is always built with the others; null only in a broken wiring.
    PracticeSaveController* save() const { return saveGetter ? saveGetter() : nullptr; }
};

// The answer check of the practice loop: trimmed and lower-cased, nothing else normalised.
bool practiceAnswerMatches(const QString& answer, const QString& word);

}  // namespace corvanta
