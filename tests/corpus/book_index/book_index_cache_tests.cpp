// The book-index metadata cache: reading book-list rows, the stored forms it reads and writes,
// re-localising on a locale change, the sync into the configured books, and the warm-up.
#include "services/dictation/corpus_book_index_service.h"

#include "locale_controller.h"
#include "services/dictation/learning_plan_language_code.h"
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

const QString kEmail = QStringLiteral("index-learner@example.com");

Json parse(const char* text) {
    return jsonParse(text);
}

// A key that was never written reads as an empty string, the same as one stored empty.
QString preference(const char* key) {
    return appPreferenceStore().getString(QString::fromLatin1(key)).value_or(QString());
}

class BookIndexCacheTest : public ::testing::Test {
protected:
    // Every test starts in English with nothing remembered. Without clearing the memory cache, a
    // read could be answered from an earlier test's summaries instead of the stored text, and an
    // account warmed up earlier would be skipped.
    void SetUp() override {
        LocaleController::instance()->setLocale(AppLocale::fromParts(QStringLiteral("en")));
        CorpusBookIndexMetadataCache::clearMemoryCache();
        CorpusBookIndexWarmup::forgetCompletedAccounts();
        CorpusBookIndexCatalogLoader::setFetch(nullptr);
    }
    void TearDown() override {
        // Locale refreshes and queued writes are awaited before the shared state is reset, so that
        // work started by this test does not land in the next one.
        awaitOutcome(CorpusBookIndexMetadataCache::whenLocaleRefreshesIdle());
        awaitOutcome(PracticeDataStorage::whenWritesIdle());
        // The installed fetch functions count in a local variable of the test body, which is gone
        // by now, so they must not be called again.
        CorpusBookIndexCatalogLoader::setFetch(nullptr);
        CorpusBookIndexMetadataCache::clearMemoryCache();
        LocaleController::instance()->setLocale(std::nullopt);
    }

    // Each call makes a new cache object; what the tests see across calls comes from the state
    // those objects share. An error is recorded as a failure and an empty map returned, so the
    // test can go on.
    CorpusBookIndexSummaries readAll() {
        auto outcome = awaitOutcome(CorpusBookIndexMetadataCache().readAll());
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(CorpusBookIndexSummaries());
    }
    void save(const CorpusBookIndexSummaries& summaries) {
        EXPECT_FALSE(awaitOutcome(CorpusBookIndexMetadataCache().replaceAll(summaries)).error);
    }
    // Reads rows by the online list's rules, not those of the stored form, and keys each summary
    // by the name it read, which may come from another key than corpus_name.
    static CorpusBookIndexSummaries summariesOf(const Json& rows) {
        CorpusBookIndexSummaries summaries;
        for (const Json& row : rows) {
            const auto summary = CorpusBookIndexMetadata::fromSummary(row);
            summaries.insert(summary.corpusName, summary);
        }
        return summaries;
    }
    static void givenStored(const char* key, const Json& value) {
        testing::PracticeAccountFixture::givenStored(key, value);
    }
    static Json stored(const char* key) { return testing::PracticeAccountFixture::stored(key); }

    // As a member it is built before SetUp and destroyed after TearDown, so the account's storage
    // is there while TearDown waits for the writes.
    testing::PracticeAccountFixture m_account{kEmail};
};

// One row of the online book list and what a summary reads from it.
struct RowCase {
    const char* name;
    const char* row;
    // Picks the field under test and turns it into text, so that one table can cover names, counts
    // and tag lists alike.
    std::function<QString(const CorpusBookIndexMetadata&)> field;
    QString expected;
};

class BookRowReading : public ::testing::TestWithParam<RowCase> {};

TEST_P(BookRowReading, readsTheFirstKeyThatHoldsTheValue) {
    const RowCase& c = GetParam();
    const CorpusBookIndexMetadata summary = CorpusBookIndexMetadata::fromSummary(parse(c.row));
    EXPECT_EQ(c.field(summary), c.expected);
}

QString name(const CorpusBookIndexMetadata& m) { return m.corpusName; }
QString label(const CorpusBookIndexMetadata& m) { return m.corpusLabel; }
QString type(const CorpusBookIndexMetadata& m) { return m.type; }
QString language(const CorpusBookIndexMetadata& m) { return m.language; }
// The joined text shows order and number as well as content: two tags in this order read as
// "CET4|Exam".
QString tags(const CorpusBookIndexMetadata& m) { return m.tags.join(QLatin1Char('|')); }
QString sections(const CorpusBookIndexMetadata& m) { return QString::number(m.sections); }
QString words(const CorpusBookIndexMetadata& m) { return QString::number(m.words); }
QString abstractOf(const CorpusBookIndexMetadata& m) { return m.abstract; }

// Some cases turn on small differences. The tag text "CET4、Exam、cet4" is split at its separators
// and loses the repeat that differs only in case, keeping the first spelling. With an English tag
// list present, the plain "考试" does not appear at all. A numeric 12.5 rounds to 13 words, while
// the text "12.5" gives 0. A sections value may be a list, whose length counts, or a map with a
// total, and a 0 is passed over for section_number.
INSTANTIATE_TEST_SUITE_P(
    Keys, BookRowReading,
    ::testing::Values(
        RowCase{"nameFromIdWhenOthersAreNull", R"({"corpus_name":null,"id":"  b1 "})", name, "b1"},
        RowCase{"labelSkipsBlankKeys", R"({"name":"b","corpus_label":" ","title":"Title"})", label,
                "Title"},
        RowCase{"labelFallsBackToTheName", R"({"corpus_id":"b7"})", label, "b7"},
        RowCase{"typeIsLowerCased", R"({"name":"b","corpus_type":"ARTICLE"})", type, "article"},
        RowCase{"languageIsNormalised", R"({"name":"b","lang":"  EN_us "})", language, "english"},
        RowCase{"plainTagsFromTheTagKeyWithoutCaseRepeats",
                R"({"name":"b","tags":["Exam","exam"],"tag":"CET4、Exam、cet4"})", tags, "CET4|Exam"},
        RowCase{"localeTagsBeforeThePlainOnes",
                R"({"name":"b","tag":"考试","multilingual_tags":{"en":["Exam"]}})", tags, "Exam"},
        RowCase{"sectionsCountAList", R"({"name":"b","sections":[{},{},{},{},{},{},{},{},{},{},{},{}]})",
                sections, "12"},
        RowCase{"zeroSectionsGiveWayToTheNextKey",
                R"({"name":"b","sections":0,"section_number":"8"})", sections, "8"},
        RowCase{"sectionsFromAMapCount", R"({"name":"b","sections":{"total":5}})", sections, "5"},
        RowCase{"halfWordsRoundAwayFromZero", R"({"name":"b","words":12.5})", words, "13"},
        RowCase{"fractionalTextGivesNoWords", R"({"name":"b","words":"12.5"})", words, "0"},
        RowCase{"wordsFromTheSummaryKey", R"({"name":"b","words_number":"40"})", words, "40"},
        RowCase{"abstractFromDescription", R"({"name":"b","description":"About"})", abstractOf,
                "About"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same row gives two answers. As an online row its 0 sections give way to section_number 8; as
// a stored summary the 0 is taken as it stands, so a saved zero stays zero.
TEST_F(BookIndexCacheTest, storedSummariesReadOnlyTheirOwnSectionsKey) {
    const Json row = parse(R"({"corpus_name":"b","sections":0,"section_number":8,"words":3})");
    EXPECT_EQ(CorpusBookIndexMetadata::fromSummary(row).sections, 8);
    EXPECT_EQ(CorpusBookIndexMetadata::fromJson(row).sections, 0);
}

TEST_F(BookIndexCacheTest, bothLayoutsReadBackTheirWordCount) {
    const auto summary = CorpusBookIndexMetadata::fromSummary(
        parse(R"({"corpus_name":"b","corpus_label":"Book","words":21,"tags":"x"})"));
    const Json json = summary.toJson();
    const Json row = summary.toSummaryJson();
    // The stored form names the count "words" and the row form "words_number", never both.
    // fromJson has to accept either, as the two checks after this show with 21.
    EXPECT_TRUE(json.contains("words") && !json.contains("words_number"));
    EXPECT_TRUE(row.contains("words_number") && !row.contains("words"));
    EXPECT_EQ(CorpusBookIndexMetadata::fromJson(json).words, 21);
    EXPECT_EQ(CorpusBookIndexMetadata::fromJson(row).words, 21);
    // Collects the keys in the order they are written. That order is part of the stored form: it
    // is not alphabetical, and "words" must come seventh, at index 6.
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys.front(), "corpus_name");
    EXPECT_EQ(keys.back(), "display_locale");
    EXPECT_EQ(keys[6], "words");
}

TEST_F(BookIndexCacheTest, anOlderKeyIsReadAndTheNextSaveWritesTheNewestBesideIt) {
    // GIVEN only the _v2 key holds a cache
    appPreferenceStore().setString(
        QStringLiteral("corvanta_corpus_book_index_metadata_v2"),
        QStringLiteral(R"({"items":{"alpha":{"corpus_name":"alpha","corpus_label":"Alpha"}}})"));

    // WHEN it is read and saved again
    const CorpusBookIndexSummaries summaries = readAll();
    // SetUp emptied the memory cache, so this entry can only have come from the older stored key.
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries.find(QStringLiteral("alpha"))->corpusLabel, QStringLiteral("Alpha"));
    save(summaries);

    // THEN the _v4 key holds it and the _v2 key stays
    const Json written = parse(preference("corvanta_corpus_book_index_metadata_v4").toUtf8());
    EXPECT_EQ(written["schema_version"], 4);
    EXPECT_TRUE(written["items"].contains("alpha"));
    // The older entry is left in place; saving does not delete it.
    EXPECT_FALSE(preference("corvanta_corpus_book_index_metadata_v2").isEmpty());
}

TEST_F(BookIndexCacheTest, anObjectWithoutItemsIsTheMapAndNamelessItemsTakeTheirKey) {
    appPreferenceStore().setString(
        QString::fromLatin1(CorpusBookIndexMetadataCache::kStorageKey),
        QStringLiteral(R"({"beta":{"corpus_label":"Beta"},"junk":5,"gamma":{"name":"g2"}})"));
    const CorpusBookIndexSummaries summaries = readAll();
    // Of the three members only two are objects, so "junk" is dropped without an error. "beta" has
    // no name and takes its key, while "gamma" names itself "g2" and is filed under that name. The
    // entries keep their stored order.
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries.entries()[0].first, QStringLiteral("beta"));
    EXPECT_EQ(summaries.entries()[0].second.corpusName, QStringLiteral("beta"));
    EXPECT_EQ(summaries.entries()[1].first, QStringLiteral("g2"));
}

TEST_F(BookIndexCacheTest, unreadableStoredTextGivesAnEmptyCache) {
    // The text is cut off in the middle of an array. Reading it must give an empty map without an
    // error, since readAll() also fails the test on an error.
    appPreferenceStore().setString(QString::fromLatin1(CorpusBookIndexMetadataCache::kStorageKey),
                                   QStringLiteral("[1,2"));
    EXPECT_TRUE(readAll().isEmpty());
}

TEST_F(BookIndexCacheTest, aLocaleSwitchSavesOnceAndARepeatedNotificationSavesNothing) {
    // GIVEN a cache saved for English with a German label
    CorpusBookIndexMetadataCache::ensureLocaleListener();
    save(summariesOf(parse(
        R"([{"corpus_name":"fruit","corpus_label":"Fruit","multilingual_corpus_label":{"en":"Fruit","de":"Obst"}}])")));
    // The revision counter is shared and may already have moved, so the checks compare it with
    // this starting value and not with a fixed number.
    const int before = CorpusBookIndexMetadataCache::revision().value();

    // WHEN the locale becomes German
    LocaleController::instance()->setLocale(AppLocale::fromParts(QStringLiteral("de")));
    // The refresh started by the locale change runs on its own; without this wait the checks could
    // run before its save.
    awaitOutcome(CorpusBookIndexMetadataCache::whenLocaleRefreshesIdle());

    // THEN one save re-localised the summaries
    EXPECT_EQ(CorpusBookIndexMetadataCache::revision().value(), before + 1);
    EXPECT_EQ(readAll().find(QStringLiteral("fruit"))->corpusLabel, QStringLiteral("Obst"));
    const Json written = parse(preference(CorpusBookIndexMetadataCache::kStorageKey).toUtf8());
    EXPECT_EQ(written["items"]["fruit"]["display_locale"], "de");

    // AND another notification for the same locale writes nothing
    emit LocaleController::instance()->localeChanged();
    // The wait gives a needless second save time to happen, so the unchanged revision below means
    // that none was made.
    awaitOutcome(CorpusBookIndexMetadataCache::whenLocaleRefreshesIdle());
    EXPECT_EQ(CorpusBookIndexMetadataCache::revision().value(), before + 1);
}

TEST_F(BookIndexCacheTest, labelsComeFromTheCacheForTheCurrentLocale) {
    // "fruit" has a German label beside its Chinese one, and "veg" has no label at all. The two
    // rows cover the translated label and the fall back to the book's name.
    save(summariesOf(parse(
        R"([{"corpus_name":"fruit","corpus_label":"水果","multilingual_corpus_label":{"de":"Obst"}},{"corpus_name":"veg"}])")));
    LocaleController::instance()->setLocale(AppLocale::fromParts(QStringLiteral("de")));
    const auto labels = awaitOutcome(readLocalizedCorpusLabelsFromCache()).value.value();
    EXPECT_EQ(labels.value(QStringLiteral("fruit")), QStringLiteral("Obst"));
    EXPECT_EQ(labels.value(QStringLiteral("veg")), QStringLiteral("veg"));
}

TEST_F(BookIndexCacheTest, syncWritesLabelsAndTagsIntoConfiguredRowsMatchedWithoutCase) {
    // GIVEN a configured row whose name differs in case and that has no tag keys
    givenStored("corpus_info", parse(R"([{"corpus_name":"Fruit","corpus_label":"old"},"kept"])"));
    const auto summaries = summariesOf(
        parse(R"([{"corpus_name":"fruit","corpus_label":"Fruit","tags":["food","basic"]}])"));

    // WHEN the cache syncs the configured books
    awaitOutcome(CorpusBookIndexMetadataCache().syncConfiguredCorpusMetadata(summaries));

    // THEN the row carries the label and both tag keys; other elements stay
    const Json rows = stored("corpus_info");
    ASSERT_EQ(rows.size(), 2u);
    // The cached "fruit" matches the configured "Fruit" without regard to case. Both tag keys are
    // added although the row had neither: the list itself, and its text joined with "、". The plain
    // string beside the row is passed through untouched.
    EXPECT_EQ(rows[0]["corpus_label"], "Fruit");
    EXPECT_EQ(rows[0]["tags"], parse(R"(["food","basic"])"));
    EXPECT_EQ(rows[0]["tag"], "food、basic");
    EXPECT_EQ(rows[1], "kept");
}

TEST_F(BookIndexCacheTest, aConfiguredRowChangeQueuedDuringTheSyncSurvives) {
    // GIVEN one configured book, and a save that adds a second one, still queued
    givenStored("corpus_info", parse(R"([{"corpus_name":"fruit","corpus_label":"old"}])"));
    PracticeDataStorage storage;
    // The task is kept and not awaited yet, so the save is still under way when the sync starts.
    auto added = storage.saveField(
        QStringLiteral("corpus_info"),
        parse(R"([{"corpus_name":"fruit","corpus_label":"old"},{"corpus_name":"veg"}])"), true);

    // WHEN the sync runs meanwhile
    const auto summaries =
        summariesOf(parse(R"([{"corpus_name":"fruit","corpus_label":"Fruit"}])"));
    // Were the sync to write back rows it had read before the queued save, "veg" would be lost. It
    // has to apply its label to the list as the save leaves it.
    awaitOutcome(CorpusBookIndexMetadataCache().syncConfiguredCorpusMetadata(summaries));
    awaitOutcome(std::move(added));

    // THEN the added book is still there and the first one is relabelled
    const Json rows = stored("corpus_info");
    // Both changes must be present, whichever finished first: two rows, the new label on the first
    // and the added book second.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["corpus_label"], "Fruit");
    EXPECT_EQ(rows[1]["corpus_name"], "veg");
}

TEST_F(BookIndexCacheTest, warmUpsOfOneAccountShareARequestAndSaveEvenAnEmptyList) {
    // GIVEN a book list that answers no rows
    int fetches = 0;
    CorpusBookIndexCatalogLoader::setFetch([&fetches]() -> QCoro::Task<Json> {
        ++fetches;
        co_return Json::array();
    });
    // The cache starts with a book in it, so that an empty result later proves a replacement and
    // not merely an untouched empty cache.
    save(summariesOf(parse(R"([{"corpus_name":"old"}])")));

    // WHEN two warm-ups of the same account run, one with capitals and blanks
    CorpusBookIndexWarmup warmup;
    // Both calls are made before either is awaited, so the second meets the first still in flight.
    // Trimmed and lower-cased, the two addresses are the same account, which is why they can share
    // the request.
    auto first = warmup.refreshOnce(QStringLiteral(" Learner@Example.com "));
    auto second = warmup.refreshOnce(QStringLiteral("learner@example.com"));
    EXPECT_FALSE(awaitOutcome(std::move(first)).error);
    EXPECT_FALSE(awaitOutcome(std::move(second)).error);

    // THEN one request ran, the empty list replaced the cache, and a later call does nothing
    EXPECT_EQ(fetches, 1);
    // An empty answer is a valid result, not a failure: it replaces the old book and marks the
    // account as done, so the call below with other capitals fetches nothing.
    EXPECT_TRUE(readAll().isEmpty());
    awaitOutcome(warmup.refreshOnce(QStringLiteral("LEARNER@example.com")));
    EXPECT_EQ(fetches, 1);
}

TEST_F(BookIndexCacheTest, aFailedWarmUpLeavesTheAccountToTryAgain) {
    int fetches = 0;
    CorpusBookIndexCatalogLoader::setFetch([&fetches]() -> QCoro::Task<Json> {
        // Only the first fetch throws; the second answers with one book, so both outcomes come
        // from the same function.
        if (++fetches == 1) {
            throw AppException(QStringLiteral("offline"));
        }
        co_return parse(R"([{"corpus_name":"fresh"}])");
    });
    CorpusBookIndexWarmup warmup;
    EXPECT_TRUE(awaitOutcome(warmup.refreshOnce(QStringLiteral("a@example.com"))).error);
    // The failure above reached its caller and left the account unmarked. This call therefore
    // fetches again, which makes two fetches, where an account marked as done would have stayed at
    // one.
    EXPECT_FALSE(awaitOutcome(warmup.refreshOnce(QStringLiteral("a@example.com"))).error);
    EXPECT_EQ(fetches, 2);
    EXPECT_NE(readAll().find(QStringLiteral("fresh")), nullptr);
}

// The word books read a book's language through the plan's table, with nothing installed first:
// a known code or name gives its canonical name, an unknown one stays trimmed and lower-cased.
TEST(LearningPlanLanguageCode, theWordBooksReadLanguagesThroughThePlansTable) {
    EXPECT_EQ(normalizeLearningPlanLanguageCode(QStringLiteral(" EN ")), QStringLiteral("english"));
    EXPECT_EQ(normalizeLearningPlanLanguageCode(QStringLiteral("Zh_TW")),
              QStringLiteral("taiwan_chinese"));
    // This name is not in the table, so it is only tidied: the outer blanks go, capitals become
    // small, the underscore turns into a hyphen, and the wide blank U+3000 with the space after it
    // shrinks to one space.
    EXPECT_EQ(normalizeLearningPlanLanguageCode(QStringLiteral("  Klingon_Qo\u3000 X ")),
              QStringLiteral("klingon-qo x"));
}

}  // namespace
}  // namespace corvanta
