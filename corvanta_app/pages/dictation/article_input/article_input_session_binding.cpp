/*
 * Connects the tokenized input to a running dictation session in both directions. Session state
 * and page settings are read once into an ArticleInputConfig, which is a snapshot. The config
 * carries a DictationArticleInputSession, and the input's edits, submits and token actions go back
 * through it to the session's state and controllers or to the page's hooks. Calls that need the
 * session check it first, while the two plain page hooks run without it. A separate builder,
 * installed on the session's dependencies, produces show-words for voice answers.
 */
#include "article_input_session_binding.h"

#include "models/word_data.h"
#include "pages/dictation/article_input/article_show_words.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "services/utils/json.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

// The lambda captures nothing, so it holds no reference to the session it is installed on. The
// sentence and its word split arrive with each call.
void installVoiceShowWordsBuilder(DictationSessionController& session) {
    session.dependencies().setTokenizedShowWordsBuilder(
        [](const QString& text, const WordData& word) {
            return buildTokenizedShowWords(text, word.word, word.wordSplit());
        });
}

namespace {

// The page settings the input reads; none while the session runs without its real settings.
const DictationPageDisplaySettings* displaySettings(const DictationSessionController& session) {
    // The session exposes its settings through a base type, so the cast tells whether the page's
    // own controller is behind it. A null result makes the callers below use their fallbacks.
    const auto* settings = dynamic_cast<const DictationPageSettingsController*>(&session.settings());
    return settings ? &settings->display : nullptr;
}

}  // namespace

DictationArticleInputSession::DictationArticleInputSession(DictationSessionController* session,
                                                           ArticleInputPlace place)
    : m_session(session), m_place(std::move(place)) {}

// Two checks are needed here and in the methods below: the QPointer turns null once the session is
// destroyed, while isDisposed() covers one that still exists but has been shut down.
void DictationArticleInputSession::onShowWordsChanged(const QList<Json>& showWords) {
    if (m_session && !m_session->isDisposed()) {
        m_session->state().modeState->setArticleShowWords(showWords);
    }
}

void DictationArticleInputSession::onTokenShowWordsChanged(int index, const Json& entry) {
    if (m_session && !m_session->isDisposed()) {
        m_session->state().modeState->setArticleShowWordToken(index, entry);
    }
}

void DictationArticleInputSession::onChanged(const QString& text) {
    if (!m_session || m_session->isDisposed()) {
        return;
    }
    DictationAnswerField* field = m_session->state().inputState->answerController;
    // Equal text is left alone, because setValue would also move the caret to the end.
    if (field && field->text() != text) {
        field->setValue(text, static_cast<int>(text.size()));
    }
}

void DictationArticleInputSession::onSubmitted() {
    if (m_session && !m_session->isDisposed()) {
        m_session->input().handleSubmit();
    }
}

void DictationArticleInputSession::onPrevious() {
    if (m_session && !m_session->isDisposed()) {
        m_session->input().previousSubmitFromKeyboard();
    }
}

void DictationArticleInputSession::onToggleAudioFromToken(const LongSentenceToken& token) {
    if (m_session && !m_session->isDisposed()) {
        m_session->playback().togglePracticeAudioFromToken(token);
    }
}

// Needs no session, so the voice panel can still be closed after the session has gone.
void DictationArticleInputSession::onInputFocus() {
    if (m_place.closeVoiceInputForKeyboard) {
        m_place.closeVoiceInputForKeyboard();
    }
}

void DictationArticleInputSession::onDisplaySettings() {
    if (m_place.openDisplaySettings) {
        m_place.openDisplaySettings();
    }
}

void DictationArticleInputSession::onFavoriteToken(const LongSentenceToken& token) {
    if (!m_session || m_session->isDisposed() || !m_place.favoriteWord) {
        return;
    }
    // Read at call time, so the token is matched against the session's current word and not one
    // remembered from when the config was built.
    const std::optional<WordData> sentence = m_session->state().currentWordData();
    if (!sentence) {
        return;
    }
    if (const std::optional<WordData> word = favoriteWordForToken(*sentence, token)) {
        m_place.favoriteWord(*word);
    }
}

ArticleInputConfig articleInputConfigFor(DictationSessionController* session,
                                         const ArticleInputPlace& place) {
    ArticleInputConfig config;
    // Set before the early return, so even a default config has a session object to call. It keeps
    // its own copy of `place`; later changes to the caller's struct don't reach it.
    config.session = std::make_shared<DictationArticleInputSession>(session, place);
    if (!session || session->isDisposed()) {
        return config;
    }
    const DictationState& state = session->state();
    const DictationModeState& mode = *state.modeState;
    const DictationPageDisplaySettings* display = displaySettings(*session);
    const bool article = mode.isArticle;
    // The answer under review is shown in full while its countdown runs.
    const bool showReviewDetails = state.reviewState.reviewActive;

    if (const std::optional<WordData> word = state.currentWordData()) {
        config.sentence = word->word;
        config.wordSplit = word->wordSplit();
        config.phonetic = word->phonetic;
        config.syllables = word->syllables();
        config.translation = word->transStr;
        config.imageSource = word->imageSrc();
        config.tokenImageSources = word->tokenImageSources();
    }
    if (const DictationAnswerField* field = state.inputState->answerController) {
        config.value = field->text();
    }
    config.initialShowWords = mode.articleShowWords;

    // Takes a pointer to member, so each setting is named together with the fallback used when
    // there are no page settings.
    const auto setting = [display](bool DictationPageDisplaySettings::*field, bool fallback) {
        return display ? display->*field : fallback;
    };
    // An active review wins over everything. Otherwise an article uses its own mode flag and other
    // input the page setting: with no review, an article whose flag is off hides the original even
    // if the page setting is on.
    config.showOriginal =
        showReviewDetails ||
        (article ? mode.articleInputShowOriginal
                 : setting(&DictationPageDisplaySettings::showOriginal, true));
    config.showTranslation =
        showReviewDetails ||
        (article ? mode.articleInputShowTranslation
                 : setting(&DictationPageDisplaySettings::showTranslation, true));
    config.showOriginalAfterFill =
        article || setting(&DictationPageDisplaySettings::showOriginalOnJump, true);
    // An explicit choice in the mode beats the layout: unset in a compact layout gives a single
    // line, while a stored false keeps several lines even there. Outside articles this is false.
    config.singleLineInput = article && mode.articleSingleLineInput.value_or(place.compactLayout);
    config.showImage = article ? mode.articleShowImage : state.reviewState.showWordImage;
    config.showFirstLetterHint =
        article ? mode.articleShowFirstLetter
                : setting(&DictationPageDisplaySettings::longSentenceFirstLetterHint, true);
    config.autoAdvanceOnCorrect = setting(&DictationPageDisplaySettings::showErrorCompare, true);
    // Blank phonetic text switches the display off even when the setting is on; syllables follow
    // the same rule but default to off.
    config.showPhonetic = setting(&DictationPageDisplaySettings::showPhonetic, true) &&
                          !jsIsBlank(config.phonetic);
    config.showSyllables = setting(&DictationPageDisplaySettings::showSyllables, false) &&
                           !jsIsBlank(config.syllables);
    const bool longSentenceInput = DictationStateUIExtension::isLongSentenceInput(
        state, session->settings().longSentenceEnabled());
    config.showTranslationBeforeInput = !article && longSentenceInput && place.compactLayout;
    // One of these conditions is enough to keep a new sentence from taking the focus, which would
    // otherwise go to the input while a page, panel or route is in front.
    config.suppressFocusOnSentenceChange =
        session->dependencies().pageCovered() || session->settingsPanelRouteClaimed() ||
        place.mobileAudioPanelOpen || state.audioState->voicePanelOpen;
    return config;
}

// Builds a word from the token's trimmed text. The id joins sentence id, token start and text, so
// a word that occurs twice in a sentence gets two ids: for sentence "s1", "the" starting at 0 and
// at 12 differ in the third part.
std::optional<WordData> favoriteWordForToken(const WordData& sentence,
                                             const LongSentenceToken& token) {
    const QString text = jsTrim(token.text);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const bool wholeSentence = text == jsTrim(sentence.word);
    WordData word;
    word.word = text;
    // The three-argument arg() substitutes in one pass, so a "%1" inside the token's text stays as
    // it is.
    word.id = QStringLiteral("dictation-token:%1:%2:%3")
                  .arg(sentence.id, QString::fromStdString(jsonDump(Json(token.relativeStart))),
                       text);
    word.originalIndex = sentence.originalIndex;
    // Phonetic, translation, syllables, audio and image describe the sentence as a whole, so they
    // are copied just when the token is the whole sentence, as with a one-word entry. A partial
    // token leaves them at their defaults.
    if (wholeSentence) {
        word.phonetic = sentence.phonetic;
        word.transStr = sentence.transStr;
        word.setSyllables(sentence.syllables());
        word.audioSrc = sentence.audioSrc;
        word.setImageSrc(sentence.imageSrc());
    }
    return word;
}

}  // namespace corvanta
