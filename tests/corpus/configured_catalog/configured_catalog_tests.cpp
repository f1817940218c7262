// The configured word-book catalogue: its entries from corpus_info and article_corpus_info, the
// labels from the book-index cache, and the process-wide memo with its four keys.
#include "services/dictation/configured_word_book_catalog.h"

#include "locale_controller.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json_parse.h"

#include "practice_account_fixture.h"
#include "task_outcome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

Json parse(const char* text) {
    return jsonParse(text);
}

// Builds a stored book of one chapter with one section, which is why the tests below read
// chapters[0].sections[0] and select position 0, 0. For example, chapters({"apple", "pear"}) gives
// section s1 two word rows of type "word"; only the words and the type vary.
Json chapters(std::initializer_list<const char*> words, const char* type = "word") {
    Json list = Json::array();
    for (const char* word : words) {
        list.push_back(Json{{"word", word}});
    }
    // Json::array is spelled out because a braced list of pairs that start with a string turns
    // into an object, and a single braced element could be taken for the element itself instead of
    // a list of one.
    return Json::array({Json{{"chapter_name", "C1"},
                             {"chapter_data", Json::array({Json{{"id", "s1"},
                                                                {"name", "S1"},
                                                                {"type", type},
                                                                {"words_data", list}}})}}});
}

// Binds a test account, stores books under it and loads them through a catalogue of its own. The
// members are public because the change functions of the MemoCase table call givenStored from
// outside the class.
class ConfiguredCatalogTest : public ::testing::Test {
public:
    void SetUp() override {
        // The locale is one of the memo's keys and lives in a singleton, so each test starts from
        // a fixed one; TearDown drops it again, including the "de" that one memo case leaves
        // behind.
        LocaleController::instance()->setLocale(AppLocale::fromParts(QStringLiteral("en")));
        // Cached labels win over row labels, so a label left by another test would change the
        // names seen here.
        CorpusBookIndexMetadataCache::clearMemoryCache();
        DictationCorpusLoader::clearCache();
    }
    void TearDown() override {
        // Pending writes must land before the caches are cleared and before the account fixture, a
        // member, is destroyed after TearDown.
        awaitOutcome(PracticeDataStorage::whenWritesIdle());
        DictationCorpusLoader::clearCache();
        LocaleController::instance()->setLocale(std::nullopt);
    }

    // With touchTimestamp left false the write does not move the memo's timestamp key; a test that
    // needs a save to count as a local change has to pass true.
    static void givenStored(const char* key, const Json& value, bool touchTimestamp = false) {
        testing::PracticeAccountFixture::givenStored(key, value, touchTimestamp);
    }
    DictationCorpusCatalogList load() {
        // A failed load is recorded and yields a null list. It is an EXPECT because the ASSERT
        // macros return without a value, which a function with a result cannot do.
        auto outcome = awaitOutcome(m_catalog.loadCatalog());
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(nullptr);
    }

    // Declared before the catalogue, so it is set up first and destroyed last.
    testing::PracticeAccountFixture m_account{QStringLiteral("catalog@example.com")};
    ConfiguredWordBookCatalog m_catalog;
};

// Needs no fixture: the entries are worked out from the two arguments alone, without storage or
// the label cache.
TEST(ConfiguredCorpusInfo, listsEachBookOnceWithExactCaseTypesAndCachedLabels) {
    // GIVEN a book in both lists, one whose type differs from "article" in case, and a cached
    // label for a third
    const Json data = parse(R"({
        "corpus_info": [
            {"corpus_name": "both", "corpus_label": "Both"},
            {"corpus_name": "cased", "type": "Article"},
            {"corpus_name": "exact", "type": "book"},
            {"corpus_name": "cachedBook", "corpus_label": "Row label"},
            "not a row",
            {"corpus_name": "  "}
        ],
        "article_corpus_info": [{"corpus_name": "both"}, {"corpus_name": "story"}]
    })");
    const QHash<QString, QString> cached{{QStringLiteral("cachedBook"), QStringLiteral(" Cached ")}};

    const auto entries = ConfiguredWordBookCatalog::configuredCorpusInfo(data, cached);

    using Entry = ConfiguredWordBookCatalog::ConfiguredCorpus;
    // Each entry is name, label and article flag, and the comparison includes the order. "both"
    // keeps its place and label from corpus_info but gets its flag from the article list. "cased"
    // stays false because "Article" is not an exact match, and its missing label falls back to the
    // name. The cached label is trimmed and beats "Row label". The text row and the blank name
    // give no entry, and "story" follows from the article list.
    const QList<Entry> expected{{"both", "Both", true},
                                {"cased", "cased", false},
                                {"exact", "exact", true},
                                {"cachedBook", "Cached", false},
                                {"story", "story", true}};
    EXPECT_EQ(entries, expected);
}

TEST_F(ConfiguredCatalogTest, configuredBooksKeepTheirWordsAndBooksStoredAsTextAreLeftOut) {
    givenStored("corpus_info", parse(R"([{"corpus_name":"fruit"},{"corpus_name":"texty"}])"));
    givenStored("fruit", chapters({"apple", "pear"}));
    // The same chapter structure as a valid book, but dumped to a JSON string, so only the stored
    // form can be the reason it is left out.
    givenStored("texty", Json(jsonDump(chapters({"kiwi"}))));

    const DictationCorpusCatalogList catalogue = load();
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->size(), 1);
    const DictationCorpusCatalog& book = catalogue->first();
    EXPECT_EQ(book.corpusName, QStringLiteral("fruit"));
    ASSERT_EQ(book.chapters.size(), 1);
    EXPECT_EQ(book.chapters[0].sections[0].test.wordsData.size(), 2);
}

TEST_F(ConfiguredCatalogTest, aSectionThatLooksLikeAnArticleMarksTheBook) {
    givenStored("corpus_info", parse(R"([{"corpus_name":"tales","type":"Article"}])"));
    // Section types are matched without regard to case or outer spaces, unlike the type of a
    // corpus_info row. The row's "Article" does not count, so the flag can only come from this
    // section.
    givenStored("tales", chapters({"once"}, " ARTICLE "));
    const DictationCorpusCatalogList catalogue = load();
    ASSERT_EQ(catalogue->size(), 1);
    EXPECT_TRUE(catalogue->first().isArticle);
}

// The books are read into sections on a worker: screens that ask while it runs share that one
// read rather than each holding a heavy learner's every word of its own.
TEST_F(ConfiguredCatalogTest, callersAskingTogetherShareOneReadOfTheBooks) {
    givenStored("corpus_info", parse(R"([{"corpus_name":"fruit"}])"));
    givenStored("fruit", chapters({"apple", "pear"}));
    // A second catalogue object shows that the sharing is across the process and not within one
    // instance.
    ConfiguredWordBookCatalog other;
    // QCoro tasks start when they are called, so both requests are made before either is awaited.
    // Awaiting the first before making the second would test only the memo.
    QCoro::Task<DictationCorpusCatalogList> first = m_catalog.loadCatalog();
    QCoro::Task<DictationCorpusCatalogList> second = other.loadCatalog();
    const auto a = awaitOutcome(std::move(first));
    const auto b = awaitOutcome(std::move(second));
    ASSERT_TRUE(a.value && *a.value && b.value && *b.value);
    // Compares addresses, because two separate reads would also give equal contents.
    EXPECT_EQ(a.value->get(), b.value->get());
    ASSERT_EQ((*a.value)->size(), 1);
    EXPECT_EQ((*a.value)->first().chapters[0].sections[0].test.wordsData.size(), 2);
}

// The two lists are given as JSON text; isArticle is the flag expected of both the loaded book and
// the picked section.
struct ArticleFlagCase {
    const char* name;
    const char* corpusInfo;
    const char* articleInfo;
    bool isArticle;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class ConfiguredArticleFlag : public ConfiguredCatalogTest,
                              public ::testing::WithParamInterface<ArticleFlagCase> {};

TEST_P(ConfiguredArticleFlag, isKeptByTheBookAndItsSelectionWhenNoSectionLooksLikeAnArticle) {
    // GIVEN a configured book whose only section is of the word type
    givenStored("corpus_info", parse(GetParam().corpusInfo));
    givenStored("article_corpus_info", parse(GetParam().articleInfo));
    givenStored("tales", chapters({"once", "upon"}));

    // WHEN the catalogue is loaded and its section picked
    const DictationCorpusCatalogList catalogue = load();
    // The selection is made by a separate call, so its flag could differ from the one in the
    // catalogue; chapter 0, section 0 is the only section there is.
    auto picked = awaitOutcome(m_catalog.loadSelection(QStringLiteral("tales"), 0, 0));

    // THEN the book and the selection carry the configured flag
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->size(), 1);
    EXPECT_EQ(catalogue->first().isArticle, GetParam().isArticle);
    ASSERT_TRUE(picked.value && *picked.value);
    EXPECT_EQ((*picked.value)->isArticle, GetParam().isArticle);
}

// A name in the article list is enough, even when the corpus_info row says "word". The row type
// "book" is enough by itself, but "Book" is not, since row types are compared with exact case.
INSTANTIATE_TEST_SUITE_P(
    Lists, ConfiguredArticleFlag,
    ::testing::Values(
        ArticleFlagCase{"articleList", "[]", R"([{"corpus_name":"tales"}])", true},
        ArticleFlagCase{"bookType", R"([{"corpus_name":"tales","type":"book"}])", "[]", true},
        ArticleFlagCase{"articleName", R"([{"corpus_name":"tales","type":"word"}])",
                        R"([{"corpus_name":"tales"}])", true},
        ArticleFlagCase{"otherCase", R"([{"corpus_name":"tales","type":"Book"}])", "[]", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfiguredCatalogTest, theCachedLabelOverridesTheRowLabel) {
    // The lambda is called on the spot, so replaceAll receives the finished summaries, keyed by
    // book name. This has to happen before the load that reads the labels.
    EXPECT_FALSE(awaitOutcome(CorpusBookIndexMetadataCache().replaceAll([] {
                     CorpusBookIndexSummaries summaries;
                     summaries.insert(QStringLiteral("fruit"),
                                      CorpusBookIndexMetadata::fromSummary(parse(
                                          R"({"corpus_name":"fruit","corpus_label":"Fruit book"})")));
                     return summaries;
                 }()))
                     .error);
    givenStored("corpus_info", parse(R"([{"corpus_name":"fruit","corpus_label":"Row"}])"));
    givenStored("fruit", chapters({"apple"}));
    EXPECT_EQ(load()->first().corpusLabel, QStringLiteral("Fruit book"));
}

TEST_F(ConfiguredCatalogTest, withoutConfiguredBooksTheLoadersCatalogueIsUsed) {
    // Neither corpus_info nor article_corpus_info is stored, so the book can be found only because
    // it is in storage.
    givenStored("stored_book", chapters({"one"}));
    const DictationCorpusCatalogList catalogue = load();
    ASSERT_TRUE(catalogue);
    ASSERT_FALSE(catalogue->isEmpty());
    EXPECT_EQ(catalogue->first().corpusName, QStringLiteral("stored_book"));
}

// What moves between two loads, and whether the memo must be rebuilt.
struct MemoCase {
    const char* name;
    // Receives the running fixture so that a case can store fields under its account; cases that
    // change static state ignore it.
    std::function<void(ConfiguredCatalogTest&)> change;
    bool rebuilt;
};

class CatalogMemo : public ConfiguredCatalogTest, public ::testing::WithParamInterface<MemoCase> {};

TEST_P(CatalogMemo, isKeptUntilOneOfItsKeysMoves) {
    // GIVEN a loaded catalogue
    givenStored("corpus_info", parse(R"([{"corpus_name":"fruit"}])"));
    givenStored("fruit", chapters({"apple"}), true);
    const DictationCorpusCatalogList first = load();

    // WHEN something changes (or nothing does)
    GetParam().change(*this);

    // THEN the next load hands out the very same list unless a key moved
    const DictationCorpusCatalogList second = load();
    // An address comparison is reliable here because first still holds its list, so a rebuilt one
    // cannot be given the same address.
    EXPECT_EQ(first.get() != second.get(), GetParam().rebuilt);
}

// The first two cases must keep the memo, and the other four each move one key. The two saves of
// "other" write the same value and differ only in the timestamp, which shows that the timestamp
// decides and not the stored content.
INSTANTIATE_TEST_SUITE_P(
    Keys, CatalogMemo,
    ::testing::Values(
        MemoCase{"nothing", [](ConfiguredCatalogTest&) {}, false},
        MemoCase{"aSaveWithoutANewTimestamp",
                 [](ConfiguredCatalogTest& t) { t.givenStored("other", Json::array()); }, false},
        MemoCase{"aLocalChange",
                 [](ConfiguredCatalogTest& t) { t.givenStored("other", Json::array(), true); },
                 true},
        MemoCase{"aReplacement",
                 [](ConfiguredCatalogTest&) { PracticeDataStorage::notifyCorpusDataReplaced(); },
                 true},
        MemoCase{"theAccountScope",
                 [](ConfiguredCatalogTest&) {
                     // The original account is bound again before the second load, so comparing
                     // account names would find no change. The rebuild shows that the switching
                     // itself moves the key.
                     PracticeDataAccountScope::bind(QStringLiteral("other@example.com"));
                     PracticeDataAccountScope::bind(QStringLiteral("catalog@example.com"));
                 },
                 true},
        MemoCase{"theLocale",
                 [](ConfiguredCatalogTest&) {
                     LocaleController::instance()->setLocale(
                         AppLocale::fromParts(QStringLiteral("de")));
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfiguredCatalogTest, aPersonalSectionWithoutWordsIsSelectedAsItIs) {
    givenStored("corpus_info", parse(R"([{"corpus_name":"personal_corpus"}])"));
    // The section has no words_data at all; it must still be selected, with an empty word list,
    // and not be treated as missing.
    givenStored("personal_corpus", parse(R"([{"chapter_name":"Mine","chapter_data":[{"id":"p1","name":"P1"}]}])"));
    auto outcome = awaitOutcome(m_catalog.loadSelection(QStringLiteral("personal_corpus"), 0, 0));
    ASSERT_TRUE(outcome.value && *outcome.value);
    EXPECT_TRUE((*outcome.value)->test.wordsData.isEmpty());
    EXPECT_EQ((*outcome.value)->test.id, QStringLiteral("p1"));
    // Section 1 does not exist. The call still completes with a value, and the selection inside
    // that value is empty.
    EXPECT_FALSE(
        awaitOutcome(m_catalog.loadSelection(QStringLiteral("personal_corpus"), 0, 1)).value->has_value());
}

}  // namespace
}  // namespace corvanta
