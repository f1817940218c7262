#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "coroutine_gate.h"
#include "services/example_sentences/example_sentence_service.h"
#include "services/utils/json.h"
#include "l10n/uii18n.h"
#include "task_outcome.h"

using namespace corvanta;

namespace {

// Reads a corpus held in memory, counting reads; a gate can hold the read, and the first
// `failures` reads fail.
struct FakeCorpusAsset {
    Json records = Json::array();
    int reads = 0;
    int failures = 0;
    corvanta::testing::CoroutineGate* gate = nullptr;
    QString lastPath;

    std::function<QCoro::Task<QByteArray>(QString)> loader() {
        return [this](QString path) -> QCoro::Task<QByteArray> {
            ++reads;
            lastPath = path;
            if (gate) {
                auto wait = gate->wait();
                co_await wait;
            }
            if (failures > 0) {
                --failures;
                throw AppException(QStringLiteral("disk unreadable"));
            }
            co_return QByteArray::fromStdString(jsonDump(records));
        };
    }

    void add(const char* sentence, const char* translation = "译文") {
        records.push_back({{"sentence", sentence}, {"translation", translation}, {"test", "Test1"}});
    }
};

// bound - 1 for every draw: the reservoir keeps the first 50 matches and the shuffles keep
// the order, so results read in file order.
ExampleSentenceRandom lastOfRange() {
    return [](quint64 bound) { return bound - 1; };
}

QStringList texts(const QList<ExampleSentence>& sentences) {
    QStringList out;
    for (const ExampleSentence& sentence : sentences) {
        out.append(sentence.sentence);
    }
    return out;
}

class ExampleSentenceServiceTest : public ::testing::Test {
protected:
    void SetUp() override { test::awaitOutcome(UiI18n::initialize()); }

    std::unique_ptr<ExampleSentenceService> makeService(bool ordered = true) {
        ExampleSentenceServiceOptions options;
        options.assetLoader = asset.loader();
        if (ordered) {
            options.randomSource = lastOfRange;
        }
        return std::make_unique<ExampleSentenceService>(options);
    }

    QList<ExampleSentence> search(ExampleSentenceService& service, const QString& word) {
        auto outcome = test::awaitOutcome(service.loadForWord(word));
        EXPECT_FALSE(outcome.error) << word.toStdString();
        return outcome.value.value_or(QList<ExampleSentence>());
    }

    FakeCorpusAsset asset;
};

}  // namespace

TEST_F(ExampleSentenceServiceTest, MatchesWholeWordsAndPhrasesWithoutRegardToCase) {
    // GIVEN sentences that hold the searched words whole, inside longer words and with
    // punctuation or doubled spaces around them
    for (const char* sentence :
         {"The cat sat.", "CAT!", "A concatenate call.", "Buy cat_food now.", "Send an e-mail.",
          "xe-mail is not it.", "Please take care of it.", "Take  care of it twice.",
          "Take a seat.", "Handle with care.", "We give up.", "Give it up.",
          "我有一只猫。", "猫a字"}) {
        asset.add(sentence);
    }
    asset.records.push_back("not an object: it stays in the list and never matches cat");
    asset.records.push_back({{"text", "A cat text without a sentence key."}});
    const auto service = makeService();

    struct Case {
        const char* word;
        QStringList expected;
    };
    const Case cases[] = {
        {"cat", {"The cat sat.", "CAT!"}},
        {"e-mail", {"Send an e-mail."}},
        // The phrase and then its pieces of three or more characters.
        {"take care of", {"Please take care of it.", "Take  care of it twice.", "Take a seat.",
                          "Handle with care."}},
        // Only one piece has three characters: the whole phrase alone.
        {"give up", {"We give up."}},
        // No ASCII word: every record is scanned.
        {"猫", {"我有一只猫。"}},
        {"zebra", {}},
    };
    for (const Case& c : cases) {
        QStringList found = texts(search(*service, QString::fromUtf8(c.word)));
        QStringList expected = c.expected;
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << c.word;
    }
    EXPECT_EQ(asset.lastPath, QStringLiteral("assets/words/sample_sentence.decoded.json"));
    EXPECT_EQ(asset.reads, 1);
}

TEST_F(ExampleSentenceServiceTest, SamplesAtMostFiftyDistinctSentencesAndKeepsTheSample) {
    // GIVEN 120 distinct sentences with "apple", one of them repeated, and 3 with "pear"
    for (int i = 0; i < 120; ++i) {
        asset.add(QStringLiteral("An apple number %1.").arg(i).toUtf8().constData());
    }
    asset.add("An apple number 0.");
    for (const char* sentence : {"One pear.", "Two pear.", "Two pear.", "Three pear."}) {
        asset.add(sentence);
    }
    const auto service = makeService();

    // WHEN searching
    const QList<ExampleSentence> apples = search(*service, QStringLiteral("Apple"));
    const QList<ExampleSentence> pears = search(*service, QStringLiteral("pear"));

    // THEN the sample holds 50 (here the first 50 in file order), and repeats appear once
    ASSERT_EQ(apples.size(), ExampleSentenceService::kSampleLimit);
    EXPECT_EQ(apples.first().sentence, QStringLiteral("An apple number 0."));
    EXPECT_EQ(apples.last().sentence, QStringLiteral("An apple number 49."));
    EXPECT_EQ(apples.first().translation, QStringLiteral("译文"));
    EXPECT_EQ(apples.first().source, QStringLiteral("Test1"));
    EXPECT_EQ(texts(pears),
              (QStringList{"One pear.", "Two pear.", "Three pear."}));

    // AND the same word with other case and spaces shares the key and the kept result
    EXPECT_EQ(ExampleSentenceService::searchKey(QStringLiteral("  Apple ")),
              QStringLiteral("apple::50"));
    EXPECT_EQ(texts(search(*service, QStringLiteral("  apple "))), texts(apples));
}

TEST_F(ExampleSentenceServiceTest, ReservoirGivesEveryMatchAChanceAndSearchesAreNotReproducible) {
    for (int i = 0; i < 200; ++i) {
        asset.add(QStringLiteral("Word %1 here.").arg(i).toUtf8().constData());
    }
    // GIVEN the system's generator: two services draw their own samples
    const auto first = makeService(false);
    const auto second = makeService(false);
    const QList<ExampleSentence> a = search(*first, QStringLiteral("word"));
    const QList<ExampleSentence> b = search(*second, QStringLiteral("word"));
    ASSERT_EQ(a.size(), 50);
    ASSERT_EQ(b.size(), 50);
    const QStringList aTexts = texts(a);
    EXPECT_EQ(QSet<QString>(aTexts.begin(), aTexts.end()).size(), 50);
    // Matches past the first 50 are reachable; equal samples of 50 from 200 are not expected.
    bool late = false;
    for (const QString& text : aTexts + texts(b)) {
        late = late || text.mid(5).section(u' ', 0, 0).toInt() >= 50;
    }
    EXPECT_TRUE(late);
    EXPECT_NE(aTexts, texts(b));
}

TEST_F(ExampleSentenceServiceTest, BlankOrAlreadyCancelledSearchesTouchNothing) {
    asset.add("A cat.");
    const auto service = makeService();
    EXPECT_TRUE(search(*service, QStringLiteral("   ")).isEmpty());
    auto cancelled = test::awaitOutcome(service->loadForWord(QStringLiteral("cat"), [] {
        return true;
    }));
    ASSERT_TRUE(cancelled.value);
    EXPECT_TRUE(cancelled.value->isEmpty());
    EXPECT_EQ(asset.reads, 0);
    EXPECT_FALSE(service->corpusLoadStarted());
}

TEST_F(ExampleSentenceServiceTest, ReadsTheAssetTwiceBeforeFailingAndAgainOnTheNextSearch) {
    asset.add("A cat.");
    const auto service = makeService();

    // GIVEN one failed read: the second attempt serves
    asset.failures = 1;
    EXPECT_EQ(texts(search(*service, QStringLiteral("cat"))), QStringList{"A cat."});
    EXPECT_EQ(asset.reads, 2);

    // GIVEN a fresh service and two failed reads: the search fails with the localised error
    const auto failing = makeService();
    asset.reads = 0;
    asset.failures = 2;
    auto outcome = test::awaitOutcome(failing->loadForWord(QStringLiteral("cat")));
    ASSERT_TRUE(outcome.error);
    try {
        std::rethrow_exception(outcome.error);
    } catch (const ExampleSentenceException& error) {
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("disk unreadable")))
            << error.userMessage().toStdString();
    } catch (...) {
        ADD_FAILURE() << "not an ExampleSentenceException";
    }
    EXPECT_EQ(asset.reads, 2);
    EXPECT_FALSE(failing->corpusLoadStarted());

    // AND the next search reads the asset again and succeeds
    EXPECT_EQ(texts(search(*failing, QStringLiteral("cat"))), QStringList{"A cat."});
    EXPECT_EQ(asset.reads, 3);
}

TEST_F(ExampleSentenceServiceTest, AssetWhoseTopLevelIsNotAListFails) {
    asset.records = Json{{"sentence", "A cat."}};
    const auto service = makeService();
    auto outcome = test::awaitOutcome(service->loadForWord(QStringLiteral("cat")));
    ASSERT_TRUE(outcome.error);
    EXPECT_NO_THROW({
        try {
            std::rethrow_exception(outcome.error);
        } catch (const ExampleSentenceException& error) {
            EXPECT_TRUE(error.userMessage().contains(QStringLiteral("not a list")));
        }
    });
}

TEST_F(ExampleSentenceServiceTest, CancellingWhileTheCorpusLoadsLetsTheLoadFinishForLaterSearches) {
    asset.add("A cat.");
    corvanta::testing::CoroutineGate gate;
    asset.gate = &gate;
    const auto service = makeService();

    // GIVEN a search waiting for the corpus, whose caller gives up meanwhile
    bool cancelled = false;
    std::exception_ptr error;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await service->loadForWord(QStringLiteral("cat"), [&] { return cancelled; });
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    run();
    ASSERT_EQ(gate.parked(), 1);
    EXPECT_TRUE(service->corpusLoadStarted());
    cancelled = true;
    asset.gate = nullptr;
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));

    // THEN it fails with the cancellation
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), ExampleSentenceLoadCancelled);

    // AND the next search of the same word searches afresh on the loaded corpus
    EXPECT_EQ(texts(search(*service, QStringLiteral("cat"))), QStringList{"A cat."});
    EXPECT_EQ(asset.reads, 1);
}

TEST(ExampleSentenceTermsTest, SplitsPhrasesIntoTheirLongestPieces) {
    struct Case {
        const char* phrase;
        QStringList terms;
    };
    const Case cases[] = {
        {"apple", {"apple"}},
        {"give up", {"give up"}},
        {"take care of", {"take care of", "take", "care"}},
        {" to be or not to be ", {"to be or not to be"}},
        {"look after\tthem", {"look after\tthem", "after", "look", "them"}},
        {"aaa bbbb cc ddddd eee ffff ggg hhh",
         {"aaa bbbb cc ddddd eee ffff ggg hhh", "ddddd", "bbbb", "ffff", "aaa", "eee"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExampleSentenceService::searchTerms(QString::fromUtf8(c.phrase)), c.terms)
            << c.phrase;
    }
    EXPECT_EQ(ExampleSentenceService::indexWords(QStringLiteral("E-mail, e_mail; Café 42 e")),
              (QStringList{"e", "mail", "e_mail", "caf", "42"}));
}
