/*
 * Drives the preparer that fills in speech for words without audio, with a scripted speech fake in
 * place of the real service. One prepare() call picks the words that need audio, requests them as
 * a batch, hands the returned sources to applySource and then sends records through reportUpdates.
 * The fixture's fields play the page: the preparer reads them through callbacks, so a test can
 * change the section while a batch is still open.
 */
#include "pages/dictation/playback/dictation_missing_audio_preparer.h"

#include "fake_audio_network.h"
#include "fake_speech_api.h"
#include "task_outcome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

const VocabularySpeaker kVoice(QStringLiteral("US"), QStringLiteral("en-US"),
                               QStringLiteral("en-US-Standard-D"));

WordData wordOf(const QString& id, const QString& text, const QString& audioSrc = {}) {
    WordData word;
    word.id = id;
    word.word = text;
    word.audioSrc = audioSrc;
    return word;
}

class DictationMissingAudioPreparerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callbacks read the fields when called, so a change made after SetUp is seen by the
        // next check, even inside a running prepare().
        DictationMissingAudioInputs in;
        in.mounted = [this] { return m_mounted; };
        in.isArticle = [this] { return m_article; };
        in.sectionKey = [this] { return m_sectionKey; };
        in.sectionGeneration = [this] { return m_generation; };
        in.corpusId = [this] { return m_corpusId; };
        in.voiceForWord = [](const WordData&) { return kVoice; };
        in.speech = &m_speech;
        in.applySource = [this](const WordData& word, const QString& source) {
            m_applied.append({word.id, source});
        };
        in.reportUpdates = [this](Json updates) -> QCoro::Task<> {
            m_reports.push_back(std::move(updates));
            co_return;
        };
        m_preparer = std::make_unique<DictationMissingAudioPreparer>(std::move(in));
    }

    // Declared before m_preparer, which keeps a pointer to it: members are destroyed in reverse
    // order, so the fake outlives the preparer.
    testing::FakeSpeechApi m_speech{std::make_shared<testing::FakeAudioNetwork>()};
    std::unique_ptr<DictationMissingAudioPreparer> m_preparer;
    bool m_mounted = true;
    bool m_article = false;
    QString m_sectionKey = QStringLiteral("book_0_0_s1");
    quint64 m_generation = 3;
    // The surrounding spaces test trimming: the reported record must carry s1.
    QString m_corpusId = QStringLiteral(" s1 ");
    QList<std::pair<QString, QString>> m_applied;
    std::vector<Json> m_reports;
};

TEST_F(DictationMissingAudioPreparerTest, wordsOfOneTextAndVoiceShareOneGeneratedSource) {
    // GIVEN two spellings of one word, a blank word and a word that has audio
    m_speech.batchSources.insert(QStringLiteral("Apple"), QStringLiteral(" https://tts/apple.mp3 "));
    // " Apple " and "apple" match after trimming and ignoring case, and the first one's trimmed
    // spelling names the item. Word 3 is blank and word 4 already has a source, so four words give
    // one item.
    const QList<WordData> words{wordOf("1", " Apple "), wordOf("2", "apple"), wordOf("3", "  "),
                                wordOf("4", "pear", "https://x/pear.mp3")};

    awaitOutcome(m_preparer->prepare(words));

    // THEN one "studio" item, both words get the source, and one record is reported
    ASSERT_EQ(m_speech.batches.size(), 1);
    EXPECT_EQ(m_speech.batches[0].model, QStringLiteral("studio"));
    ASSERT_EQ(m_speech.batches[0].items.size(), 1);
    EXPECT_EQ(m_speech.batches[0].items[0].word, QStringLiteral("Apple"));
    EXPECT_EQ(m_speech.batches[0].items[0].i, 0);
    const QString source = QStringLiteral("https://tts/apple.mp3");
    EXPECT_EQ(m_applied, (QList<std::pair<QString, QString>>{{"1", source}, {"2", source}}));
    ASSERT_EQ(m_reports.size(), 1U);
    EXPECT_EQ(m_reports[0], Json::parse(R"([{"corpus_id":"s1","word":"Apple",
                                             "audio_src":"https://tts/apple.mp3"}])"));
}

TEST_F(DictationMissingAudioPreparerTest, twelveHundredRecordsGoInChunksOfFiveHundred) {
    // No two texts match, so 1200 words give 1200 records: 500, 500 and a last part of 200 that
    // ends with word1199.
    QList<WordData> words;
    for (int i = 0; i < 1200; ++i) {
        const QString text = QStringLiteral("word%1").arg(i);
        words.append(wordOf(QString::number(i), text));
        m_speech.batchSources.insert(text, QStringLiteral("https://tts/") + text);
    }
    awaitOutcome(m_preparer->prepare(words));
    ASSERT_EQ(m_reports.size(), 3U);
    EXPECT_EQ(m_reports[0].size(), 500U);
    EXPECT_EQ(m_reports[1].size(), 500U);
    EXPECT_EQ(m_reports[2].size(), 200U);
    EXPECT_EQ(m_reports[2].back()["word"], "word1199");
}

TEST_F(DictationMissingAudioPreparerTest, withoutACorpusIdOrInAnArticleNothingIsReported) {
    m_speech.batchSources.insert(QStringLiteral("apple"), QStringLiteral("https://tts/apple.mp3"));
    // A corpus id of spaces counts as none: the word still gets its source, but no record is sent.
    m_corpusId = QStringLiteral("  ");
    awaitOutcome(m_preparer->prepare({wordOf("1", "apple")}));
    EXPECT_EQ(m_applied.size(), 1);
    EXPECT_TRUE(m_reports.empty());

    m_article = true;
    awaitOutcome(m_preparer->prepare({wordOf("1", "apple")}));
    // Still the one batch of the first call: in an article no speech is requested.
    EXPECT_EQ(m_speech.batches.size(), 1);
}

TEST_F(DictationMissingAudioPreparerTest, leavingTheSectionDuringTheBatchAppliesAndReportsNothing) {
    // Each pass changes one thing that is checked after the batch: 0 the mounted flag, 1 the
    // generation, 2 the section key. All three are restored first, because the previous pass left
    // one changed.
    for (const int leave : {0, 1, 2}) {
        SCOPED_TRACE(leave);
        m_mounted = true;
        m_generation = 3;
        m_sectionKey = QStringLiteral("book_0_0_s1");
        m_speech.holdBatches = true;
        m_speech.batchSources.insert(QStringLiteral("apple"), QStringLiteral("https://tts/apple.mp3"));
        // The task starts running at the call and stops at the held batch, so the change below
        // lands between request and answer.
        auto preparing = m_preparer->prepare({wordOf("1", "apple")});
        if (leave == 0) {
            m_mounted = false;
        } else if (leave == 1) {
            ++m_generation;
        } else {
            m_sectionKey = QStringLiteral("book_0_0_s2");
        }
        m_speech.releaseBatches();
        EXPECT_TRUE(awaitOutcome(std::move(preparing)).value);
        EXPECT_TRUE(m_applied.isEmpty());
        EXPECT_TRUE(m_reports.empty());
    }
}

TEST_F(DictationMissingAudioPreparerTest, aFailedBatchEndsQuietly) {
    m_speech.failBatches = true;
    const auto done = awaitOutcome(m_preparer->prepare({wordOf("1", "apple")}));
    // The speech failure stays inside prepare(): the awaited task finishes normally and the caller
    // sees no exception.
    EXPECT_TRUE(done.value);
    EXPECT_FALSE(done.error);
    EXPECT_TRUE(m_applied.isEmpty());
}

}  // namespace
}  // namespace corvanta
