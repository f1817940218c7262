#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "dictation_page_configuration.h"
#include "dictation_session_dependencies.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

namespace corvanta {

class AppFrameScheduler;
class AppProcessingController;

// What a session takes from its surroundings; tests hand fakes for each.
struct DictationSessionEnvironment {
    std::shared_ptr<DictationCollaboratorFactory> factory;
    // The overlay; the process-wide one when null. Its frame scheduler is the default frames.
    AppProcessingController* processing = nullptr;
    std::shared_ptr<AppFrameScheduler> frames;
    TimerFactory timers;
    // Milliseconds on a monotonic clock, for the exit overlay's minimum.
    std::function<qint64()> monotonicMs;
    // The time of day of the practice records; the system clock when unset.
    Clock clock;
    // Where a failed close is reported; AppInfoMessage::showWarn by default.
    std::function<void(const QString&)> showWarning;
    // The page's completion dialog; none shows nothing.
    std::shared_ptr<DictationCompletionDialogApi> completionDialog;
};

// The owner of one dictation session: builds the state and the collaborators, runs the first
// load, follows the page's life and ends the session in stages behind a blocking overlay.
class DictationSessionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(DictationState* state READ statePointer CONSTANT)

public:
    using UpdateRunner = std::function<void(std::function<void()>)>;

    static constexpr int kAudioInitWaitMs = 300;
    static constexpr int kExitLeaveFrameWaitMs = 16;

    DictationSessionController(std::function<bool()> pageMounted,
                               DictationPageConfiguration configuration, UpdateRunner update,
                               DictationSessionEnvironment environment = {},
                               QObject* parent = nullptr);
    ~DictationSessionController() override;

    DictationState& state() const { return *m_state; }
    // A change of the state that the page is rebuilt after.
    void applyPageChange(std::function<void()> change) { m_update(std::move(change)); }
    DictationState* statePointer() const { return m_state.get(); }
    const DictationPageConfiguration& configuration() const { return m_configuration; }

    void initialize();
    void startInitialLoad();
    void updatePage(const DictationPageConfiguration& oldConfiguration,
                    const DictationPageConfiguration& newConfiguration);
    void handleAppLifecycleState(DictationLifecycleState lifecycleState);
    void didPushNext();
    void didPopNext();
    // At once unless another route covers the page; then when it is on top again. Every
    // caller while covered waits for the same activation.
    QCoro::Task<> waitForProcessingScopeActivation();
    bool claimSettingsPanelRoute();
    void releaseSettingsPanelRoute() { m_settingsPanelRouteClaimed = false; }
    bool takeSectionModeSettingsRequest();
    bool takeVocabularyRangeSettingsRequest();
    // All callers share one exit.
    QCoro::Task<> exit();
    QCoro::Task<> close(DictationCloseProgress onProgress = {});
    void dispose();

    bool mounted() const;
    bool isInitialized() const { return m_initialized; }
    bool isDisposed() const { return m_disposed; }
    bool isExiting() const { return m_exiting; }
    bool pageProcessingCancelled() const { return m_pageProcessingCancelled; }
    bool settingsPanelRouteClaimed() const { return m_settingsPanelRouteClaimed; }

    // Qt's application states in the session's terms: a minimised or hidden window pauses, a
    // window that lost focus is inactive; the page reports quitting as detached itself.
    static DictationLifecycleState lifecycleStateFor(Qt::ApplicationState state);
    static QString exitProgressMessageKey(DictationSessionCloseStage stage);
    static double exitProgress(DictationSessionCloseStage stage);

    DictationPageSettingsControllerApi& settings() const { return m_dependencies->settings(); }
    // For views whose bindings can run while the page is made or torn down.
    DictationPageSettingsControllerApi* settingsIfPresent() const {
        return m_dependencies ? m_dependencies->settingsIfPresent() : nullptr;
    }
    DictationSectionControllerApi& sections() const { return m_dependencies->sections(); }
    DictationPlaybackControllerApi& playback() const { return m_dependencies->playback(); }
    DictationCollaborator& backgroundMusic() const { return m_dependencies->backgroundMusic(); }
    // The word-audio source resolver (DictationAudioSourceResolver).
    DictationCollaborator& audioSources() const { return m_dependencies->audioSources(); }
    DictationReferenceWaveformApi& referenceWaveform() const {
        return m_dependencies->referenceWaveform();
    }
    DictationKeyboardController& keyboard() const { return m_dependencies->keyboard(); }
    DictationListControllerApi& list() const { return m_dependencies->list(); }
    DictationVoiceInputPresenterApi& voiceInput() const { return m_dependencies->voiceInput(); }
    DictationStudyControllerApi& study() const { return m_dependencies->study(); }
    DictationPendingWork& examples() const { return m_dependencies->examples(); }
    DictationCollaborator& wordErrorReport() const { return m_dependencies->wordErrorReport(); }
    DictationPracticeDurationApi& practiceDuration() const {
        return m_dependencies->practiceDuration();
    }
    PracticeInputApi& input() const { return m_dependencies->practiceInput(); }
    PracticeListModeApi& listMode() const { return m_dependencies->practiceListMode(); }
    PracticeReviewApi& review() const { return m_dependencies->practiceReview(); }
    PracticeNavigationApi& navigation() const { return m_dependencies->practiceNavigation(); }
    PracticeModeApi& mode() const { return m_dependencies->practiceMode(); }
    PracticeSaveApi& save() const { return m_dependencies->practiceSave(); }
    DictationSessionDependencies& dependencies() const { return *m_dependencies; }

    bool isFocusMode() const { return m_state->modeState->isFocusMode(); }
    bool usesTokenizedInput() const;
    bool showDockedInput() const;

Q_SIGNALS:
    // The first load has ended (settings, then chapter data), or stopped because the page left.
    void initialLoadFinished();

private:
    struct Activation;

    QCoro::Task<> runInitialLoad();
    QCoro::Task<bool> handleExit();
    QCoro::Task<> leave();
    QCoro::Task<bool> closeAndDispose(DictationCloseProgress onProgress);
    void onAnswerChanged();
    void cancelPageProcessing();
    qint64 nowMs() const;

    std::function<bool()> m_pageMounted;
    DictationPageConfiguration m_configuration;
    UpdateRunner m_update;
    DictationSessionEnvironment m_environment;
    std::shared_ptr<DictationState> m_state;
    std::unique_ptr<DictationSessionDependencies> m_dependencies;
    bool m_initialized = false;
    bool m_initialLoadScheduled = false;
    bool m_audioControlsInitializing = false;
    std::optional<QString> m_consumedVocabularyRangeKey;
    bool m_disposed = false;
    std::optional<SharedTask<bool>> m_closeFuture;
    bool m_settingsPanelRouteClaimed = false;
    bool m_pageProcessingCancelled = false;
    std::shared_ptr<Activation> m_processingScopeActivation;
    bool m_exiting = false;
    std::optional<SharedTask<bool>> m_exitFuture;
    // The session is closed but the route is still shown: the next exit only leaves.
    bool m_leavePending = false;
};

}  // namespace corvanta
