/*
 * Follows translation audio from raw text to a playable source. The first tests cover plain
 * functions that clean the text, choose up to three languages, pick a voice and order the words.
 * The fixture tests then prepare a section: existing sources are looked up under several models,
 * missing ones are generated in a batch, and the results are preloaded and written back to the
 * words. The speech service and network are fakes that tests fill beforehand, and the section key
 * can change midway to show that late results are dropped.
 */
#include "pages/dictation/playback/dictation_translation_audio_playback.h"
#include "pages/dictation/playback/translation_speech_text.h"
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/reliable_audio_service.h"
#include "services/audio/shared_audio_session.h"
#include "services/backend/backend_interface_text.h"
#include "services/storage/app_directories.h"

#include "audio_bytes.h"
#include "fake_audio_service.h"
#include "fake_audio_network.h"
#include "fake_ffmpeg_runner.h"
#include "fake_speech_api.h"
#include "fake_timers.h"
#include "task_outcome.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::FakeAudioNetwork;

TEST(CleanTranslationForSpeech, eachStepTurnsMarksIntoPausesOrDropsThem) {
    struct Case {
        const char* input;
        const char* spoken;
    };
    // The full-width semicolon is the pause mark. Numeric entities become pauses and are not
    // decoded, while brackets turn into pauses around their content or vanish with a word-class
    // mark. Runs of pauses shrink to one and those at the ends are cut, so "vt. ; vi. 跑" leaves
    // just 跑. Input made of markup alone gives an empty string.
    const std::vector<Case> cases = {
        {"<b>apple</b><br />pear", "apple；pear"},
        {"a&#x4E2D;b&#20013;c", "a；b；c"},
        {"fish &amp; chips&nbsp;&quot;hot&quot;", "fish；chips；hot"},
        {"apple (adj.) red", "apple；red"},
        {"【名词】苹果", "苹果"},
        {"苹果（水果）", "苹果；水果"},
        {"one / two → three", "one；two；three"},
        {"n. apple", "apple"},
        {"adj. 红色的", "红色的"},
        {"vt. ; vi. 跑", "跑"},
        {"释义：苹果", "苹果"},
        {"Translation: apple", "apple"},
        {"apple n.", "apple"},
        {"apple [N]", "apple"},
        {" ；, —apple、 ", "apple"},
        {"苹果;；水果 ； 果", "苹果；水果；果"},
        {"big\u3000\u00a0 red", "big red"},
        {"<br>", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanTranslationForSpeech(QString::fromUtf8(c.input)), QString::fromUtf8(c.spoken))
            << c.input;
    }
}

// Of the six entries, zh-Hans falls away because zh_cn already stands for that language, and the
// first ja entry because it cleans to nothing, which lets the second ja take its place. French
// would be a fourth language and is left out.
TEST(TranslationItemsForSpeech, theFirstOfThreeLanguagesCutToThirtyCodePoints) {
    WordData word;
    word.word = QStringLiteral("apple");
    // Each of these characters is one QChar, so the first 30 units are also the first 30 code
    // points.
    const QString long40 = QString(40, QChar(u'苹'));
    word.setTranslateList({{"zh_cn", long40, ""},
                           {"zh-Hans", "苹果", ""},
                           {"en", "n. apple", "e.mp3"},
                           {"ja", "<br>", ""},
                           {"ja", "りんご", ""},
                           {"fr", "pomme", ""}});
    const QList<WordTranslation> items = translationItemsForSpeech(word);
    // Must hold before the entries are indexed.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].languageCode, QStringLiteral("zh_cn"));
    EXPECT_EQ(items[0].text, QString(30, QChar(u'苹')));
    EXPECT_EQ(items[1].text, QStringLiteral("apple"));
    EXPECT_EQ(items[1].audioSrc, QStringLiteral("e.mp3"));
    EXPECT_EQ(items[2].languageCode, QStringLiteral("ja"));
    EXPECT_EQ(items[2].text, QStringLiteral("りんご"));
}

TEST(TranslationSpeakerForLanguage, vietnameseHasItsOwnVoiceOthersTheirFirstStandardOne) {
    EXPECT_EQ(translationSpeakerForLanguage("vi").name(), QStringLiteral("vi-VN-Standard-A"));
    EXPECT_EQ(translationSpeakerForLanguage("ja").name(), QStringLiteral("ja-JP-Standard-C"));
    // The Chinese voice is checked by its family alone, which leaves the exact voice open.
    EXPECT_TRUE(translationSpeakerForLanguage("zh_cn").name().contains(QLatin1String("Standard")));
}

// The id doubles as the word's text, and the translation goes into transStr, which the tests below
// see again under the language zh_cn.
WordData wordWith(const QString& id, const QString& zh) {
    WordData word;
    word.id = id;
    word.word = id;
    word.transStr = zh;
    return word;
}

TEST(TranslationPreparationOrder, startsAtTheWordAboutToPlayThenWrapsAround) {
    const QList<WordData> words{wordWith("a", "一"), wordWith("b", "二"), wordWith("c", "三")};
    const auto ids = [](const QList<WordData>& list) {
        QStringList out;
        for (const WordData& word : list) {
            out << word.id;
        }
        return out;
    };
    EXPECT_EQ(ids(translationPreparationOrder(words, 0)), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ids(translationPreparationOrder(words, 2)), (QStringList{"c", "a", "b"}));
    // Beyond the list counts as its last word, below it as its first.
    EXPECT_EQ(ids(translationPreparationOrder(words, 9)), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(ids(translationPreparationOrder(words, -1)), (QStringList{"a", "b", "c"}));
    // An empty list has no last word to clamp to, so it must give an empty order whatever the
    // index.
    EXPECT_TRUE(translationPreparationOrder({}, 3).isEmpty());
}

// Mounted state and section key are passed as callbacks, so a test can change them while a
// preparation is under way.
class DictationTranslationAudioPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_fakes.root.isValid());
        DictationTranslationAudioInputs in;
        in.mounted = [this] { return m_mounted; };
        in.sectionKey = [this] { return m_sectionKey; };
        // A write is stored as the word's id paired with "language=source", which lets one
        // comparison check all three.
        in.writeBack = [this](const WordData& word, const QString& language, const QString& source) {
            m_writes.append({word.id, language + QLatin1Char('=') + source});
        };
        // Plain pointers: the fixture keeps ownership of both services.
        in.speech = &m_speech;
        in.audio = m_fakes.service.get();
        m_playback = std::make_unique<DictationTranslationAudioPlayback>(std::move(in));
    }
    // The playback object goes first, because m_sectionKey and m_writes, which its callbacks use,
    // are declared after it and would otherwise be destroyed before it.
    void TearDown() override { m_playback.reset(); }

    // Runs a preparation to its end and returns the progress pairs, done count first and total
    // second.
    std::vector<std::pair<int, int>> prepareWhole(const QList<WordData>& words) {
        std::vector<std::pair<int, int>> progress;
        const auto done = awaitOutcome(m_playback->prepareWholeSectionForPlayback(
            m_sectionKey, [&](int d, int t) { progress.emplace_back(d, t); }, words));
        EXPECT_TRUE(done.value);
        return progress;
    }
    // Registers MP3 bytes for an address, so that preloading it can succeed.
    void answerAudio(const QString& url) { m_fakes.network->answer(url, testing::FakeAudioService::mp3()); }

    testing::FakeAudioService m_fakes;
    testing::FakeSpeechApi m_speech{std::make_shared<FakeAudioNetwork>()};
    std::unique_ptr<DictationTranslationAudioPlayback> m_playback;
    bool m_mounted = true;
    QString m_sectionKey = QStringLiteral("book_0_0_a");
    QList<std::pair<QString, QString>> m_writes;
};

TEST_F(DictationTranslationAudioPlaybackTest, anExistingSourceWinsByModelPriorityElseOneChirpBatch) {
    // GIVEN "苹果" exists under "wavenet" and "studio", "香蕉" nowhere
    const QString studio = QStringLiteral("https://tts.example/studio-apple.mp3");
    // The same text has a source under two models, so the result shows which model is preferred:
    // studio over wavenet.
    m_speech.existingSources["wavenet"]["苹果"] = QStringLiteral("https://tts.example/wavenet.mp3");
    m_speech.existingSources["studio"]["苹果"] = studio;
    m_speech.batchSources["香蕉"] = QStringLiteral("https://tts.example/banana.mp3");
    // The banana address gets no answer on purpose, so its preload fails and the remote address
    // has to serve.
    answerAudio(studio);

    const auto progress = prepareWhole({wordWith("apple", "苹果"), wordWith("banana", "香蕉"),
                                        wordWith("apples", "苹果")});

    // THEN five models were asked at once, and only the missing key was generated, by chirp3_hd
    ASSERT_EQ(m_speech.queries.size(), 5);
    EXPECT_EQ(m_speech.queries[0].model, QStringLiteral("chirp3_hd"));
    // Three words but two items, because "apple" and "apples" share the translation 苹果.
    EXPECT_EQ(m_speech.queries[0].items.size(), 2);
    ASSERT_EQ(m_speech.batches.size(), 1);
    EXPECT_EQ(m_speech.batches[0].model, QStringLiteral("chirp3_hd"));
    ASSERT_EQ(m_speech.batches[0].items.size(), 1);
    EXPECT_EQ(m_speech.batches[0].items[0].word, QStringLiteral("香蕉"));
    // Progress counts distinct translations, not words, so it runs from 0 of 2 to 2 of 2.
    EXPECT_EQ(progress.front(), std::make_pair(0, 2));
    EXPECT_EQ(progress.back(), std::make_pair(2, 2));
    // AND the sources went back into the words; the preloaded one plays from the cache, the
    // one whose preload failed from its remote address
    EXPECT_EQ(m_writes.size(), 3);
    EXPECT_EQ(m_writes[0], std::make_pair(QStringLiteral("apple"), QStringLiteral("zh_cn=") + studio));
    const auto apple = m_playback->playableSourcesFor(wordWith("apples", "苹果"));
    ASSERT_EQ(apple.size(), 1);
    EXPECT_TRUE(apple[0].source.startsWith(QLatin1String("file://")));
    EXPECT_EQ(m_playback->playableSourcesFor(wordWith("banana", "香蕉")),
              (QList<TranslationAudioPlaybackSource>{
                  {"zh_cn", QStringLiteral("https://tts.example/banana.mp3")}}));
    // Stored as zh_cn and found as zh-CN, so the spelling of a language code must not matter in
    // lookups.
    EXPECT_EQ(m_playback->cloudSourceFor(wordWith("apple", "苹果"), "zh-CN"), studio);
}

TEST_F(DictationTranslationAudioPlaybackTest, aPreparedSectionAnswersAtOnceUntilItsLanguagesChange) {
    m_speech.batchSources["苹果"] = QStringLiteral("https://tts.example/a.mp3");
    prepareWhole({wordWith("apple", "苹果")});
    ASSERT_EQ(m_speech.batches.size(), 1);

    // A finished section reports 1 of 1 in a single step and sends no queries, so the count below
    // stays at five.
    EXPECT_EQ(prepareWhole({wordWith("apple", "苹果")}), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(m_speech.queries.size(), 5);

    WordData english = wordWith("apple", "苹果");
    english.setTranslateList({{"zh_cn", "苹果", ""}, {"en", "apple", ""}});
    prepareWhole({english});
    // Adding English changes what the section needs, so the five models are asked again: 5 + 5 =
    // 10.
    EXPECT_EQ(m_speech.queries.size(), 10);
}

// The failure is remembered: asking again for the same word must not send a second batch, and the
// word offers no source instead of a broken one.
TEST_F(DictationTranslationAudioPlaybackTest, aFailedGenerationIsPreparedOnceAndLeftOut) {
    m_speech.failBatches = true;
    prepareWhole({wordWith("apple", "苹果")});
    awaitOutcome(m_playback->ensureAudioReadyForWord(wordWith("apple", "苹果")));
    EXPECT_EQ(m_speech.batches.size(), 1);
    EXPECT_TRUE(m_playback->playableSourcesFor(wordWith("apple", "苹果")).isEmpty());
}

// The section key is changed while the batch is held back, so the answer arrives for a section
// that is no longer current and must be neither written back nor remembered.
TEST_F(DictationTranslationAudioPlaybackTest, workForALeftSectionStoresNothing) {
    m_speech.holdBatches = true;
    m_speech.batchSources["苹果"] = QStringLiteral("https://tts.example/a.mp3");
    // An empty progress callback is accepted.
    auto preparing = m_playback->prepareWholeSectionForPlayback(m_sectionKey, {},
                                                                {wordWith("apple", "苹果")});
    // The batch must be out before the key changes, otherwise the test would not cover an answer
    // that comes too late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_speech.batches.size() == 1; }, 5000));
    m_sectionKey = QStringLiteral("book_0_0_b");
    m_speech.releaseBatches();
    awaitOutcome(std::move(preparing));
    EXPECT_TRUE(m_writes.isEmpty());
    EXPECT_FALSE(m_playback->cloudSourceFor(wordWith("apple", "苹果"), "zh_cn"));
}

}  // namespace
}  // namespace corvanta
