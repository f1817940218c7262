/*
 * Builds the objects of one dictation session, links them to each other and takes them apart
 * again. The factory methods make the collaborators from the root's inputs, state and callbacks.
 * The root calls them in a fixed order, so a method may take a direct pointer to something built
 * earlier, while later objects are reached through lambdas that look them up when called. The
 * shared DictationState carries data between the parts, and page changes go through the update
 * runner. On dispose the root starts the last saves, shuts the parts down and hands them to a
 * detached coroutine, which frees them once those saves have ended.
 */
#include "dictation_session_dependencies.h"

#include "pages/dictation/voice/dictation_reference_waveform_controller.h"
#include "pages/dictation/voice/dictation_voice_controller.h"
#include "pages/dictation/voice/dictation_voice_waveform_controller.h"
#include "services/utils/detached_task.h"
#include "widgets/app_info_message.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <stdexcept>
#include <vector>

#include "audio_player.h"
#include "dictation_practice_duration_controller.h"
#include "dictation_practice_persistence.h"
#include "dictation_section_processing.h"
#include "ffmpeg_runner.h"
#include "models/vocabulary_language.h"
#include "pages/dictation/focus/long_sentence_rule.h"
#include "pages/dictation/list/dictation_list_controller.h"
#include "pages/dictation/main_controller/practice/practice_review_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/playback/dictation_audio_source_resolver.h"
#include "pages/dictation/playback/dictation_background_music_controller.h"
#include "pages/dictation/playback/dictation_missing_audio_preparer.h"
#include "pages/dictation/playback/dictation_playback_controller.h"
#include "pages/dictation/playback/dictation_playback_part.h"
#include "pages/dictation/playback/dictation_translation_audio_playback.h"
#include "pages/dictation/playback/preload_manager.h"
#include "pages/dictation/section_controller/dictation_section_controller.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/study/dictation_notes_view.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/word_error_report/dictation_word_error_report_controller.h"
#include "pages/dictation/wrong_words_summary/dictation_wrong_words_controller.h"
#include "practice/practice_input_controller.h"
#include "practice/practice_list_mode_controller.h"
#include "practice/practice_mode_controller.h"
#include "practice/practice_navigation_controller.h"
#include "practice/practice_review_controller.h"
#include "practice/practice_save_controller.h"
#include "services/audio/dictation_audio_preloader.h"
#include "services/audio/reliable_audio_service.h"
#include "services/auth/practice_data_sync_interface.h"
#include "services/backend/app_config.h"
#include "services/backend/backend_api.h"
#include "services/backend/corpus_api.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/portable_listening/portable_listening_artwork.h"
#include "services/portable_listening/portable_listening_audio_facade.h"
#include "services/portable_listening/mpris_portable_listening_handler.h"
#include "pages/dictation/playback/web_audio_unlock_service.h"
#include "services/utils/detached_task.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"
#include "widgets/app_processing_frame_scheduler.h"

namespace corvanta {

namespace {
// An offscreen window may draw nothing: the end-of-frame wait gives up after this.
constexpr int kFrameWaitBoundMs = 16;

// Empty without a processing controller: nothing then waits for a frame.
std::function<QCoro::Task<>()> endOfFrameWait(const DictationSessionDependencies::Inputs& inputs,
                                              const TimerFactory& timers) {
    if (AppProcessingController* processing = inputs.processing) {
        // The scheduler and the timer factory are captured by value, so a wait started later does
        // not go back to the inputs. The root's constructor fills in the shared processing
        // controller when none is given, so the empty result below needs both to be missing.
        return [frames = processing->frameScheduler(), timers] {
            return waitForNextFrame(frames, timers, kFrameWaitBoundMs);
        };
    }
    return {};
}

// The practice controllers' shared links; each getter reads the root when called, so a
// controller reaches the ones built after it.
PracticeLinks practiceLinks(DictationSessionDependencies& root) {
    // Runs once for each of the six practice controllers, so they work from separate copies of the
    // same links. The root must already have its callbacks, its state and the practice
    // persistence, because those are read here at once and not through a getter.
    const DictationSessionCallbacks& callbacks = root.callbacks();
    PracticeLinks links;
    links.mounted = callbacks.mounted;
    links.state = &root.state();
    links.updateRunner = callbacks.update;
    const DictationSessionDependencies::Inputs& inputs = root.inputs();
    // A clock, counter or timer factory from the inputs replaces the system one, which lets a
    // caller control time for the whole group. The timers have to be settled before endOfFrameWait
    // below, which takes them from the links.
    links.clock = inputs.clock ? inputs.clock : systemClock();
    links.monotonic = inputs.monotonicMs ? inputs.monotonicMs : systemMonotonicClock();
    links.timers = inputs.timers ? inputs.timers : qtTimerFactory();
    // Only the concrete persistence can be linked; with another implementation this step is
    // skipped. At this point the links hold mounted, the state, the update runner and the time
    // sources, while the getters further down are still unset. The call is repeated each time a
    // practice controller is built.
    auto* persistence = dynamic_cast<DictationPracticePersistence*>(&root.practicePersistence());
    if (persistence) {
        persistence->linkPractice(links);
    }
    // Goes through the interface at the time of the call, so it works with persistence
    // implementations that the cast above turns away.
    links.flushLearningPlanInBackground = [&root] {
        root.practicePersistence().flushLearningPlanInBackground();
    };
    links.pageShown = [&root] { return !root.pageCovered(); };
    links.endOfFrame = endOfFrameWait(inputs, links.timers);
    auto* r = &root;
    links.settingsGetter = [r] { return &r->settings(); };
    links.playbackGetter = [r] { return &r->playback(); };
    links.sectionsGetter = [r] { return &r->sections(); };
    links.listGetter = [r] { return &r->list(); };
    links.voiceGetter = [r] { return &r->voice(); };
    links.referenceWaveformGetter = [r] { return &r->referenceWaveform(); };
    links.inputGetter = [r] { return &r->practiceInput(); };
    links.reviewGetter = [r] { return &r->practiceReview(); };
    links.listModeGetter = [r] { return &r->practiceListMode(); };
    links.navigationGetter = [r] { return &r->practiceNavigation(); };
    // The practice controllers get the concrete save controller, so a factory that supplies
    // another PracticeSaveApi gives them null here. The save controller is the last of the six to
    // be built, so this getter is not for use while the others are being constructed.
    links.saveGetter = [r] { return dynamic_cast<PracticeSaveController*>(&r->practiceSave()); };
    links.completionDialogGetter = [r] { return r->inputs().completionDialog.get(); };
    links.wrongWordsGetter = [r]() -> DictationWrongWordsApi* { return r->wrongWords(); };
    return links;
}
}  // namespace

std::unique_ptr<BackendApi> DictationCollaboratorFactory::backendApi(Root&) {
    return std::make_unique<BackendApi>();
}
std::unique_ptr<PersonalVocabularyApi> DictationCollaboratorFactory::speech(Root& root) {
    // The account e-mail comes from the login storage, the client's default.
    PersonalVocabularyApiOptions options;
    // Handed on as given: no fallback factory is put in here when the inputs have none.
    options.timers = root.inputs().timers;
    return std::make_unique<PersonalVocabularyApi>(std::move(options));
}
DictationCollaboratorFactory::Plain DictationCollaboratorFactory::audioSources(Root& root) {
    // A resolution still running when the root goes (a reference waveform's, a preload's)
    // reads the state, which the root's remains keep, never the root itself.
    const std::weak_ptr<DictationState> weakState = root.inputs().state;
    DictationAudioSourceInputs sources;
    // Once the state is gone the five state lookups give neutral answers: generation 0, an empty
    // accent, not an article, no stored source and no speaker.
    sources.sectionGeneration = [weakState] {
        const auto state = weakState.lock();
        return state ? static_cast<quint64>(state->sectionState.loadGeneration) : quint64(0);
    };
    sources.accent = [weakState] {
        const auto state = weakState.lock();
        return state ? state->audioAccent : QString();
    };
    sources.keepSourceAccent = [weakState] {
        const auto state = weakState.lock();
        return state && state->modeState->isArticle;
    };
    sources.storedSource = [weakState](const WordData& word) -> std::optional<QString> {
        const auto state = weakState.lock();
        return state && state->currentTest ? state->currentTest->originalAudioSrcForWord(word)
                                           : std::nullopt;
    };
    // Worked out anew at each call by sectionSpeakerFor, which walks the section's words, so the
    // voice follows a change of section without any reset.
    sources.sectionVoice = [weakState]() -> std::optional<VocabularySpeaker> {
        const auto state = weakState.lock();
        return state ? Root::sectionSpeakerFor(*state) : std::nullopt;
    };
    sources.timers = root.inputs().timers;
    sources.speech = root.speech();
    // The flag turns false in dispose, before the root itself is freed. The resolver can therefore
    // tell a closed session from a live one even while the remains of the root keep it in memory.
    sources.alive = [token = root.aliveToken()] {
        const auto alive = token.lock();
        return alive && *alive;
    };
    // The wrapper lets the root hold the resolver as a plain collaborator. Other factory methods
    // get the resolver back with the matching DictationPlaybackPart::of.
    return std::make_unique<DictationPlaybackPart<DictationAudioSourceResolver>>(
        std::make_unique<DictationAudioSourceResolver>(std::move(sources)));
}
DictationCollaboratorFactory::Plain DictationCollaboratorFactory::missingAudioPreparer(
    Root& root) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    auto* r = &root;
    DictationMissingAudioInputs missing;
    missing.mounted = callbacks.mounted;
    missing.isArticle = callbacks.article;
    missing.sectionKey = callbacks.sectionKey;
    // The cast gives the preparer the section's load generation in the same type, and from the
    // same counter, as the resolver gets it.
    missing.sectionGeneration = [load = callbacks.loadGeneration] {
        return static_cast<quint64>(load());
    };
    missing.corpusId = callbacks.sectionId;
    // Asks the resolver at the time of the call, so that missing audio is made with the voice the
    // resolver would choose for that word. If there is no resolver, the answer is a speaker made
    // of three empty strings.
    missing.voiceForWord = [r](const WordData& word) {
        if (auto* resolver = DictationPlaybackPart<DictationAudioSourceResolver>::of(
                r->audioSources())) {
            return resolver->selectedSpeakerForWord(word);
        }
        return VocabularySpeaker(QString(), QString(), QString());
    };
    missing.speech = root.speech();
    // New audio is stored in two places: applySource writes it into the section through the
    // section controller, and reportUpdates sends it to the backend. Both go through root
    // callbacks that do nothing once the session is disposed.
    missing.applySource = callbacks.audioSourceWriteBack;
    missing.reportUpdates = [upload = callbacks.audioSourceUpload](Json updates) -> QCoro::Task<> {
        // The backend's JSON answer is dropped. The preparer waits for the upload to end and sees
        // a failure as an exception, if one is thrown.
        auto uploading = upload(std::move(updates));
        co_await std::move(uploading);
    };
    return std::make_unique<DictationPlaybackPart<DictationMissingAudioPreparer>>(
        std::make_unique<DictationMissingAudioPreparer>(std::move(missing)));
}
std::unique_ptr<DictationPageSettingsControllerApi> DictationCollaboratorFactory::settings(
    Root& root) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    DictationPageSettingsController::Collaborators collaborators;
    collaborators.accountId = callbacks.accountId;
    collaborators.wordPlayer = root.state().audioState->wordPlayer;
    collaborators.clearResolvedAudioSources = callbacks.clearAudioSources;
    collaborators.state = &root.state();
    collaborators.mounted = callbacks.mounted;
    collaborators.article = callbacks.article;
    // The guarded runner is used here, so a settings change that arrives after the page has been
    // unmounted is dropped.
    collaborators.updateRunner = callbacks.guardedUpdate;
    return std::make_unique<DictationPageSettingsController>(std::move(collaborators));
}
std::unique_ptr<DictationPracticeDurationApi> DictationCollaboratorFactory::practiceDuration(
    Root& root) {
    return std::make_unique<DictationPracticeDurationController>(root.callbacks().mounted,
                                                                 root.state());
}
std::unique_ptr<DictationPracticePersistenceApi>
DictationCollaboratorFactory::practicePersistence(Root& root) {
    // The persistence is given the practice duration, which must therefore be built first. On
    // dispose the duration controller is kept until the persistence's last flush has ended.
    return std::make_unique<DictationPracticePersistence>(root.practiceDuration(), root.state());
}
std::unique_ptr<DictationListControllerApi> DictationCollaboratorFactory::list(Root& root) {
    DictationListController::Inputs in;
    // Either sign, an unmounted page or a disposed state, is enough to turn late events away. The
    // voice controller, the reference waveform and the voice presenter use the same test.
    in.alive = [&root] { return root.mounted() && !root.state().isDisposed(); };
    in.applyPageChange = root.callbacks().update;
    in.reportUserInteraction = &PracticeDataSyncCoordinator::reportUserInteraction;
    // The voice controller is built after the list; both calls read it when made.
    in.startRecordingAfter = [&root](int delayMs) {
        root.voice().startRecordingAfter(root.state().audioState->popupRecorder.get(), delayMs);
    };
    // Closing the popup discards its recording as well as a start still waiting.
    in.stopAndResetRecording = [&root] {
        // The callback returns no task, so the stop runs detached and closing the popup does not
        // wait for it. qobject_cast gives null for a missing recorder or one of another class, and
        // then nothing happens.
        QObject* recorder = root.state().audioState->popupRecorder.get();
        if (auto* controller = qobject_cast<DictationVoiceWaveformController*>(recorder)) {
            startDetached(controller->stopAndReset());
        }
    };
    return std::make_unique<DictationListController>(root.state(), std::move(in));
}
// Voice answers: the voice controller over the two recording controllers of the audio state
// (the voice panel's and the desktop popup's), and the presenter that opens the panel.
std::unique_ptr<DictationVoiceControllerApi> DictationCollaboratorFactory::voice(Root& root) {
    DictationAudioState& audio = *root.state().audioState;
    const TimerFactory timers = root.inputs().timers ? root.inputs().timers : qtTimerFactory();
    // A recorder already present in the audio state is kept, so one placed there beforehand stays
    // in use. The list, the voice presenter and resetRecorders reach both objects through the
    // state and not through the voice controller.
    if (!audio.dockedRecorder) {
        audio.dockedRecorder = std::make_unique<DictationVoiceWaveformController>(timers);
    }
    if (!audio.popupRecorder) {
        audio.popupRecorder = std::make_unique<DictationVoiceWaveformController>(timers);
    }
    DictationVoiceController::Inputs in;
    in.state = &root.state();
    in.isActive = [&root] { return root.mounted() && !root.state().isDisposed(); };
    in.applyPageChange = root.callbacks().update;
    in.longSentenceEnabled = [&root] { return root.settings().longSentenceEnabled(); };
    // The list and the voice controller refer to each other: the list starts recordings through
    // voice, and voice hands the text for a row back to the list. Looking the other one up at the
    // call is what makes this circle possible.
    in.rememberListInput = [&root](int row, const QString& text) {
        root.list().rememberInput(row, text);
    };
    // The keyboard is built later; the call reads it when made.
    in.dismissKeyboard = [&root] { root.keyboard().dismissKeyboard(); };
    in.showError = [](const QString& message) { AppInfoMessage::showError(message); };
    // The panel plays and measures the word's audio from the resolver's sources.
    const QPointer<DictationAudioSourceResolver> sources(
        DictationPlaybackPart<DictationAudioSourceResolver>::of(root.audioSources()));
    in.candidatesForWord = [sources](const WordData& word) {
        return sources ? sources->candidatesForWord(word) : QStringList();
    };
    in.sourceForWord = [sources](const WordData& word) {
        return sources ? sources->sourceForWord(word) : QString();
    };
    in.resetRecorders = [&root]() -> QCoro::Task<> {
        DictationAudioState& state = *root.state().audioState;
        // The recorders are reset one after the other, and ignoringErrors keeps a failure in the
        // first from skipping the second. A slot with no recorder, or with one of another class,
        // is passed over.
        for (QObject* recorder : {state.dockedRecorder.get(), state.popupRecorder.get()}) {
            if (auto* controller = qobject_cast<DictationVoiceWaveformController*>(recorder)) {
                auto reset = ignoringErrors(controller->stopAndReset());
                co_await std::move(reset);
            }
        }
    };
    return std::make_unique<DictationVoiceController>(std::move(in));
}
// The reference waveform: the current word's audio through the resolver, the audio cache and
// the session's waveform extractor, shown in the voice panels.
std::unique_ptr<DictationReferenceWaveformApi> DictationCollaboratorFactory::referenceWaveform(
    Root& root) {
    auto* resolver = DictationPlaybackPart<DictationAudioSourceResolver>::of(root.audioSources());
    const QPointer<DictationAudioSourceResolver> sources(resolver);
    // Held by a shared pointer because std::function needs a copyable callable. After this method
    // returns, the extract callback below is what keeps the extractor alive.
    auto extractor = std::make_shared<RecordedWaveformExtractor>(ffmpegRunner());
    DictationReferenceWaveformController::Inputs in;
    in.state = &root.state();
    in.isActive = [&root] { return root.mounted() && !root.state().isDisposed(); };
    in.windowWidth = [&root] {
        const auto& layout = root.pageLayout();
        // The layout is read at each call, so a resized page is followed. While the page has set
        // no width callback, the width counts as 1280.
        return layout.pageWidth ? layout.pageWidth() : 1280.0;
    };
    in.showAudioWaveform = [&root] {
        // The display switch is found on the concrete settings controller; with another
        // implementation the waveform is shown. The switch is read at each call, so turning it off
        // needs no rebuilding of this controller.
        auto* settings = dynamic_cast<DictationPageSettingsController*>(&root.settings());
        return !settings || settings->display.showAudioWaveform;
    };
    in.ensureWordAudioSource = [sources](WordData word) -> QCoro::Task<std::optional<QString>> {
        // Tested when the coroutine starts. Without a resolver the answer is that there is no
        // source, not an error. The word is a by-value parameter, so it belongs to the coroutine
        // and does not depend on the caller's copy.
        if (!sources) {
            co_return std::nullopt;
        }
        auto ensuring = sources->ensureWordAudioSource(std::move(word), false);
        co_return co_await std::move(ensuring);
    };
    in.candidatesForWord = [sources](const WordData& word) {
        return sources ? sources->candidatesForWord(word) : QStringList();
    };
    in.sourceForWord = [sources](const WordData& word) {
        return sources ? sources->sourceForWord(word) : QString();
    };
    in.prepareLocalAudio = [](QString source) {
        return ReliableAudioService::shared().prepareLocalAudio(std::move(source));
    };
    in.extract = [extractor](QString file, double leading, double trailing,
                             RecordedWaveformExtractor::StillWanted stillWanted) {
        return extractor->extractDetailed(std::move(file), leading, trailing,
                                          std::move(stillWanted));
    };
    in.notifyUi = [&root] { root.state().audioState->bumpVoiceUiRevision(); };
    return std::make_unique<DictationReferenceWaveformController>(std::move(in));
}
DictationCollaboratorFactory::Plain DictationCollaboratorFactory::sectionProcessing(Root& root) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    const DictationSessionDependencies::Inputs& inputs = root.inputs();
    DictationSectionProcessing::Inputs processing;
    processing.state = &root.state();
    processing.mounted = callbacks.mounted;
    processing.updateRunner = callbacks.update;
    processing.cancelMainPlayback = callbacks.cancelMainPlayback;
    auto* r = &root;
    processing.referenceWaveform = [r] { return &r->referenceWaveform(); };
    // The owner and the covered flag can change while the page lives, so they are looked up at
    // each use; a value taken here could be out of date.
    processing.processingOwner = [r] { return r->processingOwner(); };
    processing.pageProcessingCancelled = [r] { return r->pageCovered(); };
    processing.processing = inputs.processing;
    processing.mediaSession = [r] { return &r->portableListening(); };
    // The preloader may be created as late as playback(), which runs after this method, so it is
    // looked up in the audio state at the call. While the slot is empty, or holds another class,
    // cancelling does nothing.
    processing.cancelAudioPreloader = [r] {
        if (auto* preloader = qobject_cast<DictationAudioPreloader*>(
                r->state().audioState->dictationAudioPreloader.get())) {
            preloader->cancel();
        }
    };
    processing.monotonic = inputs.monotonicMs ? inputs.monotonicMs : systemMonotonicClock();
    // Must be set before the next line, which passes this factory on to the end-of-frame wait so
    // that both run on the same source of time.
    processing.timers = inputs.timers ? inputs.timers : qtTimerFactory();
    processing.endOfFrame = endOfFrameWait(inputs, processing.timers);
    return std::make_unique<DictationSectionProcessing>(std::move(processing));
}
DictationCollaboratorFactory::Plain DictationCollaboratorFactory::translationAudioPlayback(
    Root& root) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    DictationTranslationAudioInputs translation;
    translation.mounted = callbacks.mounted;
    translation.sectionKey = callbacks.sectionKey;
    // New translation audio is written into the section by the section controller, which does not
    // exist yet at this point. The callback finds it later and drops the write if the session has
    // been disposed by then.
    translation.writeBack = callbacks.translationAudioWriteBack;
    translation.speech = root.speech();
    return std::make_unique<DictationPlaybackPart<DictationTranslationAudioPlayback>>(
        std::make_unique<DictationTranslationAudioPlayback>(std::move(translation)));
}
std::unique_ptr<DictationPlaybackControllerApi> DictationCollaboratorFactory::playback(
    Root& root) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    DictationState* state = &root.state();
    auto* r = &root;
    // The preloader is kept in the audio state, where the section processing can find and cancel
    // it, and is also handed to the preload manager below. One that is already there is reused.
    if (!state->audioState->dictationAudioPreloader) {
        state->audioState->dictationAudioPreloader = std::make_unique<DictationAudioPreloader>();
    }
    // The three parts must be built before playback, because their pointers are taken here. The
    // resolver and the translation part go to the controller as plain pointers, while the preload
    // callbacks below watch all three through QPointers and skip a part that has been deleted.
    auto* resolver = DictationPlaybackPart<DictationAudioSourceResolver>::of(root.audioSources());
    auto* translation =
        DictationPlaybackPart<DictationTranslationAudioPlayback>::of(root.translationAudioPlayback());
    auto* missing =
        DictationPlaybackPart<DictationMissingAudioPreparer>::of(root.missingAudioPreparer());
    const TimerFactory timers = root.inputs().timers ? root.inputs().timers : qtTimerFactory();

    PreloadManagerInputs preload;
    preload.mounted = callbacks.mounted;
    preload.words = [state] { return state->wordList(); };
    preload.currentIndex = [state] { return state->currentIndex; };
    preload.sectionKey = callbacks.sectionKey;
    // This is the preload counter, not the loadGeneration that the resolver and the missing-audio
    // preparer receive. They are separate fields, so a change of one does not by itself change the
    // other.
    preload.sectionGeneration = [state] {
        return static_cast<quint64>(state->sectionState.preloadGeneration);
    };
    preload.isFirstLoad = [state] { return state->isLoading; };
    preload.sectionPreloadStarted = [state] {
        return state->sectionState.practiceAudioPreloadStarted;
    };
    // The started flag lives in the section state and not in the manager, which reads and sets it
    // through this pair of callbacks. It therefore goes with the section's data.
    preload.setSectionPreloadStarted = [state](bool started) {
        state->sectionState.practiceAudioPreloadStarted = started;
    };
    preload.applyFirstLoadProgress = [state, update = callbacks.guardedUpdate](
                                         const QString& label, std::optional<double> progress) {
        // Label and progress change inside one update, so a redraw that follows sees both new
        // values together. The values are captured by copy because the references passed in may
        // not outlast the call.
        update([state, label, progress] {
            state->sectionState.loadingLabel = label;
            state->sectionState.loadingProgress = progress;
        });
    };
    // After the first load (next section, restart, accent change) the preparation shows in
    // the section's processing overlay; during it, on the loading page.
    auto* processing = dynamic_cast<DictationSectionProcessing*>(&root.sectionProcessing());
    // With another section processing implementation no overlay is set. The overlay is given plain
    // pointers to the processing part and the state, and the alive test next to them tells it when
    // the session has closed.
    if (processing) {
        preload.overlay = std::make_shared<DictationSectionPreloadOverlay>(
            processing, state, [token = root.aliveToken()] {
                const auto alive = token.lock();
                return alive && *alive;
            });
    }
    const QPointer<DictationMissingAudioPreparer> preparer(missing);
    preload.prepareMissingAudio = [preparer](QList<WordData> words) -> QCoro::Task<> {
        if (preparer) {
            auto preparing = preparer->prepare(std::move(words));
            co_await std::move(preparing);
        }
    };
    const QPointer<DictationTranslationAudioPlayback> translationPointer(translation);
    preload.prepareTranslationAudio =
        [translationPointer, state, readOut = callbacks.translationReadOut](
            QList<WordData> words, int startIndex,
            std::function<void(int, int)> onProgress) -> std::optional<QCoro::Task<>> {
        // Returning no task tells the manager that there is nothing to wait for. That happens when
        // the translation part is gone or reading translations aloud is switched off; the switch
        // is read at each call, so a change applies to the next preparation.
        if (!translationPointer || !readOut()) {
            return std::nullopt;
        }
        return translationPointer->prepareWholeSectionForPlayback(
            state->currentDictationSectionKey(), std::move(onProgress),
            translationPreparationOrder(words, startIndex));
    };
    // Ties preloading to the voice panels: this callback makes the reference waveform look up the
    // current word's audio again.
    preload.practiceAudioStarted = callbacks.referenceAudioRefresh;
    const QPointer<DictationAudioSourceResolver> resolverPointer(resolver);
    preload.ensureWordAudioSource =
        [resolverPointer](WordData word) -> QCoro::Task<std::optional<QString>> {
        if (!resolverPointer) {
            co_return std::nullopt;
        }
        auto resolving = resolverPointer->ensureWordAudioSource(std::move(word), false);
        co_return co_await std::move(resolving);
    };
    preload.clearResolvedSources = [resolverPointer] {
        if (resolverPointer) {
            resolverPointer->clear();
        }
    };
    preload.preloader = qobject_cast<DictationAudioPreloader*>(
        state->audioState->dictationAudioPreloader.get());
    preload.timers = timers;
    // Created before the controller because the controller's inputs need the pointer. Nothing owns
    // it until setParent below gives it to the controller, whose destruction then deletes it, so
    // it must not be put in a smart pointer as well.
    auto* manager = new PreloadManager(std::move(preload));

    DictationPlaybackControllerInputs inputs;
    inputs.state = state;
    inputs.audioSources = resolver;
    inputs.translationPlayback = translation;
    inputs.preloadManager = manager;
    inputs.translationAudioEnabled = callbacks.translationReadOut;
    inputs.mounted = callbacks.mounted;
    inputs.applyPageChange = callbacks.guardedUpdate;
    inputs.portableListening = [r] { return &r->portableListening(); };
    inputs.preparePortableListeningSession =
        [r, state](const PortableListeningPlaybackParameters& parameters) {
            // The MPRIS handler, which serves the desktop's media controls, attaches to the
            // concrete facade. For another portable listening service the answer is false, and no
            // handler is attached.
            auto* facade = dynamic_cast<PortableListeningAudioFacade*>(&r->portableListening());
            if (!facade) {
                return false;
            }
            MprisListeningInputs media;
            // Both are functions, so a silent player and its clip are fetched when the handler
            // asks for them and not while the session is being prepared.
            media.createSilencePlayer = [] { return createAudioPlayer(); };
            media.silentClip = [] { return WebAudioUnlockService::cachedSilentClip(); };
            return attachMprisPortableListeningHandler(*facade, state->wordList(), parameters,
                                                       state->currentIndex, std::move(media));
        };
    inputs.resolveArtwork = [r](QString imageSrc) {
        PortableListeningArtworkSources sources;
        sources.assetBytes = [](QString path) -> std::optional<QByteArray> {
            // Assets come from Qt's resource system: the path images/cover.png is opened as
            // :/images/cover.png. A path that cannot be opened gives no bytes instead of an empty
            // array, so the two cases stay apart.
            QFile asset(QStringLiteral(":/") + path);
            if (!asset.open(QIODevice::ReadOnly)) {
                return std::nullopt;
            }
            return asset.readAll();
        };
        // authority() keeps the host and any port of the base URL and drops the scheme and the
        // path.
        sources.fileHost = QUrl(AppConfig::current().fileHostBaseUrl).authority();
        return resolvePortableListeningArtworkUri(r->portableListening(), std::move(imageSrc),
                                                  std::move(sources));
    };
    inputs.endFirstLoad = [state, update = callbacks.guardedUpdate](const QString& error) {
        // The loading flag and the error text change in one update, so a page redrawn after it
        // does not show the end of loading without its error.
        update([state, error] {
            state->isLoading = false;
            state->sectionState.loadError = error;
        });
    };
    inputs.timers = timers;
    auto controller = std::make_unique<DictationPlaybackController>(std::move(inputs));
    manager->setParent(controller.get());
    return controller;
}
std::unique_ptr<PortableListeningAudioService> DictationCollaboratorFactory::portableListening(
    Root&) {
    return std::make_unique<PortableListeningAudioFacade>();
}
DictationCollaboratorFactory::Plain DictationCollaboratorFactory::backgroundMusic(Root& root) {
    DictationBackgroundMusicInputs inputs;
    inputs.processing = root.inputs().processing;
    return std::make_unique<DictationPlaybackPart<DictationBackgroundMusicController>>(
        std::make_unique<DictationBackgroundMusicController>(std::move(inputs)));
}
// One word on the page's one-off player; completes when it has been played.
static QCoro::Task<> playWordOnce(DictationSessionDependencies* root, WordData word) {
    // One-off playback belongs to the concrete controller; with another one the coroutine ends at
    // once without a sound. The root is used before the wait and not after it, so the resumed
    // coroutine does not touch it.
    auto* playback = dynamic_cast<DictationPlaybackController*>(&root->playback());
    if (!playback) {
        co_return;
    }
    TransientAudioRequest request;
    request.word = std::move(word);
    auto playing = playback->transientAudio().playAudio(std::move(request));
    co_await std::move(playing);
}

DictationCollaboratorFactory::Plain DictationCollaboratorFactory::wordErrorReport(Root& root) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    auto* r = &root;
    DictationWordErrorReportController::Inputs inputs;
    inputs.state = &root.state();
    inputs.mounted = callbacks.mounted;
    // Read at each call, so a login during the session is picked up. With no signed-in user the
    // address is empty.
    inputs.reporterEmail = [configuration = callbacks.configuration] {
        return configuration && configuration().user ? configuration().user->email : QString();
    };
    inputs.cancelCurrentPlayback = [r] { r->playback().cancelCurrentPlayback(); };
    inputs.playWord = [r](WordData word) { return playWordOnce(r, std::move(word)); };
    inputs.pageWidth = [r] {
        const auto& layout = r->pageLayout();
        return layout.pageWidth ? layout.pageWidth() : 1280.0;
    };
    inputs.message = [](const QString& text, AppInfoMessageType type) {
        AppInfoMessage::show(text, type);
    };
    return std::make_unique<DictationWordErrorReportController>(std::move(inputs));
}
std::unique_ptr<DictationKeyboardController> DictationCollaboratorFactory::keyboard(Root&) {
    return std::make_unique<DictationKeyboardController>();
}
std::unique_ptr<DictationSectionControllerApi> DictationCollaboratorFactory::sections(Root& root) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    const DictationSessionDependencies::Inputs& inputs = root.inputs();
    DictationSectionController::Inputs sections;
    sections.state = &root.state();
    sections.mounted = callbacks.mounted;
    sections.update = callbacks.update;
    sections.configuration = callbacks.configuration;
    sections.processing = dynamic_cast<DictationSectionProcessing*>(&root.sectionProcessing());
    // The three hooks are set for the concrete persistence and stay empty for another
    // implementation. They hold a plain pointer, which stays valid for the section controller
    // because dispose frees the collaborators before it lets the persistence go.
    if (auto* persistence =
            dynamic_cast<DictationPracticePersistence*>(&root.practicePersistence())) {
        sections.persistence.flush = [persistence] {
            return persistence->flush(false, false, false, false);
        };
        sections.persistence.commitPositionSnapshot =
            [persistence](Json rate, int chapterIndex, QString corpusName, QString testId,
                          int testIndex, qint64 wordIndex) {
                return persistence->commitPositionSnapshot(std::move(rate), chapterIndex,
                                                           corpusName, testId, testIndex,
                                                           wordIndex);
            };
        sections.persistence.waitForSectionCompletionSave = [persistence] {
            return persistence->waitForSectionCompletionSave();
        };
    }
    auto* r = &root;
    sections.referenceWaveform = [r] { return &r->referenceWaveform(); };
    sections.voice = [r] { return &r->voice(); };
    // The section controller works on playback and the resolver through these callbacks, which
    // test that the session is live. A section change that finishes after dispose therefore leaves
    // both alone.
    sections.resetPlaybackForSectionChange = callbacks.resetPlaybackForSectionChange;
    sections.clearAudioSources = callbacks.clearAudioSources;
    // A write-back for the current word: the voice panels play and measure its new audio.
    sections.voiceUiChanged = [r] {
        if (auto* voice = dynamic_cast<DictationVoiceController*>(&r->voice())) {
            voice->notifyUi();
        }
    };
    // Preloads are stopped by way of the playback controller, since that is the object that owns
    // the preload manager.
    sections.cancelPreloads = [r] { r->playback().cancelPendingWork(); };
    sections.timers = inputs.timers ? inputs.timers : qtTimerFactory();
    // The section editor: it plays words on the page's one-off player.
    sections.editor.cancelCurrentPlayback = [r] { r->playback().cancelCurrentPlayback(); };
    sections.editor.playWord = [r](WordData word) { return playWordOnce(r, std::move(word)); };
    sections.editor.account = [configuration = callbacks.configuration] {
        return configuration ? configuration().user : std::nullopt;
    };
    return std::make_unique<DictationSectionController>(std::move(sections));
}
std::unique_ptr<PracticeListModeApi> DictationCollaboratorFactory::practiceListMode(Root& root) {
    // Here and in the five methods below, the controller gets its siblings through the getters in
    // the links. That is how they can refer to each other in a circle although they are built one
    // by one; none of them should call a getter for a later one from its constructor.
    return std::make_unique<PracticeListModeController>(practiceLinks(root));
}
std::unique_ptr<PracticeReviewApi> DictationCollaboratorFactory::practiceReview(Root& root) {
    return std::make_unique<PracticeReviewController>(practiceLinks(root));
}
std::unique_ptr<PracticeInputApi> DictationCollaboratorFactory::practiceInput(Root& root) {
    return std::make_unique<PracticeInputController>(practiceLinks(root));
}
std::unique_ptr<PracticeModeApi> DictationCollaboratorFactory::practiceMode(Root& root) {
    return std::make_unique<PracticeModeController>(practiceLinks(root));
}
std::unique_ptr<PracticeNavigationApi> DictationCollaboratorFactory::practiceNavigation(
    Root& root) {
    return std::make_unique<PracticeNavigationController>(practiceLinks(root));
}
std::unique_ptr<PracticeSaveApi> DictationCollaboratorFactory::practiceSave(Root& root) {
    return std::make_unique<PracticeSaveController>(practiceLinks(root));
}
// No study aids: the study aids' factory builds them (see the class comment).
std::unique_ptr<DictationPendingWork> DictationCollaboratorFactory::dictionary(
    Root&, const DictationStudyPageData&) {
    // An object and not null, because cancelPageProcessing and dispose call the dictionary and the
    // examples without a null test. A factory that replaces these methods has to keep to that.
    return std::make_unique<DictationPendingWork>();
}
std::unique_ptr<DictationPendingWork> DictationCollaboratorFactory::examples(
    Root&, const DictationStudyPageData&) {
    return std::make_unique<DictationPendingWork>();
}
DictationCollaboratorFactory::Plain DictationCollaboratorFactory::notes(
    Root& root, const DictationStudyPageData& pageData) {
    // The view reports its changes through studyPanelChanged, which finds the study controller at
    // the call. A direct pointer would not do, as the study controller is built after the notes
    // and takes a pointer to them itself.
    return std::make_unique<DictationNotesView>(&root.state(), pageData,
                                                root.callbacks().studyPanelChanged);
}
std::unique_ptr<DictationWrongWordsController> DictationCollaboratorFactory::wrongWords(
    Root& root, const DictationStudyPageData& pageData) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    DictationWrongWordsCollaborators c;
    c.mounted = callbacks.mounted;
    c.state = &root.state();
    c.currentUser = pageData.currentUser;
    c.currentOnUserUpdated = pageData.currentOnUserUpdated;
    // Reads the page's own configuration function at each call, so a changed entry is seen. An
    // entry that is unset or holds another type is reported as absent, which spares the controller
    // any dealing with QVariant.
    c.wrongWordsEntry = [configuration = root.inputs().configuration]()
        -> std::optional<DictationWrongWordsEntry> {
        const QVariant& entry = configuration().wrongWords;
        if (!entry.canConvert<DictationWrongWordsEntry>()) {
            return std::nullopt;
        }
        return entry.value<DictationWrongWordsEntry>();
    };
    // The session's own client; the languages are identifiers, English and Chinese when unknown.
    c.translate = [r = &root](QString text, QString source,
                              QString target) -> QCoro::Task<QString> {
        // The client is looked up at the call, not when the controller is built. Without one the
        // translation is an empty string. The three texts are by-value parameters, so they stay in
        // the coroutine across the wait.
        const QPointer<PersonalVocabularyApi> speech = r->speech();
        if (!speech) {
            co_return QString();
        }
        // The two languages are treated differently: an unknown source is replaced here by the
        // default source language, while an unknown target is passed on as nullopt for
        // translateWord to settle.
        const VocabularyLanguage from = vocabularyLanguageForIdentifier(source).value_or(
            dictationVocabularySourceLanguageForWord(nullptr));
        const std::optional<VocabularyLanguage> to = vocabularyLanguageForIdentifier(target);
        QCoro::Task<QString> translating = speech->translateWord(from, std::move(text), to);
        QString answer = co_await std::move(translating);
        co_return answer;
    };
    c.favoriteDialog = &showDictationFavoriteWordsDialog;
    // A direct pointer taken now, unlike the lookups around it, so the navigation controller must
    // be built before the wrong words.
    c.navigation = &root.practiceNavigation();
    c.longSentenceEnabled = [r = &root] { return r->settings().longSentenceEnabled(); };
    c.article = callbacks.article;
    c.savePractice = [r = &root] { return r->practicePersistence().flush(true); };
    c.ensureWordAudioSource = [r = &root](WordData word) -> QCoro::Task<std::optional<QString>> {
        auto* resolver = DictationPlaybackPart<DictationAudioSourceResolver>::of(r->audioSources());
        if (!resolver) {
            co_return std::nullopt;
        }
        std::optional<QString> source = co_await resolver->ensureWordAudioSource(word, false);
        co_return source;
    };
    // The controller gets a way to make players and not the session's word player, so playing a
    // row does not take that player over.
    c.makePlayer = [] { return createAudioPlayer(); };
    c.loadPlayer = [](AudioPlayer* player, QString source) -> QCoro::Task<> {
        co_await ReliableAudioService::shared().loadPlayer(player, std::move(source));
    };
    c.articleSummary = [](const QList<WordData>& words) {
        return buildArticleWrongWordSummary(words);
    };
    c.personalCorpus = dictationPersonalCorpusRepository();
    c.processing = root.inputs().processing;
    c.timers = root.inputs().timers;
    return std::make_unique<DictationWrongWordsController>(std::move(c));
}
std::unique_ptr<DictationStudyControllerApi> DictationCollaboratorFactory::study(Root& root) {
    const DictationSessionCallbacks& callbacks = root.callbacks();
    DictationStudyController::Inputs inputs;
    inputs.mounted = callbacks.mounted;
    inputs.updateRunner = callbacks.guardedUpdate;
    inputs.state = &root.state();
    // These pointers are taken once, so the study controller has to be built after playback,
    // practice mode, sections, notes and wrong words. On dispose all of them are kept and released
    // together.
    inputs.playback = &root.playback();
    inputs.mode = &root.practiceMode();
    inputs.sections = &root.sections();
    inputs.notes = dynamic_cast<const DictationNotesView*>(&root.notes());
    inputs.wrongWords = root.wrongWords();
    auto* settings = &root.settings();
    // Points into the settings controller itself, which must therefore outlive the study
    // controller. With another settings implementation the assignment is skipped.
    if (auto* concrete = dynamic_cast<DictationPageSettingsController*>(settings)) {
        inputs.display = &concrete->display;
    }
    // Detached, so the caller does not wait for the write. dispose waits for the settings' writes
    // to end before it frees anything, which covers a save started here just before the page
    // closes.
    inputs.save = [settings] { startDetached(settings->save()); };
    return std::make_unique<DictationStudyController>(std::move(inputs));
}
std::unique_ptr<DictationVoiceInputPresenterApi> DictationCollaboratorFactory::voiceInput(
    Root& root) {
    DictationVoiceInputPresenter::Inputs in;
    in.state = &root.state();
    in.isActive = [&root] { return root.mounted() && !root.state().isDisposed(); };
    in.applyPageChange = root.callbacks().update;
    in.dismissKeyboard = [&root] { root.keyboard().dismissKeyboard(); };
    in.refreshReferenceAudio = [&root] { root.referenceWaveform().updateCurrentWordAudio(); };
    // Both recorders are looked up in the audio state at the call, the same slots that voice() has
    // filled, so the presenter does not own them.
    in.recorder = [&root] { return root.state().audioState->dockedRecorder.get(); };
    in.popupRecorder = [&root] { return root.state().audioState->popupRecorder.get(); };
    in.pageWidth = [&root] {
        const auto& layout = root.pageLayout();
        return layout.pageWidth ? layout.pageWidth() : 1280.0;
    };
    in.studyPanelShown = [&root] {
        const auto& layout = root.pageLayout();
        // Without the page's callbacks the study panel counts as hidden, and its width below as 0.
        return layout.studyPanelShown && layout.studyPanelShown();
    };
    in.studyPanelWidth = [&root] {
        const auto& layout = root.pageLayout();
        return layout.studyPanelWidth ? layout.studyPanelWidth() : 0.0;
    };
    // A direct pointer, which is null when the factory supplies another voice implementation.
    in.voice = dynamic_cast<DictationVoiceController*>(&root.voice());
    return std::make_unique<DictationVoiceInputPresenter>(std::move(in));
}

// What the root still owns after its dispose, until the writes it waits for have ended.
struct DictationSessionDependencies::Owned {
    // Members are destroyed from the last to the first, so the place of a new field decides when
    // it goes. The collaborators stand first and are therefore freed after the named fields below.
    std::vector<std::unique_ptr<DictationCollaborator>> collaborators;
    std::unique_ptr<PortableListeningAudioService> portableListening;
    std::unique_ptr<DictationPlaybackControllerApi> playback;
    std::unique_ptr<BackendApi> backendApi;
    std::unique_ptr<PersonalVocabularyApi> speech;
    std::unique_ptr<DictationKeyboardController> keyboard;
    std::unique_ptr<QObject> subscriptionContext;
    std::shared_ptr<DictationState> state;
    // Freed before the state: its destructor stops the players still playing a row.
    std::unique_ptr<DictationWrongWordsController> wrongWords;
};

template <typename T>
void DictationSessionDependencies::setOnce(std::unique_ptr<T>& field, std::unique_ptr<T> value) {
    // Throws before the move, so the first collaborator stays in place and the surplus one is
    // freed with the parameter. A null value passes the test and leaves the slot empty.
    if (field) {
        throw std::logic_error("a session collaborator was set twice");
    }
    field = std::move(value);
}

std::unique_ptr<DictationSessionDependencies> DictationSessionDependencies::create(Inputs inputs) {
    // Installed before any collaborator exists, so the objects built below find the rule in place.
    // Building takes two steps because the factory methods receive the root and read its inputs,
    // state and callbacks, which needs a finished object.
    installLongSentenceDictationRule();
    std::unique_ptr<DictationSessionDependencies> root(
        new DictationSessionDependencies(std::move(inputs)));
    // If a factory method or setOnce throws, the unique_ptr frees the partly built root and the
    // exception goes on to the caller.
    root->initialize();
    return root;
}

DictationSessionDependencies::DictationSessionDependencies(Inputs inputs)
    : m_inputs(std::move(inputs)) {
    // Both defaults are filled in before initialize runs: the factory builds everything, and
    // several of its methods copy inputs().processing.
    if (!m_inputs.factory) {
        m_inputs.factory = std::make_shared<DictationCollaboratorFactory>();
    }
    if (!m_inputs.processing) {
        m_inputs.processing = AppProcessingController::instance();
    }
}

DictationSessionDependencies::~DictationSessionDependencies() {
    *m_alive = false;
    // The destructor does not save or shut anything down; that is the work of dispose.
    // Disconnecting again after dispose has done so has no effect.
    QObject::disconnect(m_autoAdvanceSubscription);
}

const void* DictationSessionDependencies::processingOwner() const {
    // Null stands for no owner, and cancelPageProcessing then makes no cancelOwner call.
    return m_inputs.processingOwner ? m_inputs.processingOwner() : nullptr;
}

std::optional<VocabularySpeaker> DictationSessionDependencies::sectionSpeakerFor(
    const DictationState& state) {
    // A voice recognised from the existing audio wins over the language lookup further down. The
    // sources come from the loaded test's words, or from the state's word list when there is no
    // test or its list is empty.
    const QList<WordData>& words =
        state.currentTest && !state.currentTest->wordsData.isEmpty() ? state.currentTest->wordsData
                                                                     : state.wordList();
    QStringList sources;
    for (const WordData& word : words) {
        sources.append(word.audioSrc);
    }
    if (auto speaker = vocabularySpeakerForAudioSources(sources)) {
        return speaker;
    }
    // Without a recognised voice the language decides. The candidates are the test source's
    // dictionary_name, language and language_code, then the corpus name. Example: with
    // dictionary_name and language_code missing, language "en" and corpus name "Set 1", the list
    // is "en", "Set 1"; if "en" names a language with speakers, its first speaker is returned and
    // "Set 1" is not tried.
    QStringList identifiers;
    if (state.currentTest) {
        const Json& source = state.currentTest->source();
        for (const char* key : {"dictionary_name", "language", "language_code"}) {
            // The source may be JSON other than an object, and a key may be missing or hold a
            // number or null. Such keys are skipped, so the string conversion below does not meet
            // a value of the wrong type.
            if (source.is_object()) {
                const auto found = source.find(key);
                if (found != source.end() && found->is_string()) {
                    identifiers.append(QString::fromStdString(found->get<std::string>()));
                }
            }
        }
    }
    identifiers.append(state.corpusName);
    for (const QString& identifier : identifiers) {
        if (auto language = vocabularyLanguageForIdentifier(identifier)) {
            // A language without speakers does not end the search; the next identifier gets its
            // turn.
            if (!language->speakers().isEmpty()) {
                return language->speakers().first();
            }
        }
    }
    return std::nullopt;
}

void DictationSessionDependencies::makeCallbacks() {
    // The collaborators kept for the dispose flush may call these after the root has gone, and
    // after its dispose the collaborators themselves have moved out: each callback reaches the
    // root through a guarded handle, the ones that use a collaborator only while it is live,
    // and does nothing (or answers empty) otherwise.
    const LifetimeGuarded<DictationSessionDependencies> root = m_lifetime.guard(this);
    // The two handles differ after dispose. root answers as long as the object exists, so
    // callbacks that read the state or the configuration go on working during the last saves. live
    // turns null as soon as m_disposed is set, because dispose goes on to move the collaborators
    // out.
    const auto live = [root]() -> DictationSessionDependencies* {
        DictationSessionDependencies* self = root.get();
        return self && !self->m_disposed ? self : nullptr;
    };
    DictationSessionCallbacks& c = m_callbacks;
    c.mounted = [root] { return root && root->mounted(); };
    // Applies the change as long as the root exists, mounted or not, while guardedUpdate below
    // also asks for a mounted page. A change that is turned away is dropped and not kept for
    // later.
    c.update = [root](std::function<void()> change) {
        if (root) {
            root->m_inputs.updateRunner(change);
        }
    };
    c.guardedUpdate = [root](std::function<void()> change) {
        if (root && root->mounted()) {
            root->m_inputs.updateRunner(change);
        }
    };
    c.configuration = [root]() -> const DictationPageConfiguration& {
        // The callback returns a reference, so there must be an object to refer to even without a
        // root. The static one lives until the program ends.
        static const DictationPageConfiguration none;
        return root ? root->m_inputs.configuration() : none;
    };
    c.currentUser = [root]() -> std::optional<LoginUser> {
        return root ? root->m_inputs.configuration().user : std::nullopt;
    };
    c.userUpdate = [root](const LoginUser& user) {
        if (!root) {
            return;
        }
        // The handler is optional on the page's side. It is read from the configuration at each
        // call, so a replaced handler is used from then on.
        if (const auto& update = root->m_inputs.configuration().onUserUpdated) {
            update(user);
        }
    };
    c.accountId = [root] {
        if (!root) {
            return QString();
        }
        const auto& user = root->m_inputs.configuration().user;
        return user ? user->accountIdentity() : QString();
    };
    c.sectionKey = [root] { return root ? root->state().currentDictationSectionKey() : QString(); };
    c.sectionId = [root] {
        // Two nulls are told apart from a real test here: no root gives a null pointer, and a root
        // without a loaded test gives a pointer to an empty currentTest. Both lead to an empty id.
        const auto* test = root ? &root->state().currentTest : nullptr;
        return test && *test ? (*test)->id : QString();
    };
    c.loadGeneration = [root] { return root ? root->state().sectionState.loadGeneration : 0; };
    c.article = [root] { return root && root->state().modeState->isArticle; };
    c.accent = [root] { return root ? root->state().audioAccent : QString(); };
    c.originalAudioSource = [root](const WordData& word) -> std::optional<QString> {
        if (!root || !root->state().currentTest) {
            return std::nullopt;
        }
        return root->state().currentTest->originalAudioSrcForWord(word);
    };
    c.sectionSpeaker = [root]() -> std::optional<VocabularySpeaker> {
        return root ? sectionSpeakerFor(root->state()) : std::nullopt;
    };
    // Sources found by the playback parts are put into the words by the section controller. For a
    // disposed session the new source is discarded.
    c.audioSourceWriteBack = [live](const WordData& word, const QString& source) {
        if (auto* self = live()) {
            self->sections().replaceWordAudioSource(word, source);
        }
    };
    c.translationAudioWriteBack = [live](const WordData& word, const QString& language,
                                         const QString& source) {
        if (auto* self = live()) {
            self->sections().replaceWordTranslationAudioSource(word, language, source);
        }
    };
    c.audioSourceUpload = [live](Json entries) -> QCoro::Task<Json> {
        auto* self = live();
        if (!self) {
            co_return Json();
        }
        // self is not used again after the wait. A session that is already disposed when the call
        // is made sends nothing and answers with a default JSON value.
        auto uploading = self->backendApi().corpus().updateWordAudioSources(std::move(entries));
        co_return co_await std::move(uploading);
    };
    c.translationReadOut = [root] { return root && root->state().readTranslationAudioEnabled; };
    c.cancelMainPlayback = [live] {
        if (auto* self = live()) {
            self->playback().cancelMainPlayback();
        }
    };
    c.resetPlaybackForSectionChange = [live] {
        auto* self = live();
        if (!self) {
            return;
        }
        // The full reset for a new section belongs to the concrete controller. For another
        // implementation, stopping the main playback is what the interface offers here.
        if (auto* playback = dynamic_cast<DictationPlaybackController*>(&self->playback())) {
            playback->resetForSectionChange();
        } else {
            self->playback().cancelMainPlayback();
        }
    };
    c.clearAudioSources = [live] {
        auto* self = live();
        // Null has two causes here, a closed session or an audio source part without a resolver,
        // and in both there is nothing to clear.
        if (auto* resolver = self ? DictationPlaybackPart<DictationAudioSourceResolver>::of(
                                        self->audioSources())
                                  : nullptr) {
            resolver->clear();
        }
    };
    c.referenceAudioRefresh = [live] {
        if (auto* self = live()) {
            self->referenceWaveform().updateCurrentWordAudio();
        }
    };
    c.studyPanelChanged = [live] {
        auto* self = live();
        // Two tests are needed: a live session still has its study controller, and a mounted page
        // can show the change.
        if (self && self->mounted()) {
            self->study().notifyStudyPanelChanged();
        }
    };
}

void DictationSessionDependencies::initialize() {
    // Must come first, because the factory methods copy these callbacks into the objects they
    // build; a callback copied earlier would still be empty.
    makeCallbacks();
    DictationCollaboratorFactory& make = *m_inputs.factory;
    // The order of these calls carries the dependencies: speech before the parts that use it, the
    // audio sources before voice, waveform and playback, duration before persistence, persistence
    // before sections and the practice controllers, section processing before playback and
    // sections. A line moved up can hand its factory method an empty slot.
    setOnce(m_backendApi, make.backendApi(*this));
    m_speech = make.speech(*this);
    setOnce(m_audioSources, make.audioSources(*this));
    setOnce(m_missingAudioPreparer, make.missingAudioPreparer(*this));
    setOnce(m_settings, make.settings(*this));
    setOnce(m_practiceDuration, make.practiceDuration(*this));
    setOnce(m_practicePersistence, make.practicePersistence(*this));
    setOnce(m_list, make.list(*this));
    setOnce(m_voice, make.voice(*this));
    setOnce(m_referenceWaveform, make.referenceWaveform(*this));
    setOnce(m_portableListening, make.portableListening(*this));
    setOnce(m_sectionProcessing, make.sectionProcessing(*this));
    setOnce(m_translationAudioPlayback, make.translationAudioPlayback(*this));
    setOnce(m_playback, make.playback(*this));
    setOnce(m_backgroundMusic, make.backgroundMusic(*this));
    setOnce(m_wordErrorReport, make.wordErrorReport(*this));
    setOnce(m_keyboard, make.keyboard(*this));
    setOnce(m_sections, make.sections(*this));
    setOnce(m_practiceListMode, make.practiceListMode(*this));
    setOnce(m_practiceReview, make.practiceReview(*this));
    setOnce(m_practiceInput, make.practiceInput(*this));
    setOnce(m_practiceMode, make.practiceMode(*this));
    setOnce(m_practiceNavigation, make.practiceNavigation(*this));

    auto* self = this;
    // Playback is built before the navigation controller, so its next, previous and seek actions
    // are wired once both exist. The controller is looked up at each action.
    m_playback->configurePortableListeningNavigation(
        [self] { self->practiceNavigation().nextWord(false, true); },
        [self] { self->practiceNavigation().previousWord(); },
        [self](int index, qint64 position) {
            self->practiceNavigation().seekPortableListeningPosition(index, position);
        });

    // The user and the update handler are functions and not copies, so the study aids see a later
    // change of login. The processing owner, in contrast, is read once here. All three must be set
    // before the study aids below are built, since they receive this data.
    m_studyPageData.currentUser = [configuration = m_inputs.configuration] {
        return configuration().user;
    };
    m_studyPageData.currentOnUserUpdated = [configuration = m_inputs.configuration] {
        return configuration().onUserUpdated;
    };
    m_studyPageData.processingOwner = processingOwner();

    setOnce(m_practiceSave, make.practiceSave(*this));
    setOnce(m_dictionary, make.dictionary(*this, m_studyPageData));
    setOnce(m_examples, make.examples(*this, m_studyPageData));
    setOnce(m_notes, make.notes(*this, m_studyPageData));
    setOnce(m_wrongWords, make.wrongWords(*this, m_studyPageData));
    setOnce(m_study, make.study(*this));

    // Queued: a request raised inside playback reaches navigation on a later turn, and one
    // still queued at dispose is dropped.
    m_subscriptionContext = std::make_unique<QObject>();
    // A call already queued when the root goes is still delivered: it checks the token first.
    std::weak_ptr<bool> alive = m_alive;
    m_autoAdvanceSubscription = QObject::connect(
        m_playback.get(), &DictationPlaybackControllerApi::autoAdvanceRequested,
        m_subscriptionContext.get(),
        [self, alive](int index) {
            const auto token = alive.lock();
            if (token && *token) {
                self->practiceNavigation().advanceAfterAudio(index);
            }
        },
        Qt::QueuedConnection);

    setOnce(m_voiceInput, make.voiceInput(*this));
}

void DictationSessionDependencies::cancelPageProcessing() {
    // The collaborators are called without a null test, so this must not run after dispose has
    // moved them out. dispose itself calls it before that point.
    m_examples->cancelPendingWork();
    m_dictionary->cancelPendingWork();
    m_playback->cancelPendingWork();
    m_referenceWaveform->cancelPendingWork();
    if (const void* owner = processingOwner()) {
        m_inputs.processing->cancelOwner(owner);
    }
}

void DictationSessionDependencies::setTokenizedShowWordsBuilder(
    std::function<QList<Json>(const QString& text, const WordData& word)> builder) {
    // With another voice implementation the builder is dropped. The same happens after dispose,
    // when m_voice is empty and the cast gives null.
    if (auto* voice = dynamic_cast<DictationVoiceController*>(m_voice.get())) {
        voice->setTokenizedShowWordsBuilder(std::move(builder));
    }
}

void DictationSessionDependencies::dispose() {
    // A second call has to stop here: the collaborators have been moved out by then, and the lines
    // below use them without a test.
    if (m_disposed) {
        return;
    }
    // Goes first, while the session is whole and m_disposed is still false, so the final save can
    // reach the collaborators and callbacks that the next lines shut down. The end of its writes
    // is awaited by the coroutine at the bottom.
    m_practicePersistence->dispose();
    cancelPageProcessing();
    // From here on the live callbacks do nothing, so a collaborator that calls back while being
    // shut down does not reach the others through them. Setting the flag after
    // cancelPageProcessing leaves those callbacks working while the cancellations run.
    m_disposed = true;
    m_closed = std::make_unique<Closed>();
    // This keyboard controller belongs to m_closed and is disposed from the start. It is separate
    // from m_keyboard, which is disposed below and then moved out.
    std::get<DictationKeyboardController>(*m_closed).dispose();
    *m_alive = false;
    // The task sits in the state, which outlives this call, so it is closed and released by hand.
    if (auto& task = state().sectionState.processingTask) {
        task->close();
        task.reset();
    }
    m_study->dispose();
    m_examples->dispose();
    m_dictionary->dispose();
    m_keyboard->dispose();
    // Cut before playback is disposed, so that stopping the audio cannot ask the practice to move
    // on to the next word.
    QObject::disconnect(m_autoAdvanceSubscription);
    m_backgroundMusic->dispose();
    m_playback->dispose();
    m_sections->dispose();
    m_sectionProcessing->dispose();
    m_list->dispose();
    m_backendApi->dispose();
    m_practiceDuration->dispose();
    m_referenceWaveform->dispose();
    m_voice->dispose();

    // Freed only once the persistence's dispose flush and the settings' queued writes have
    // ended: they still run on these objects.
    auto owned = std::make_shared<Owned>();
    // The move empties the root's field, so the matching accessor has no object behind it
    // afterwards. This helper takes the types that derive from DictationCollaborator; the
    // remaining objects go into fields of their own below.
    auto keep = [&owned](auto& field) { owned->collaborators.push_back(std::move(field)); };
    keep(m_missingAudioPreparer);
    keep(m_audioSources);
    keep(m_translationAudioPlayback);
    keep(m_backgroundMusic);
    keep(m_practiceListMode);
    keep(m_practiceReview);
    keep(m_practiceInput);
    keep(m_practiceMode);
    keep(m_practiceNavigation);
    keep(m_practiceSave);
    keep(m_sections);
    keep(m_sectionProcessing);
    keep(m_study);
    keep(m_voice);
    keep(m_referenceWaveform);
    keep(m_voiceInput);
    keep(m_list);
    keep(m_practiceDuration);
    keep(m_wordErrorReport);
    keep(m_dictionary);
    keep(m_examples);
    keep(m_notes);
    owned->portableListening = std::move(m_portableListening);
    owned->playback = std::move(m_playback);
    owned->backendApi = std::move(m_backendApi);
    owned->speech = std::move(m_speech);
    owned->keyboard = std::move(m_keyboard);
    owned->subscriptionContext = std::move(m_subscriptionContext);
    // Copied and not moved: the root needs its state for the callbacks that still answer after
    // dispose, such as sectionKey and accent. The shared count also keeps the state for the
    // remains when the root is freed first.
    owned->state = m_inputs.state;
    owned->wrongWords = std::move(m_wrongWords);
    // Kept apart from owned, since these are the two objects the coroutine waits for.
    std::shared_ptr<DictationPracticePersistenceApi> persistence = std::move(m_practicePersistence);
    std::shared_ptr<DictationPageSettingsControllerApi> settings = std::move(m_settings);
    // The three pointers are parameters and not captures. Parameters are moved into the
    // coroutine's frame, while captures would live in this temporary lambda and be gone at the end
    // of the statement, before the first wait has ended. The returned task is dropped, as a QCoro
    // task starts at once and runs on without it.
    [](std::shared_ptr<Owned> owned, std::shared_ptr<DictationPracticePersistenceApi> persistence,
       std::shared_ptr<DictationPageSettingsControllerApi> settings) -> QCoro::Task<> {
        // A failed save must not block the release: the exception ends here, and the wait for the
        // settings and the resets below still run.
        try {
            co_await persistence->whenDisposeFlushed();
        } catch (...) {
        }
        try {
            co_await settings->whenWritesIdle();
        } catch (...) {
        }
        // The collaborators go first because some of them hold plain pointers to the other two:
        // the section controller's hooks to the persistence, the study controller's display
        // pointer and save callback to the settings.
        owned.reset();
        persistence.reset();
        settings.reset();
    }(std::move(owned), std::move(persistence), std::move(settings));
}

}  // namespace corvanta
