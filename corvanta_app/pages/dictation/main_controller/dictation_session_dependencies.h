#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "dictation_keyboard_controller.h"
#include "dictation_page_configuration.h"
#include "models/vocabulary_language.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/utils/json.h"
#include "services/utils/lifetime_token.h"
#include "services/utils/timers.h"

namespace corvanta {

class AppProcessingController;
class BackendApi;
class PersonalVocabularyApi;
class DictationSessionDependencies;
class DictationState;
class DictationWrongWordsController;

// The study panel's shared page data. The user and its update callback are read from the page
// configuration at each call, so a new configuration reaches the study tabs; the processing
// owner is read once, when it is built.
struct DictationStudyPageData {
    std::function<std::optional<LoginUser>()> currentUser;
    std::function<std::function<void(const LoginUser&)>()> currentOnUserUpdated;
    const void* processingOwner = nullptr;
};

// The shared callbacks of one session. Each reads its source when called, not when made, so a
// changed setting or configuration needs no rebuild of the collaborators.
struct DictationSessionCallbacks {
    std::function<bool()> mounted;
    std::function<void(std::function<void()>)> update;
    std::function<void(std::function<void()>)> guardedUpdate;
    std::function<const DictationPageConfiguration&()> configuration;
    std::function<std::optional<LoginUser>()> currentUser;
    std::function<void(const LoginUser&)> userUpdate;
    std::function<QString()> accountId;
    std::function<QString()> sectionKey;
    std::function<QString()> sectionId;
    std::function<int()> loadGeneration;
    std::function<bool()> article;
    std::function<QString()> accent;
    std::function<std::optional<QString>(const WordData&)> originalAudioSource;
    std::function<std::optional<VocabularySpeaker>()> sectionSpeaker;
    std::function<void(const WordData&, const QString&)> audioSourceWriteBack;
    std::function<void(const WordData&, const QString&, const QString&)> translationAudioWriteBack;
    // Reports the audio sources generated for a shared section to the backend.
    std::function<QCoro::Task<Json>(Json)> audioSourceUpload;
    std::function<bool()> translationReadOut;
    std::function<void()> cancelMainPlayback;
    // A section load: the preload, the translation read-out and every player stop.
    std::function<void()> resetPlaybackForSectionChange;
    // Forgets the sources the resolver found: a new section or reset settings resolve afresh.
    std::function<void()> clearAudioSources;
    std::function<void()> referenceAudioRefresh;
    std::function<void()> studyPanelChanged;
};

// What the page tells the session of its layout, read when a panel is opened: the page width
// and the study panel beside the practice. Unset, the page counts as wide without a panel.
struct DictationPageLayoutGetters {
    std::function<double()> pageWidth;
    std::function<bool()> studyPanelShown;
    std::function<double()> studyPanelWidth;
};

// What the practice surfaces ask of the page around them: its settings panel on a tab (2 is the
// display tab) and the default picture's tap. The page's scope sets them on its session; a
// session without a page (a test's) has none.
struct DictationPageActions {
    std::function<void(int tab)> openSettingsTab;
    std::function<void()> defaultImageTap;
};

// Builds the session's collaborators. Each method is one step of the composition root's order
// and builds the collaborator of its library; the dictionary and example steps are built by the
// study aids' factory, which the dictation page hands its session, and answer no study aids for
// a session built by another factory (a test's). The root is complete up to the step's own field
// when a method runs.
class DictationCollaboratorFactory {
public:
    using Root = DictationSessionDependencies;
    using Plain = std::unique_ptr<DictationCollaborator>;
    virtual ~DictationCollaboratorFactory() = default;

    virtual std::unique_ptr<BackendApi> backendApi(Root&);
    // The speech client the word audio sources, the missing-audio batch and the translation
    // read-out generate with; null leaves words without audio silent.
    virtual std::unique_ptr<PersonalVocabularyApi> speech(Root&);
    virtual Plain audioSources(Root&);
    virtual Plain missingAudioPreparer(Root&);
    virtual std::unique_ptr<DictationPageSettingsControllerApi> settings(Root&);
    virtual std::unique_ptr<DictationPracticeDurationApi> practiceDuration(Root&);
    virtual std::unique_ptr<DictationPracticePersistenceApi> practicePersistence(Root&);
    virtual std::unique_ptr<DictationListControllerApi> list(Root&);
    virtual std::unique_ptr<DictationVoiceControllerApi> voice(Root&);
    virtual std::unique_ptr<DictationReferenceWaveformApi> referenceWaveform(Root&);
    // The listen-only media session, before the section processing that reports to it.
    virtual std::unique_ptr<PortableListeningAudioService> portableListening(Root&);
    virtual Plain sectionProcessing(Root&);
    virtual Plain translationAudioPlayback(Root&);
    virtual std::unique_ptr<DictationPlaybackControllerApi> playback(Root&);
    virtual Plain backgroundMusic(Root&);
    virtual Plain wordErrorReport(Root&);
    virtual std::unique_ptr<DictationKeyboardController> keyboard(Root&);
    virtual std::unique_ptr<DictationSectionControllerApi> sections(Root&);
    virtual std::unique_ptr<PracticeListModeApi> practiceListMode(Root&);
    virtual std::unique_ptr<PracticeReviewApi> practiceReview(Root&);
    virtual std::unique_ptr<PracticeInputApi> practiceInput(Root&);
    virtual std::unique_ptr<PracticeModeApi> practiceMode(Root&);
    virtual std::unique_ptr<PracticeNavigationApi> practiceNavigation(Root&);
    virtual std::unique_ptr<PracticeSaveApi> practiceSave(Root&);
    virtual std::unique_ptr<DictationPendingWork> dictionary(Root&, const DictationStudyPageData&);
    virtual std::unique_ptr<DictationPendingWork> examples(Root&, const DictationStudyPageData&);
    virtual Plain notes(Root&, const DictationStudyPageData&);
    // The study panel's wrong-words summary and the completion dialog's wrong-words export.
    virtual std::unique_ptr<DictationWrongWordsController> wrongWords(
        Root&, const DictationStudyPageData&);
    virtual std::unique_ptr<DictationStudyControllerApi> study(Root&);
    virtual std::unique_ptr<DictationVoiceInputPresenterApi> voiceInput(Root&);
};

// The composition root of one session: builds every collaborator once, in a fixed order, owns
// them, and disposes them in a fixed order. Objects are freed only after the persistence's
// dispose flush and the settings' queued writes have ended.
class DictationSessionDependencies {
public:
    struct Inputs {
        std::function<bool()> mounted;
        std::function<const DictationPageConfiguration&()> configuration;
        std::function<const void*()> processingOwner;
        std::function<bool()> pageCovered;
        std::shared_ptr<DictationState> state;
        std::function<void(std::function<void()>)> updateRunner;
        AppProcessingController* processing = nullptr;
        std::shared_ptr<DictationCollaboratorFactory> factory;
        // The practice loop's timers and clocks; the system ones when unset.
        TimerFactory timers;
        Clock clock;
        MonotonicClock monotonicMs;
        // The page's completion dialog, shown by the save controller.
        std::shared_ptr<DictationCompletionDialogApi> completionDialog;
    };

    static std::unique_ptr<DictationSessionDependencies> create(Inputs inputs);
    ~DictationSessionDependencies();

    DictationSessionDependencies(const DictationSessionDependencies&) = delete;
    DictationSessionDependencies& operator=(const DictationSessionDependencies&) = delete;

    bool mounted() const { return m_inputs.mounted && m_inputs.mounted(); }
    DictationState& state() const { return *m_inputs.state; }
    const DictationSessionCallbacks& callbacks() const { return m_callbacks; }
    bool pageCovered() const { return m_inputs.pageCovered && m_inputs.pageCovered(); }
    const void* processingOwner() const;
    const Inputs& inputs() const { return m_inputs; }

    BackendApi& backendApi() const { return *m_backendApi; }
    PersonalVocabularyApi* speech() const { return m_speech.get(); }
    // Once the root is disposed, each collaborator below is a stand-in that does nothing and
    // answers its neutral value: the page's bindings and queued calls still read the session
    // while the page goes.
    DictationCollaborator& audioSources() const { return built(m_audioSources); }
    DictationCollaborator& missingAudioPreparer() const { return built(m_missingAudioPreparer); }
    DictationPageSettingsControllerApi& settings() const { return built(m_settings); }
    // None before the session is initialised and once it is disposed.
    DictationPageSettingsControllerApi* settingsIfPresent() const { return m_settings.get(); }
    DictationPracticeDurationApi& practiceDuration() const { return built(m_practiceDuration); }
    DictationPracticePersistenceApi& practicePersistence() const {
        return built(m_practicePersistence);
    }
    DictationListControllerApi& list() const { return built(m_list); }
    DictationVoiceControllerApi& voice() const { return built(m_voice); }
    DictationReferenceWaveformApi& referenceWaveform() const { return built(m_referenceWaveform); }
    PortableListeningAudioService& portableListening() const { return built(m_portableListening); }
    DictationCollaborator& sectionProcessing() const { return built(m_sectionProcessing); }
    DictationCollaborator& translationAudioPlayback() const {
        return built(m_translationAudioPlayback);
    }
    DictationPlaybackControllerApi& playback() const { return built(m_playback); }
    DictationCollaborator& backgroundMusic() const { return built(m_backgroundMusic); }
    DictationCollaborator& wordErrorReport() const { return built(m_wordErrorReport); }
    DictationKeyboardController& keyboard() const { return built(m_keyboard); }
    DictationSectionControllerApi& sections() const { return built(m_sections); }
    PracticeListModeApi& practiceListMode() const { return built(m_practiceListMode); }
    PracticeReviewApi& practiceReview() const { return built(m_practiceReview); }
    PracticeInputApi& practiceInput() const { return built(m_practiceInput); }
    PracticeModeApi& practiceMode() const { return built(m_practiceMode); }
    PracticeNavigationApi& practiceNavigation() const { return built(m_practiceNavigation); }
    PracticeSaveApi& practiceSave() const { return built(m_practiceSave); }
    DictationPendingWork& dictionary() const { return built(m_dictionary); }
    DictationPendingWork& examples() const { return built(m_examples); }
    DictationCollaborator& notes() const { return built(m_notes); }
    DictationWrongWordsController* wrongWords() const { return m_wrongWords.get(); }
    DictationStudyControllerApi& study() const { return built(m_study); }
    DictationVoiceInputPresenterApi& voiceInput() const { return built(m_voiceInput); }
    const DictationStudyPageData& studyPageData() const { return m_studyPageData; }
    const DictationPageLayoutGetters& pageLayout() const { return m_pageLayout; }
    void setPageLayout(DictationPageLayoutGetters getters) { m_pageLayout = std::move(getters); }
    const DictationPageActions& pageActions() const { return m_pageActions; }
    void setPageActions(DictationPageActions actions) { m_pageActions = std::move(actions); }
    void openSettingsTab(int tab) const {
        if (m_pageActions.openSettingsTab) {
            m_pageActions.openSettingsTab(tab);
        }
    }
    void tapDefaultImage() const {
        if (m_pageActions.defaultImageTap) {
            m_pageActions.defaultImageTap();
        }
    }
    // A tokenized voice answer's show-words, built by the answer-input library above this one.
    void setTokenizedShowWordsBuilder(
        std::function<QList<Json>(const QString& text, const WordData& word)> builder);

    // Covering route: the study aids, playback and reference waveform drop their pending work,
    // and every processing task of the page's owner is cancelled.
    void cancelPageProcessing();
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // True while the root lives and is not disposed; for work that may outlive it.
    std::weak_ptr<bool> aliveToken() const { return m_alive; }

    // The section speaker rule, for one state.
    static std::optional<VocabularySpeaker> sectionSpeakerFor(const DictationState& state);

private:
    explicit DictationSessionDependencies(Inputs inputs);
    void initialize();
    void makeCallbacks();

    template <typename T>
    static void setOnce(std::unique_ptr<T>& field, std::unique_ptr<T> value);

    struct Owned;
    // The stand-ins of a disposed root, one of each collaborator type.
    using Closed = std::tuple<DictationCollaborator, DictationPendingWork,
                              DictationPageSettingsControllerApi, DictationPracticeDurationApi,
                              DictationPracticePersistenceApi, DictationListControllerApi,
                              DictationVoiceControllerApi, DictationReferenceWaveformApi,
                              PortableListeningAudioService, DictationPlaybackControllerApi,
                              DictationKeyboardController, DictationSectionControllerApi,
                              PracticeListModeApi, PracticeReviewApi, PracticeInputApi,
                              PracticeModeApi, PracticeNavigationApi, PracticeSaveApi,
                              DictationStudyControllerApi, DictationVoiceInputPresenterApi>;
    // The collaborator, or its stand-in once the root is disposed. A read before the
    // collaborator is built is a fault of the build order, not a state of the session.
    template <typename T>
    T& built(const std::unique_ptr<T>& field) const {
        if (field) {
            return *field;
        }
        if (m_closed) {
            return std::get<T>(*m_closed);
        }
        throw std::logic_error("a session collaborator was read before it was built");
    }

    Inputs m_inputs;
    DictationSessionCallbacks m_callbacks;
    DictationStudyPageData m_studyPageData;
    QMetaObject::Connection m_autoAdvanceSubscription;
    std::unique_ptr<QObject> m_subscriptionContext;
    // False once the root is disposed or gone; queued auto-advance calls check it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_disposed = false;
    std::unique_ptr<Closed> m_closed;
    // Collaborators kept for the dispose flush may call the shared callbacks after the root.
    LifetimeToken m_lifetime;

    std::unique_ptr<BackendApi> m_backendApi;
    std::unique_ptr<PersonalVocabularyApi> m_speech;
    std::unique_ptr<DictationCollaborator> m_missingAudioPreparer;
    std::unique_ptr<DictationPageSettingsControllerApi> m_settings;
    std::unique_ptr<DictationCollaborator> m_audioSources;
    std::unique_ptr<DictationCollaborator> m_translationAudioPlayback;
    std::unique_ptr<DictationPlaybackControllerApi> m_playback;
    std::unique_ptr<DictationCollaborator> m_backgroundMusic;
    std::unique_ptr<PracticeListModeApi> m_practiceListMode;
    std::unique_ptr<PracticeReviewApi> m_practiceReview;
    std::unique_ptr<PracticeInputApi> m_practiceInput;
    std::unique_ptr<PracticeModeApi> m_practiceMode;
    std::unique_ptr<PracticeNavigationApi> m_practiceNavigation;
    std::unique_ptr<PracticeSaveApi> m_practiceSave;
    std::unique_ptr<DictationSectionControllerApi> m_sections;
    std::unique_ptr<PortableListeningAudioService> m_portableListening;
    std::unique_ptr<DictationCollaborator> m_sectionProcessing;
    std::unique_ptr<DictationStudyControllerApi> m_study;
    std::unique_ptr<DictationVoiceControllerApi> m_voice;
    std::unique_ptr<DictationReferenceWaveformApi> m_referenceWaveform;
    std::unique_ptr<DictationVoiceInputPresenterApi> m_voiceInput;
    DictationPageLayoutGetters m_pageLayout;
    DictationPageActions m_pageActions;
    std::unique_ptr<DictationListControllerApi> m_list;
    std::unique_ptr<DictationKeyboardController> m_keyboard;
    std::unique_ptr<DictationPracticeDurationApi> m_practiceDuration;
    std::unique_ptr<DictationPracticePersistenceApi> m_practicePersistence;
    std::unique_ptr<DictationCollaborator> m_wordErrorReport;
    std::unique_ptr<DictationPendingWork> m_dictionary;
    std::unique_ptr<DictationPendingWork> m_examples;
    std::unique_ptr<DictationCollaborator> m_notes;
    std::unique_ptr<DictationWrongWordsController> m_wrongWords;
};

}  // namespace corvanta
