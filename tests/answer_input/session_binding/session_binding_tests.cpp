#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "fake_timers.h"
#include "no_frames.h"
#include "pages/dictation/article_input/article_input_session_binding.h"
#include "pages/dictation/article_input/tokenized_dictation_input_model.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/practice/practice_review_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/voice/dictation_voice_controller.h"
#include "widgets/app_processing_controller.h"
#include "eventually.h"

namespace corvanta {
namespace {

// The practice loop's far ends, recorded; everything between them and the input is the
// session's own (its settings, its input controller with the submit throttle).
struct SessionCalls {
    int submits = 0;
    int previous = 0;
    int audioToggles = 0;
    std::vector<LongSentenceToken> tokenToggles;
    int voicePanelClosures = 0;
    // The session's own review controller instead of the recording one.
    bool realReview = false;
};

class RecordingReview final : public PracticeReviewApi {
public:
    explicit RecordingReview(SessionCalls& calls) : m_calls(calls) {}
    void submitCurrentWord() override { ++m_calls.submits; }

private:
    SessionCalls& m_calls;
};

class RecordingNavigation final : public PracticeNavigationApi {
public:
    explicit RecordingNavigation(SessionCalls& calls) : m_calls(calls) {}
    void previousWord() override { ++m_calls.previous; }

private:
    SessionCalls& m_calls;
};

class RecordingPlayback final : public DictationPlaybackControllerApi {
public:
    explicit RecordingPlayback(SessionCalls& calls) : m_calls(calls) {}
    void togglePracticeAudio() override { ++m_calls.audioToggles; }
    void togglePracticeAudioFromToken(const LongSentenceToken& token) override {
        m_calls.tokenToggles.push_back(token);
    }

private:
    SessionCalls& m_calls;
};

class RecordingVoiceInput final : public DictationVoiceInputPresenterApi {
public:
    explicit RecordingVoiceInput(SessionCalls& calls) : m_calls(calls) {}
    void closeVoiceInputPanelForKeyboard() override { ++m_calls.voicePanelClosures; }

private:
    SessionCalls& m_calls;
};

class BindingFactory final : public DictationCollaboratorFactory {
public:
    explicit BindingFactory(SessionCalls& calls) : m_calls(calls) {}
    std::unique_ptr<DictationPlaybackControllerApi> playback(Root&) override {
        return std::make_unique<RecordingPlayback>(m_calls);
    }
    std::unique_ptr<PracticeReviewApi> practiceReview(Root& root) override {
        if (m_calls.realReview) {
            return DictationCollaboratorFactory::practiceReview(root);
        }
        return std::make_unique<RecordingReview>(m_calls);
    }
    std::unique_ptr<PracticeNavigationApi> practiceNavigation(Root&) override {
        return std::make_unique<RecordingNavigation>(m_calls);
    }
    std::unique_ptr<DictationVoiceInputPresenterApi> voiceInput(Root&) override {
        return std::make_unique<RecordingVoiceInput>(m_calls);
    }

private:
    SessionCalls& m_calls;
};

WordData sentence(const QString& text) {
    WordData word;
    word.word = text;
    word.id = QStringLiteral("s1");
    word.originalIndex = 4;
    word.phonetic = QStringLiteral(" /həˈləʊ/ ");
    word.setSyllables(QStringLiteral("hel-lo"));
    word.transStr = QStringLiteral("  你好，世界  ");
    word.audioSrc = QStringLiteral("https://audio.example/s1.mp3");
    word.setImageSrc(QStringLiteral("img/s1.png"));
    return word;
}

class SessionBinding : public ::testing::Test {
protected:
    void SetUp() override {
        overlay = std::make_unique<AppProcessingController>(
            std::make_shared<testing::NoFrames>(), timers.timers());
        DictationSessionEnvironment environment;
        environment.factory = std::make_shared<BindingFactory>(calls);
        environment.processing = overlay.get();
        environment.timers = timers.timers();
        environment.monotonicMs = [this] { return monotonic; };
        session = std::make_unique<DictationSessionController>(
            [] { return true; }, DictationPageConfiguration{}, nullptr, environment);
        session->initialize();
    }
    void TearDown() override {
        session.reset();
        QCoreApplication::processEvents();
    }

    DictationState& state() { return session->state(); }
    DictationPageDisplaySettings& display() {
        return dynamic_cast<DictationPageSettingsController&>(session->settings()).display;
    }
    void givenSentence(const QString& text) {
        state().setWordList({sentence(text)});
        state().currentIndex = 0;
        state().notifyCurrentWordChanged();
    }
    QString answer() { return state().inputState->answerController->text(); }

    testing::FakeTimers timers;
    qint64 monotonic = 10'000;
    SessionCalls calls;
    std::unique_ptr<AppProcessingController> overlay;
    std::unique_ptr<DictationSessionController> session;
};

TEST_F(SessionBinding, theConfigReadsTheCurrentWordAndTheSettingsOfItsSection) {
    givenSentence(QStringLiteral("Hello, world!"));
    state().inputState->answerController->setValue(QStringLiteral("hello"), 5);
    display().showOriginal = false;
    display().showTranslation = false;
    display().longSentenceFirstLetterHint = false;
    display().showErrorCompare = false;
    display().showSyllables = true;
    state().reviewState.showWordImage = false;
    ArticleInputPlace place;
    place.compactLayout = true;

    // GIVEN a focus-mode session WHEN the config is read THEN the page's own settings count.
    ArticleInputConfig focus = articleInputConfigFor(session.get(), place);
    EXPECT_EQ(focus.sentence, QStringLiteral("Hello, world!"));
    EXPECT_EQ(focus.value, QStringLiteral("hello"));
    EXPECT_FALSE(focus.showOriginal);
    EXPECT_FALSE(focus.showTranslation);
    EXPECT_FALSE(focus.showFirstLetterHint);
    EXPECT_FALSE(focus.autoAdvanceOnCorrect);
    EXPECT_FALSE(focus.showImage);
    EXPECT_FALSE(focus.singleLineInput);
    EXPECT_EQ(focus.phoneticDisplayText(), QString::fromUtf8("/həˈləʊ/ hel-lo"));
    EXPECT_TRUE(focus.showOriginalAfterFill);
    display().showOriginalOnJump = false;
    EXPECT_FALSE(articleInputConfigFor(session.get(), place).showOriginalAfterFill);

    // WHEN the section is an article THEN its own switches decide and the compact layout
    // makes the row single-line unless the learner chose.
    state().modeState->isArticle = true;
    state().modeState->articleInputShowOriginal = true;
    state().modeState->articleInputShowTranslation = true;
    state().modeState->articleShowFirstLetter = true;
    state().modeState->articleShowImage = true;
    ArticleInputConfig article = articleInputConfigFor(session.get(), place);
    EXPECT_TRUE(article.showOriginal);
    EXPECT_TRUE(article.showTranslation);
    EXPECT_TRUE(article.showOriginalAfterFill);
    EXPECT_TRUE(article.showFirstLetterHint);
    EXPECT_TRUE(article.showImage);
    EXPECT_TRUE(article.singleLineInput);
    EXPECT_FALSE(article.showTranslationBeforeInput);
    state().modeState->articleSingleLineInput = false;
    EXPECT_FALSE(articleInputConfigFor(session.get(), place).singleLineInput);

    // WHEN the voice panel is open or the settings panel holds the route THEN a sentence
    // change does not take the focus.
    EXPECT_FALSE(article.suppressFocusOnSentenceChange);
    state().audioState->voicePanelOpen = true;
    EXPECT_TRUE(articleInputConfigFor(session.get(), place).suppressFocusOnSentenceChange);

    // WHEN a review countdown runs THEN its details show the answer and the translation,
    // whatever the switches say.
    state().modeState->articleInputShowOriginal = false;
    state().modeState->articleInputShowTranslation = false;
    EXPECT_FALSE(articleInputConfigFor(session.get(), place).showOriginal);
    state().reviewState.reviewActive = true;
    const ArticleInputConfig reviewing = articleInputConfigFor(session.get(), place);
    EXPECT_TRUE(reviewing.showOriginal);
    EXPECT_TRUE(reviewing.showTranslation);
}

TEST_F(SessionBinding, withoutASessionTheConfigIsEmptyAndItsCallsDoNothing) {
    ArticleInputConfig config = articleInputConfigFor(nullptr, {});
    EXPECT_TRUE(config.sentence.isEmpty());
    EXPECT_TRUE(config.value.isEmpty());
    config.session->onChanged(QStringLiteral("x"));
    config.session->onSubmitted();

    // A session that went away takes no more calls.
    givenSentence(QStringLiteral("a cat"));
    ArticleInputConfig bound = articleInputConfigFor(session.get(), {});
    session.reset();
    bound.session->onChanged(QStringLiteral("x"));
    bound.session->onSubmitted();
    EXPECT_EQ(calls.submits, 0);
}

TEST_F(SessionBinding, theInputFollowsTheSessionAndPublishesIntoIt) {
    givenSentence(QStringLiteral("Hello, world!"));
    TokenizedDictationInputModel model;
    model.followSession(session.get());
    ASSERT_EQ(model.tokenCount(), 4);
    EXPECT_EQ(model.tokenText(2), QStringLiteral("world"));

    // GIVEN the tokens of the session's sentence WHEN the learner types both words THEN the
    // session's answer is the sentence itself and its show-words hold each token.
    model.tokenFocusChanged(0, true);
    model.tokenChanged(0, QStringLiteral("hello"), 0);
    // Each keystroke is its own event: the publish's echo guard lapses in between.
    QCoreApplication::processEvents();
    model.tokenChanged(2, QStringLiteral("WORLD"), 0);
    EXPECT_EQ(answer(), QStringLiteral("Hello, world!"));
    ASSERT_EVENTUALLY_EQ(state().modeState->articleShowWords.size(), 4, 1000);
    EXPECT_EQ(state().modeState->articleShowWords.at(2).value("input_letter", ""), "WORLD");
    EXPECT_TRUE(state().modeState->articleShowWords.at(2).value("correct", false));
    // The session's echo of that answer does not come back into the tokens.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.fieldText(2), QStringLiteral("WORLD"));

    // WHEN Enter is pressed THEN the session's input controller submits, once per 200 ms.
    model.keyEvent(0, Qt::Key_Return, Qt::NoModifier, false, false);
    model.keyEvent(0, Qt::Key_Return, Qt::NoModifier, false, false);
    EXPECT_EQ(calls.submits, 1);
    monotonic += 250;
    model.keyEvent(0, Qt::Key_Return, Qt::ShiftModifier, false, false);
    EXPECT_EQ(calls.previous, 1);

    // WHEN the session empties its answer THEN the tokens start a fresh attempt.
    state().inputState->answerController->setValue(QString(), 0);
    ASSERT_EVENTUALLY_EQ(model.fieldText(0), QString(), 1000);
    EXPECT_EQ(model.fieldText(2), QString());

    // WHEN the next sentence becomes current THEN the input rebuilds for it.
    givenSentence(QStringLiteral("$5 each"));
    ASSERT_EVENTUALLY_EQ(model.tokenText(0), QStringLiteral("$5"), 1000);
}

TEST_F(SessionBinding, aControlTapPlaysFromItsTokenAndSettingsRedrawTheInput) {
    givenSentence(QStringLiteral("a cat"));
    display().showErrorCompare = false;
    TokenizedDictationInputModel model;
    model.followSession(session.get());
    EXPECT_FALSE(model.autoAdvanceOnCorrect());

    display().showErrorCompare = true;
    state().bumpSettingsRevision();
    ASSERT_EVENTUALLY(model.autoAdvanceOnCorrect(), 1000);

    // GIVEN the focus on the second word WHEN Control+Space is pressed THEN the session's
    // audio toggles from that token's place, not from the sentence start.
    model.tokenFocusChanged(1, true);
    model.keyEvent(1, Qt::Key_Space, Qt::ControlModifier, false, false);
    EXPECT_EQ(calls.audioToggles, 0);
    ASSERT_EQ(calls.tokenToggles.size(), 1u);
    EXPECT_EQ(calls.tokenToggles[0].text, QStringLiteral("cat"));
    EXPECT_DOUBLE_EQ(calls.tokenToggles[0].relativeStart, 0.4);
}

// GIVEN the input of a session on a page WHEN the learner taps the translation (or a shown
// answer) THEN the page's settings panel opens on its display tab; WHEN the learner goes to
// the keyboard THEN the session's voice panel closes. Without a page the tap opens nothing.
TEST_F(SessionBinding, theTranslationTapOpensThePagesDisplayTabAndTypingClosesTheVoicePanel) {
    givenSentence(QStringLiteral("a cat"));
    TokenizedDictationInputModel model;
    model.followSession(session.get());
    model.openDisplaySettings();
    QList<int> tabs;
    DictationPageActions actions;
    actions.openSettingsTab = [&tabs](int tab) { tabs << tab; };
    session->dependencies().setPageActions(std::move(actions));
    model.openDisplaySettings();
    EXPECT_EQ(tabs, QList<int>{2});

    model.inputFocused();
    EXPECT_EQ(calls.voicePanelClosures, 1);
}

class SessionBindingWithReview : public SessionBinding {
protected:
    void SetUp() override {
        calls.realReview = true;
        SessionBinding::SetUp();
    }
};

TEST_F(SessionBindingWithReview, aReviewCountdownRevealsTheTokensAnswersUntilItEnds) {
    state().modeState->isArticle = true;
    state().modeState->articleInputShowOriginal = false;
    givenSentence(QStringLiteral("a cat"));
    TokenizedDictationInputModel model;
    model.followSession(session.get());
    EXPECT_FALSE(model.shouldShowAnswer(1));

    // The review controller's start and end of a countdown, as a wrong answer makes them.
    auto& review = dynamic_cast<PracticeReviewController&>(session->dependencies().practiceReview());
    review.startReview(false);
    ASSERT_EVENTUALLY(model.shouldShowAnswer(1), 1000);
    review.stopReview();
    ASSERT_EVENTUALLY(!model.shouldShowAnswer(1), 1000);
}

TEST_F(SessionBinding, aSpokenAnswerToATokenizedSentenceRebuildsItsShowWordsOnceInstalled) {
    state().modeState->isArticle = true;
    givenSentence(QStringLiteral("Hello world."));
    auto* voice = dynamic_cast<DictationVoiceController*>(&session->dependencies().voice());
    ASSERT_NE(voice, nullptr);

    // Not installed: the session has no builder of its own and leaves the show-words alone.
    voice->applyTranscript(QStringLiteral("Hello word"));
    EXPECT_EQ(answer(), QStringLiteral("hello word"));
    EXPECT_TRUE(state().modeState->articleShowWords.isEmpty());

    // Installed: the same answer spoken again becomes one entry per token.
    installVoiceShowWordsBuilder(*session);
    voice->applyTranscript(QStringLiteral("Hello word"));
    const QList<Json>& words = state().modeState->articleShowWords;
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ(words[0]["letter"], "Hello");
    EXPECT_EQ(words[0]["class"], "letter");
    EXPECT_EQ(words[0]["correct"], true);
    EXPECT_EQ(words[1]["letter"], "world");
    EXPECT_EQ(words[1]["class"], "wrong");
    EXPECT_EQ(words[1]["correct"], false);
    EXPECT_EQ(words[2]["class"], "punctuation");
}

TEST(FavoriteWordForToken, aTokenOfALongerSentenceCarriesOnlyItsTextAndItsPlace) {
    const WordData whole = sentence(QStringLiteral("Hello"));
    LongSentenceToken token{QStringLiteral(" Hello "), false, 0.0, false};
    const std::optional<WordData> alone = favoriteWordForToken(whole, token);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->id, QStringLiteral("dictation-token:s1:0.0:Hello"));
    EXPECT_EQ(alone->originalIndex, 4);
    EXPECT_EQ(alone->audioSrc, whole.audioSrc);
    EXPECT_EQ(alone->transStr, whole.transStr);
    EXPECT_EQ(alone->imageSrc(), whole.imageSrc());

    const WordData longer = sentence(QStringLiteral("Hello, world!"));
    token = LongSentenceToken{QStringLiteral("world"), false, 0.5384615384615384, true};
    const std::optional<WordData> part = favoriteWordForToken(longer, token);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->id, QStringLiteral("dictation-token:s1:0.5384615384615384:world"));
    EXPECT_TRUE(part->audioSrc.isEmpty());
    EXPECT_TRUE(part->phonetic.isEmpty());
    EXPECT_TRUE(part->transStr.isEmpty());
    EXPECT_TRUE(part->imageSrc().isEmpty());

    EXPECT_FALSE(favoriteWordForToken(longer, LongSentenceToken{QStringLiteral("  ")}));
}

}  // namespace
}  // namespace corvanta
