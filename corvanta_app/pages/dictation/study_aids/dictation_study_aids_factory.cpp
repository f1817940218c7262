/*
 * Builds the dictionary and example sentence controllers for a dictation session and finds them
 * again from it. The controllers do not know the session: the factory fills their input structs
 * with functions that reach it through a raw pointer, so the session's dependencies must outlive
 * any call to them. Most of these functions read the session when called, so they see its present
 * settings, layout and collaborators. The two controllers meet in one place, where a selection in
 * the example sentences opens the dictionary.
 */
#include "dictation_study_aids_factory.h"

#include "dictation_dictionary_controller.h"
#include "example_sentence_controller.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/playback/dictation_audio_source_resolver.h"
#include "pages/dictation/playback/dictation_playback_part.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "services/audio/reliable_audio_service.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"

namespace corvanta {

namespace {

// Each controller holds a speech and dictionary client of its own: its input functions keep it.
// The client reads the account e-mail from the login storage and "none" from the catalogue.
std::shared_ptr<PersonalVocabularyApi> makeClient() {
    return std::make_shared<PersonalVocabularyApi>();
}

// Casting the address gives null for another settings class, where casting the reference would
// throw; callers must therefore have a default.
const DictationPageSettingsController* pageSettings(DictationSessionDependencies& root) {
    return dynamic_cast<const DictationPageSettingsController*>(&root.settings());
}

// The player takes a word, so a temporary one is made with just the text and the source. It lives
// in the coroutine's frame until playback completes, as do the strings, which are taken by value.
QCoro::Task<> playOnTransientPlayer(DictationSessionDependencies* root, QString term,
                                    QString source) {
    WordData word;
    word.word = term;
    word.audioSrc = source;
    co_await root->playback().playTemporaryAudio(word);
}

}  // namespace

std::unique_ptr<DictationPendingWork> DictationStudyAidsFactory::dictionary(
    Root& root, const DictationStudyPageData& data) {
    // The functions below share this client through their captures, and it is freed when the last
    // of them goes.
    const std::shared_ptr<PersonalVocabularyApi> client = makeClient();
    DictationDictionaryInputs inputs;
    inputs.mounted = root.callbacks().mounted;
    inputs.state = &root.state();
    inputs.pageData = data;
    inputs.searchDictionary = [client](VocabularyLanguage language, QString text) {
        return client->searchDictionary(std::move(language), std::move(text));
    };
    inputs.generateAudio = [client](VocabularySpeaker speaker, QString text) {
        return client->generateAudio(std::move(speaker), std::move(text));
    };
    Root* rootPointer = &root;
    // The captured pointer belongs to the closure and not to the coroutine's frame; it is read
    // before the await, and afterwards only locals are used.
    inputs.wordAudioSource = [rootPointer](WordData word) -> QCoro::Task<QString> {
        auto* resolver =
            DictationPlaybackPart<DictationAudioSourceResolver>::of(rootPointer->audioSources());
        if (!resolver) {
            // An empty source is not an error: playAudio reads it as no audio of the word's own
            // and turns to generated speech, as it does when the resolver finds none.
            co_return QString();
        }
        const std::optional<QString> source = co_await resolver->ensureWordAudioSource(word, false);
        co_return source.value_or(QString());
    };
    inputs.playSource = [rootPointer](QString source) {
        // No term is passed, because the dictionary hands over only a source.
        return playOnTransientPlayer(rootPointer, QString(), std::move(source));
    };
    inputs.pageWidth = [rootPointer] {
        const auto& layout = rootPointer->pageLayout();
        // The width is asked for at each call, so a resized window counts. The fallback is the
        // threshold itself, 600, which selects the side panel.
        return layout.pageWidth ? layout.pageWidth() : DictationDictionaryController::kSidePanelMinWidth;
    };
    return std::make_unique<DictationDictionaryController>(std::move(inputs));
}

// Wires the example sentence controller in the same way, with a client separate from the
// dictionary's.
std::unique_ptr<DictationPendingWork> DictationStudyAidsFactory::examples(
    Root& root, const DictationStudyPageData& data) {
    const std::shared_ptr<PersonalVocabularyApi> client = makeClient();
    Root* rootPointer = &root;
    ExampleSentenceControllerInputs inputs;
    inputs.mounted = root.callbacks().mounted;
    inputs.update = root.callbacks().update;
    inputs.state = &root.state();
    inputs.longSentenceEnabled = [rootPointer] {
        return rootPointer->settings().longSentenceEnabled();
    };
    inputs.showSentenceTranslation = [rootPointer] {
        const DictationPageSettingsController* settings = pageSettings(*rootPointer);
        // Translations are shown when the settings are of another class and the choice cannot be
        // read.
        return settings ? settings->display.showSentenceTranslation : true;
    };
    inputs.processingSuspended = [rootPointer] { return rootPointer->pageCovered(); };
    inputs.pageData = data;
    inputs.timers = root.inputs().timers;
    inputs.processing = root.inputs().processing;
    inputs.translateWord = [client](VocabularyLanguage language, QString text) {
        return client->translateWord(std::move(language), std::move(text), std::nullopt);
    };
    inputs.generateAudio = [client](VocabularySpeaker speaker, QString text) {
        return client->generateAudio(std::move(speaker), std::move(text));
    };
    // Asks the service to preload the source and reports whether that gave a file, so the question
    // may itself cause the loading.
    inputs.audioCached = [](QString source) -> QCoro::Task<bool> {
        QCoro::Task<std::optional<QString>> preload = ReliableAudioService::shared().preload(source);
        const std::optional<QString> file = co_await std::move(preload);
        co_return file.has_value();
    };
    inputs.stopTransientAudio = [rootPointer] { rootPointer->playback().stopTransientAudio(); };
    inputs.lookUpSelection = [rootPointer](QString text) -> QCoro::Task<> {
        // The dictionary is looked up at the time of the selection, so the two controllers can be
        // built in either order. The task then lasts until the overlay closes; without a
        // dictionary of this type it completes at once.
        if (DictationDictionaryController* dictionary = dictionaryOf(*rootPointer)) {
            co_await dictionary->openForSelection(text);
        }
    };
    auto controller = std::make_unique<ExampleSentenceController>(std::move(inputs));
    return controller;
}

// The pointer cast yields null for another implementation, so callers must test the result. The
// session still owns the object returned.
DictationDictionaryController* DictationStudyAidsFactory::dictionaryOf(
    const DictationSessionDependencies& root) {
    return dynamic_cast<DictationDictionaryController*>(&root.dictionary());
}

ExampleSentenceController* DictationStudyAidsFactory::examplesOf(
    const DictationSessionDependencies& root) {
    return dynamic_cast<ExampleSentenceController*>(&root.examples());
}

// Accepts a null session, so a surface without one gets null from the same call.
DictationDictionaryController* DictationStudyAidsFactory::dictionaryOf(
    const DictationSessionController* session) {
    return session ? dictionaryOf(session->dependencies()) : nullptr;
}

ExampleSentenceController* DictationStudyAidsFactory::examplesOf(
    const DictationSessionController* session) {
    return session ? examplesOf(session->dependencies()) : nullptr;
}

}  // namespace corvanta
