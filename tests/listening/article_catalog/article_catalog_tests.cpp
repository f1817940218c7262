// The article catalogue's records and readers, its load against a fake backend, the started
// books in a real practice data store and the start of a section.
#include "services/article_listening/article_catalog.h"

#include <QTest>

#include <gtest/gtest.h>

#include "l10n/uii18n.h"
#include "practice_account_fixture.h"
#include "services/article_listening/article_listening_api.h"
#include "services/article_listening/article_listening_storage.h"
#include "services/article_listening/article_section_start.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using namespace article_catalog;

const QString kOrigin = QStringLiteral("https://media.example.com");

// Only joins the two parts, so the expected addresses below show exactly which path the reader
// asked for.
QString resolveOnOrigin(const QString& path) { return kOrigin + path; }

// Keeps the order of the list, so comparisons with it check the order as well as the names.
QStringList namesOf(const QList<ArticleCorpusSummary>& books) {
    QStringList names;
    for (const ArticleCorpusSummary& book : books) {
        names << book.corpusName;
    }
    return names;
}

// A missing status counts as listed, and so does one that is not a number, such as "listed". Both
// 0 and "0" hide a book, and a blank name drops the row.
TEST(ArticleCatalogReaders, listedBooksAreOnePerTrimmedNameWithStatusOne) {
    const Json rows = Json::parse(R"([
        {"corpus_name":" News ","words_number":5,"article_number":2},
        {"corpus_name":"News","words_number":99},
        {"corpus_name":"Hidden","status":0},
        {"corpus_name":"HiddenText","status":"0"},
        {"corpus_name":"Odd","status":"listed"},
        {"corpus_name":"   "},
        {"corpus_name":"Shown","status":"1","sections":7}])");
    // The last argument holds the names of books already started; it is what sets practiced.
    const QList<ArticleCorpusSummary> books =
        buildSummaries(rows, QStringLiteral("article"), {QStringLiteral("Shown")});
    EXPECT_EQ(namesOf(books), (QStringList{"News", "Odd", "Shown"}));
    // The row's words_number becomes the sentence count. The first of two rows with the same
    // trimmed name wins, so the 99 of the second News is ignored.
    EXPECT_EQ(books[0].sentenceNumber, 5);
    EXPECT_EQ(books[0].articleNumber, 2);
    // Without a label of its own the book shows its trimmed name.
    EXPECT_EQ(books[0].corpusLabel, QStringLiteral("News"));
    // This row has no article_number, so sections is read in its place.
    EXPECT_EQ(books[2].articleNumber, 7);
    EXPECT_FALSE(books[0].practiced);
    EXPECT_TRUE(books[2].practiced);
    EXPECT_EQ(books[2].type, QStringLiteral("article"));
}

// Commas, full-width semicolons and pipes all split, inside the elements of a list too: ["a|b",
// "a"] gives a, b and then a repeated a that is dropped. Null elements are skipped, and line
// breaks are trimmed like blanks.
TEST(ArticleCatalogReaders, tagsSplitOnEverySeparatorOnce) {
    struct Case {
        const char* value;
        QStringList tags;
    };
    const Case cases[] = {
        {R"("exam, listening；news")", {"exam", "listening", "news"}},
        {R"(["a|b", "a"])", {"a", "b"}},
        {R"(["x", null, " y \n z "])", {"x", "y", "z"}},
        {R"(null)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(readTags(Json::parse(c.value)), c.tags);
    }
    // A row with both keys takes `tag`; tags that differ only in case are one.
    const QList<ArticleCorpusSummary> books = buildSummaries(
        Json::parse(R"([{"corpus_name":"b","tag":"Story, story","tags":"other"}])"), "book", {});
    ASSERT_EQ(books.size(), 1);
    // value(0) gives an empty text if the list is empty, so a failure here is reported instead of
    // reading out of range. The spelling seen first, "Story", is the one kept.
    EXPECT_EQ(books[0].tagList.value(0), QStringLiteral("Story"));
    EXPECT_FALSE(books[0].tagList.contains(QStringLiteral("story")));
}

// A bare file name is put under /media/corpus_images/, a path that starts at corpus_images gets
// only the /media/ part, and one that already has media/ just gets the origin. https and
// secure-image references pass unchanged, while an ftp address is emptied.
TEST(ArticleCatalogReaders, imageReferencesResolveOnTheBackendOrigin) {
    struct Case {
        const char* row;
        QString imageUrl;
    };
    const Case cases[] = {
        {R"({"image":"cover.png"})", kOrigin + "/media/corpus_images/cover.png"},
        {R"({"image":"corpus_images/c.png"})", kOrigin + "/media/corpus_images/c.png"},
        {R"({"image":"/corpus_images/c.png"})", kOrigin + "/media/corpus_images/c.png"},
        {R"({"image":"media/corpus_images/c.png"})", kOrigin + "/media/corpus_images/c.png"},
        {R"({"picture":"https://cdn.example.com/c.png"})", "https://cdn.example.com/c.png"},
        {R"({"image_url":"secure-image:42"})", "secure-image:42"},
        {R"({"image_url":"ftp://files.example.com/c.png"})", ""},
        // The emptied keys leave the raw reference of a later key, which no card loads.
        {R"({"image_src":"file:///etc/passwd"})", "file:///etc/passwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Json row = Json::parse(c.row);
        // A row without a name would be dropped by buildSummaries() and leave no image to compare.
        row["corpus_name"] = "b";
        // The rows are normalized first and summarized after, because the summary only reads what
        // the normalizing step left in the keys.
        const Json rows = normalizeImageRows(Json::array({row}), &resolveOnOrigin);
        const QList<ArticleCorpusSummary> books = buildSummaries(rows, "book", {});
        ASSERT_EQ(books.size(), 1);
        EXPECT_EQ(books[0].imageUrl, c.imageUrl);
    }
    // Looks at the normalized row itself: both main keys are written as empty texts even though
    // the row had neither of them.
    const Json emptied =
        normalizeImageRows(Json::parse(R"([{"image_src":"ftp://h/c.png"}])"), &resolveOnOrigin);
    EXPECT_EQ(emptied[0]["image"], "");
    EXPECT_EQ(emptied[0]["image_url"], "");
}

// The two sections differ in one point: s1 has a cached word and s3 is practised but has an empty
// word list. The tests below use this chapter as the earlier copy to merge from, as the fallback
// when an index fails, and as a section to write and read back.
ArticleChapter cachedChapter() {
    return ArticleChapter::fromJson(Json::parse(R"({"chapter_name":"A","chapter_data":[
        {"id":"s1","name":"One","record_time":"2026-01-02 10:00:00","practice":true,
         "correct_rate":0.5,"practiced_number":3,"words_data":[{"word":"kept"}]},
        {"id":"s3","name":"Three","practice":true,"words_data":[]}]})"));
}

// The rows come in the order s1, s2, s3 with chapters A, B, A, so grouping has to bring s1 and s3
// together. Either spelling of the keys is read: corpus_id with test_name, or id with name.
TEST(ArticleCatalogReaders, indexRowsGroupIntoChaptersAndKeepThePracticeState) {
    const Json rows = Json::parse(R"([
        {"corpus_id":"s1","test_name":"One","chapter_name":"A","words_number":4,"char_number":40,
         "words_data":[{"word":"fresh"}]},
        {"id":"s2","name":"Two","chapter_name":"B","words_number":2},
        {"corpus_id":"s3","test_name":"Three","chapter_name":"A","words_number":1,
         "words_data":[{"word":"online"}]}])");
    // The cached chapter is matched to the new rows by section id, and its practice state is laid
    // over them.
    const QList<ArticleChapter> chapters = buildArticleChapters(rows, {cachedChapter()});
    ASSERT_EQ(chapters.size(), 2);
    EXPECT_EQ(chapters[0].chapterName, QStringLiteral("A"));
    ASSERT_EQ(chapters[0].chapterData.size(), 2);
    EXPECT_EQ(chapters[0].chapterData[0].index, 1);
    // The index counts rows across the whole book from 1, not within a chapter, so A holds 1 and 3
    // and B holds 2.
    EXPECT_EQ(chapters[0].chapterData[1].index, 3);
    EXPECT_EQ(chapters[1].chapterData[0].index, 2);
    // Summed over the chapter's sections: 4 for s1 and 1 for s3.
    EXPECT_EQ(chapters[0].chapterWordsNumber, 5);
    const ArticleSection& first = chapters[0].chapterData[0];
    EXPECT_TRUE(first.practice);
    EXPECT_EQ(first.practicedNumber, 3);
    EXPECT_EQ(first.recordTime, QStringLiteral("2026-01-02 10:00:00"));
    // The cached word replaces the index's "fresh", because it may carry the user's answers.
    EXPECT_EQ(first.wordsData.value(0).word, QStringLiteral("kept"));
    // An empty cached word list leaves the index's words.
    EXPECT_EQ(chapters[0].chapterData[1].wordsData.value(0).word, QStringLiteral("online"));
    // s2 is not in the cache and therefore starts out as not practised.
    EXPECT_FALSE(chapters[1].chapterData[0].practice);
}

// Sets the fields the cached section lacks, writes it and reads it back, so a key that is written
// under one name and read under another loses its value here.
TEST(ArticleCatalogReaders, aStoredSectionReadsBackAsWritten) {
    ArticleSection section = cachedChapter().chapterData[0];
    section.index = 7;
    section.corpusName = QStringLiteral("news");
    section.chapterName = QStringLiteral("A");
    section.wordsNumber = 12;
    const Json stored = section.toJson();
    QStringList keys;
    for (const auto& [key, value] : stored.items()) {
        keys << QString::fromStdString(key);
    }
    // The stored order of the keys is part of the format, so the first six are compared as a
    // sequence.
    EXPECT_EQ(keys.mid(0, 6), (QStringList{"id", "index", "file_path", "record_time", "selected", "name"}));
    // Written from practicedNumber, which is 3 in the cached section.
    EXPECT_EQ(stored["practiced_index"], 3);
    // Made from the section's name, "One", and the ending .json.
    EXPECT_EQ(stored["file_path"], "One.json");
    const ArticleSection back = ArticleSection::fromJson(stored);
    EXPECT_EQ(back.id, section.id);
    EXPECT_EQ(back.index, 7);
    EXPECT_EQ(back.name, section.name);
    EXPECT_EQ(back.recordTime, section.recordTime);
    EXPECT_EQ(back.wordsNumber, 12);
    EXPECT_TRUE(back.practice);
    EXPECT_DOUBLE_EQ(back.correctRate, 0.5);
    EXPECT_EQ(back.practicedNumber, 3);
    EXPECT_EQ(back.wordsData.size(), 1);
}

// Book lists and indexes from memory; an index named in `failing` fails.
class FakeCatalogBackend : public ArticleCatalogBackend {
public:
    Json books = Json::array();
    QHash<QString, Json> indexes;
    QSet<QString> failing;
    bool listFails = false;
    // Records each request as "books:type:language" or "index:name", so a test can see what was
    // asked for.
    QStringList asked;

    // Thrown inside a coroutine, the exception is kept in the task and comes out where the task is
    // awaited, as a failed request would.
    QCoro::Task<Json> onlineBooks(QString type, QString language) override {
        asked << QStringLiteral("books:") + type + QLatin1Char(':') + language;
        if (listFails) {
            throw AppException(QStringLiteral("offline"));
        }
        co_return books;
    }
    QCoro::Task<Json> bookIndex(QString corpusName, QString, QString) override {
        asked << QStringLiteral("index:") + corpusName;
        if (failing.contains(corpusName)) {
            throw AppException(QStringLiteral("index failed"));
        }
        // A book with no index set up answers an empty list, which is a success; only the names in
        // failing are errors.
        co_return indexes.value(corpusName, Json::array());
    }
    QString resolveMediaPath(const QString& path) const override { return kOrigin + path; }
};

TEST(ArticleListeningApi, theCatalogMergesEveryIndexAndFallsBackOnTheCache) {
    auto backend = std::make_unique<FakeCatalogBackend>();
    // Taken before the pointer is moved into the api. It stays valid while the api lives, which
    // lets the test change the backend's behaviour later on.
    FakeCatalogBackend& fake = *backend;
    // The numbers in the rows differ from those in the indexes and the cache, so each check below
    // shows which source was used.
    fake.books = Json::parse(R"([
        {"corpus_name":"news","article_number":10,"abstract":" "},
        {"corpus_name":"cached","article_number":4,"words_number":8,"abstract":"Own"},
        {"corpus_name":"bare","article_number":3,"abstract":"Row"}])");
    Json index = Json::array();
    // Twelve sections of two words each; only the second has an abstract.
    for (int i = 0; i < 12; ++i) {
        index.push_back({{"corpus_id", "n" + std::to_string(i)}, {"chapter_name", "C"},
                         {"words_number", 2}, {"abstract", i == 1 ? "Second" : ""}});
    }
    fake.indexes.insert(QStringLiteral("news"), index);
    // Both indexes fail, but only cached has chapters in the cache passed below, which separates
    // the fallback from having nothing at all.
    fake.failing = {QStringLiteral("cached"), QStringLiteral("bare")};
    ArticleListeningApi api(std::move(backend));

    ArticleChaptersByCorpus cache;
    cache.insert(QStringLiteral("cached"), {cachedChapter()});
    const auto outcome = test::awaitOutcome(api.fetchCatalog(
        cache, QStringLiteral("english"), {}, ArticleListeningType::examMaterial));
    ASSERT_TRUE(outcome.value);
    const ArticleCatalog& catalog = *outcome.value;
    // Exam material is requested under the type "article", together with the language given.
    EXPECT_TRUE(fake.asked.contains(QStringLiteral("books:article:english")));
    // The order of the book list is kept, and a failed index does not remove its book.
    ASSERT_EQ(namesOf(catalog.summaries), (QStringList{"news", "cached", "bare"}));
    // Counted from the index, 12 instead of the row's 10, and 12 x 2 = 24 for the sentences. The
    // row's blank abstract gives way to the first section abstract that isn't empty.
    EXPECT_EQ(catalog.summaries[0].articleNumber, 12);
    EXPECT_EQ(catalog.summaries[0].sentenceNumber, 24);
    EXPECT_EQ(catalog.summaries[0].abstract, QStringLiteral("Second"));
    EXPECT_EQ(catalog.chaptersByCorpus.value(QStringLiteral("cached")).size(), 1);
    // The cached chapter holds two sections, and that count replaces the row's 4. The row's own
    // abstract is not blank and stays.
    EXPECT_EQ(catalog.summaries[1].articleNumber, 2);
    EXPECT_EQ(catalog.summaries[1].abstract, QStringLiteral("Own"));
    EXPECT_TRUE(catalog.chaptersByCorpus.value(QStringLiteral("bare")).isEmpty());
    // With neither index nor cache, the row's own number and abstract are all there is, and they
    // are kept.
    EXPECT_EQ(catalog.summaries[2].articleNumber, 3);
    EXPECT_EQ(catalog.summaries[2].abstract, QStringLiteral("Row"));

    // When the book list itself fails, the whole load fails; the fallback above applies to single
    // indexes only.
    fake.listFails = true;
    const auto failed = test::awaitOutcome(
        api.fetchCatalog({}, QString(), {}, ArticleListeningType::classicBook));
    EXPECT_TRUE(failed.error);
}

ArticleCorpusSummary bookNamed(const QString& name) {
    ArticleCorpusSummary book;
    book.corpusName = name;
    book.corpusLabel = name + QStringLiteral(" label");
    book.type = QStringLiteral("book");
    return book;
}

// One chapter with one section. A practised one also gets a count of 5, so a later check can tell
// a kept count from the default 0.
QList<ArticleChapter> chaptersWithSection(const QString& id, bool practiced) {
    ArticleChapter chapter;
    chapter.chapterName = QStringLiteral("C");
    ArticleSection section;
    section.id = id;
    section.name = QStringLiteral("S");
    section.practice = practiced;
    section.practicedNumber = practiced ? 5 : 0;
    chapter.chapterData.append(section);
    return {chapter};
}

class ArticleListeningStorageTest : public ::testing::Test {
protected:
    // Declared before the storage, so the account is in place when the storage is built and is
    // still there when it is destroyed.
    testing::PracticeAccountFixture account{QStringLiteral("reader@example.com")};
    ArticleListeningStorage storage;

    // value() on an element that is not a map throws, so this also fails loudly if a stray entry
    // was left in the list.
    Json infoNames() {
        Json names = Json::array();
        for (const Json& entry : testing::PracticeAccountFixture::stored("article_corpus_info")) {
            names.push_back(entry.value("corpus_name", Json()));
        }
        return names;
    }
};

TEST_F(ArticleListeningStorageTest, aStartStoresTheBookOnceAndADeleteRemovesEveryEntry) {
    ASSERT_FALSE(test::awaitOutcome(storage.saveStartedCorpus(
                     bookNamed("news"), chaptersWithSection("s1", false))).error);
    ASSERT_FALSE(test::awaitOutcome(storage.saveStartedCorpus(
                     bookNamed("news"), chaptersWithSection("s1", false))).error);
    // The second start replaced the first entry instead of adding one.
    EXPECT_EQ(infoNames(), Json::parse(R"(["news"])"));
    const Json entry = testing::PracticeAccountFixture::stored("article_corpus_info")[0];
    // Starting a book only lists it; it does not select it for the learning plan.
    EXPECT_EQ(entry["selected"], false);
    EXPECT_EQ(entry["disabled"], false);
    EXPECT_EQ(entry["type"], "book");
    EXPECT_TRUE(test::awaitOutcome(storage.readPracticedCorpusNames())
                    .value->contains(QStringLiteral("news")));
    EXPECT_EQ(test::awaitOutcome(storage.readCachedCorpora()).value->value("news").size(), 1);

    // An entry with blanks marks the book; the exact comparison on start adds a second one.
    testing::PracticeAccountFixture::givenStored(
        "article_corpus_info", Json::parse(R"([{"corpus_name":" poems "}, 3])"));
    // Names are trimmed when read, so " poems " marks the book poems as practised.
    EXPECT_TRUE(test::awaitOutcome(storage.readPracticedCorpusNames())
                    .value->contains(QStringLiteral("poems")));
    ASSERT_FALSE(test::awaitOutcome(storage.saveStartedCorpus(
                     bookNamed("poems"), chaptersWithSection("p1", false))).error);
    // The 3 that stood in the list is gone as well: the start keeps only the maps.
    EXPECT_EQ(infoNames(), Json::parse(R"([" poems ", "poems"])"));
    // Deleting compares trimmed names, so one call removes both spellings, and the chapters stored
    // under poems go with them.
    ASSERT_FALSE(test::awaitOutcome(storage.deleteCorpus(" poems ", {"p1"})).error);
    EXPECT_EQ(infoNames(), Json::array());
    EXPECT_TRUE(testing::PracticeAccountFixture::stored("poems").is_null());
}

TEST_F(ArticleListeningStorageTest, aStartKeepsWhatWasAnsweredSinceTheCatalogLoaded) {
    // GIVEN a started book whose section holds an answered word, its time and its rate
    QList<ArticleChapter> answered = chaptersWithSection("s1", true);
    // Refers into answered, so the edits below are made on the list that is saved.
    ArticleSection& first = answered[0].chapterData[0];
    first.recordTime = QStringLiteral("2026-01-02 10:00:00");
    first.correctRate = 0.5;
    WordData word;
    word.word = QStringLiteral("parks");
    word.inputValue = QStringLiteral("parcs");
    first.wordsData.append(word);
    ASSERT_FALSE(test::awaitOutcome(storage.saveStartedCorpus(bookNamed("news"), answered)).error);
    // WHEN it is started again from the catalogue's older copy, which says not practised
    ASSERT_FALSE(test::awaitOutcome(storage.saveStartedCorpus(
                     bookNamed("news"), chaptersWithSection("s1", false))).error);
    // THEN the stored section keeps everything that was answered
    const Json section = testing::PracticeAccountFixture::stored("news")[0]["chapter_data"][0];
    // The second start said false and 0, but the stored true and 5 win, so starting a book again
    // can't undo practice.
    EXPECT_EQ(section["practice"], true);
    EXPECT_EQ(section["practiced_number"], 5);
    EXPECT_EQ(section["record_time"], "2026-01-02 10:00:00");
    EXPECT_DOUBLE_EQ(section["correct_rate"].get<double>(), 0.5);
    ASSERT_EQ(section["words_data"].size(), 1u);
    EXPECT_EQ(section["words_data"][0]["word"], "parks");
    EXPECT_EQ(section["words_data"][0]["input_value"], "parcs");
}

TEST_F(ArticleListeningStorageTest, aSaveQueuedDuringAStartIsNotLost) {
    // A second storage object over the same data, standing for another page that saves at the same
    // moment.
    PracticeDataStorage store;
    // Queued before the start reads: the start's whole-map save must carry it.
    auto field = store.saveField(QStringLiteral("other_book"), "kept", true);
    auto start = storage.saveStartedCorpus(bookNamed("news"), chaptersWithSection("s1", false));
    // The start is awaited first although the field was queued first, so the test does not help
    // the order along by waiting for the field.
    EXPECT_FALSE(test::awaitOutcome(std::move(start)).error);
    // A save without a result counts as failed here.
    EXPECT_TRUE(test::awaitOutcome(std::move(field)).value.value_or(false));
    EXPECT_EQ(testing::PracticeAccountFixture::stored("other_book"), "kept");
    EXPECT_FALSE(testing::PracticeAccountFixture::stored("news").is_null());
}

TEST_F(ArticleListeningStorageTest, reservedAndUnknownNamesChangeNothing) {
    testing::PracticeAccountFixture::givenStored("review_data", Json::parse(R"({"x":1})"));
    // Starting under a reserved name is an error, because the chapters would overwrite the field
    // of that name. Deleting one is quietly ignored, since there is no such book to remove.
    EXPECT_TRUE(test::awaitOutcome(storage.saveStartedCorpus(
                    bookNamed("review_data"), chaptersWithSection("s1", false))).error);
    ASSERT_FALSE(test::awaitOutcome(storage.deleteCorpus("review_data", {})).error);
    EXPECT_EQ(testing::PracticeAccountFixture::stored("review_data"), Json::parse(R"({"x":1})"));
    // The refused start did not leave a row in the list either, so the name was checked before
    // anything was written.
    EXPECT_TRUE(testing::PracticeAccountFixture::stored("article_corpus_info").is_null());
    // A name stored nowhere saves nothing.
    EXPECT_FALSE(ArticleListeningStorage::withoutCorpus(Json::object(), "ghost").has_value());
    ASSERT_FALSE(test::awaitOutcome(storage.deleteCorpus("   ", {})).error);
}

TEST(ArticleSectionStart, findsTheSectionAndItsCorpusAndDescription) {
    // Three chapters of two sections, with ids such as c2s1 that name their own position, so a
    // found index can be read off the id.
    QList<ArticleChapter> chapters(3);
    for (int c = 0; c < 3; ++c) {
        chapters[c].chapterData.resize(2);
        for (int s = 0; s < 2; ++s) {
            chapters[c].chapterData[s].id = QStringLiteral("c%1s%2").arg(c).arg(s);
        }
    }
    chapters[1].chapterData[1].abstract = QStringLiteral("First abstract");
    // Now two sections share the id c1s1, one in chapter 1 and one in chapter 2.
    chapters[2].chapterData[0].id = QStringLiteral("c1s1");
    // An empty id cannot be searched for, which the checks at the end rely on.
    chapters[0].chapterData[0].id = QString();
    ArticleCorpusSummary book = bookNamed("news");

    // Holds the latest request only; each start below overwrites the one before.
    std::optional<ArticleSectionStart> started;
    const auto start = [&](ArticleSectionStart request) { started = std::move(request); };
    const auto storage = std::make_shared<ArticleListeningStorage>();

    // A copy, so it can only be found by its id, c2s1: chapter 2, section 1.
    ArticleSection tapped = chapters[2].chapterData[1];
    // A label in place of a time, so the description should come out as the plain abstract with no
    // practice time in it.
    tapped.recordTime = UiI18n::tr(QStringLiteral("practice.label"));
    startArticleSectionDictation(chapters, start, tapped, storage, book);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->chapterIndex, 2);
    EXPECT_EQ(started->testIndex, 1);
    EXPECT_EQ(started->corpusName, QStringLiteral("news"));
    EXPECT_EQ(started->corpusLabel, QStringLiteral("news label"));
    // The tapped section has no abstract, so the description falls back on the first one found in
    // the book, that of chapter 1.
    EXPECT_EQ(started->articleDescription, QStringLiteral("First abstract"));
    EXPECT_TRUE(started->prepareArticleCorpus);

    // The first chapter holding the id wins.
    startArticleSectionDictation(chapters, start, chapters[1].chapterData[1], storage, book);
    // The id c1s1 also stands in chapter 2, but the search runs from the front and stops at
    // chapter 1.
    EXPECT_EQ(started->chapterIndex, 1);
    // A section without an id is found only as itself.
    startArticleSectionDictation(chapters, start, chapters[0].chapterData[0], storage, book);
    // The very element of the list was passed, so it is recognized by its address in place of the
    // missing id.
    EXPECT_EQ(started->chapterIndex, 0);
    // Equal in content but stored elsewhere: with no id and a different address it matches
    // nothing. The start is still requested, only with both indexes empty.
    const ArticleSection copy = chapters[0].chapterData[0];
    startArticleSectionDictation(chapters, start, copy, storage, book);
    EXPECT_FALSE(started->chapterIndex);
    EXPECT_FALSE(started->testIndex);

    // Without an abstract there is no message, whatever the time. A blank time or the text for
    // "not practised" leaves the abstract alone, and only a real time is combined with it.
    EXPECT_EQ(articleDescriptionMessage("", "2026-01-01"), QString());
    EXPECT_EQ(articleDescriptionMessage("A", " "), QStringLiteral("A"));
    EXPECT_EQ(articleDescriptionMessage("A", "未练习"), QStringLiteral("A"));
    EXPECT_EQ(articleDescriptionMessage("A", "2026-01-01"),
              UiI18n::tr(QStringLiteral("practice.time.with.content"), {"2026-01-01", "A"}));
}

}  // namespace
}  // namespace corvanta
