// The plan's book catalogue and the online section index of a book: rows to books, the online
// catalogue and the book index against the stand-in backend, and the stored chapter lists.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "devserver_environment.h"
#include "l10n/uii18n.h"
#include "pages/learning_plan/learning_plan_catalog_adapter.h"
#include "pages/learning_plan/learning_plan_language.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "practice_account_fixture.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/dictation/learning_plan_language_code.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_task.h"
#include "task_outcome.h"
#include "eventually.h"

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::TaskProbe;

// The id of the word book the local server offers; its title, chapters and section counts below
// are checked against that server's data.
constexpr const char* kDemoBook = "everyday-english-words";

// One line per book: "id kind label sections/words tags colour".
QString describeBooks(const QList<PlanBook>& books) {
    QStringList lines;
    for (const PlanBook& book : books) {
        // Each later `arg` fills the lowest placeholder still open, so the calls have to stay in
        // the order of the format. The colour is cast to print as a number.
        lines.append(QStringLiteral("%1 %2 %3 %4/%5 [%6] %7")
                         .arg(book.id, book.kind, book.label)
                         .arg(book.sectionCount)
                         .arg(book.wordCount)
                         .arg(book.tags.join(QLatin1Char(',')))
                         .arg(static_cast<int>(book.colorSeed)));
    }
    return lines.join(QLatin1Char('\n'));
}

// Turns a task with a result into one without, so `TaskProbe` can watch it. The task is taken by
// value and so lives in this coroutine until it ends.
QCoro::Task<> rowsIgnored(QCoro::Task<Json> task) {
    const Json rows = co_await std::move(task);
    Q_UNUSED(rows);
}

// `name` becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. `rows` is JSON, and `books` is the text `describeBooks` gives for the result.
struct AdapterCase {
    const char* name;
    const char* rows;
    const char* books;
};

class CatalogAdapterTable : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(CatalogAdapterTable, buildsBooksFromRows) {
    const AdapterCase& c = GetParam();
    EXPECT_EQ(describeBooks(LearningPlanCatalogAdapter::buildBooks(Json::parse(c.rows))),
              QString::fromUtf8(c.books));
}

// Statuses and kinds are compared trimmed and without case. Rows with one name make one book: 10,
// "12" and 3.6 rounded to 4 give 26 words. A count of 4 and a list of 5 give 5 sections, the
// larger. The tag "A" repeats "a" and is dropped. Colours cycle through five values over the kept
// books in row order, before sorting: "b6" is the sixth and gets 0 again, "b7" gets 1. Books
// without a category sort ahead of "exam".
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogAdapterTable,
    ::testing::Values(
        AdapterCase{"inactiveStatusesAreSkipped",
                    R"([{"corpus_name":"a","status":" DISABLED "},{"corpus_name":"b","status":0},
                        {"corpus_name":"c"},{"corpus_name":"d","status":"2"},
                        {"corpus_name":"e","status":false},{"corpus_name":"f","status":"offline"}])",
                    "c vocabulary c 0/0 [] 0\nd vocabulary d 0/0 [] 1"},
        AdapterCase{"articleKindsNeverBecomeBooks",
                    R"([{"corpus_name":"a","type":" Classic Book "},
                        {"corpus_name":"b","type":"article-listening"},
                        {"corpus_name":"c","corpus_type":"Word"},{"corpus_name":" ","type":"word"}])",
                    "c word c 0/0 [] 0"},
        AdapterCase{
            "sectionRowsOfOneCorpusMakeOneBook",
            R"([{"corpus_name":"cet4","corpus_id":"s1","words_number":10,"corpus_label":"CET-4"},
                        {"corpus_name":"cet4","corpus_id":"s2","words_number":"12"},
                        {"corpus_name":"cet4","corpus_id":"s3","word_count":3.6}])",
            "cet4 vocabulary CET-4 3/26 [] 0"},
        AdapterCase{"tagsSplitOnceEachInRowOrder",
                    R"([{"corpus_name":"x","tag":"a、b,c;A","sections":{"count":4}},
                        {"corpus_name":"x","tags":["b|d"],"sections":[1,2,3,4,5]}])",
                    "x vocabulary x 5/0 [a,b,c,d] 0"},
        AdapterCase{
            "coloursCycleAndBooksSortByCategoryThenTitle",
            R"([{"name":"b1","title":"F"},{"name":"b2","title":"E"},{"name":"b3","title":"D"},
                        {"name":"b4","title":"C"},{"name":"b5","title":"B"},
                        {"name":"b6","title":"A"},{"name":"b7","title":"Z","tag":"exam"}])",
            "b6 vocabulary A 0/0 [] 0\nb5 vocabulary B 0/0 [] 4\nb4 vocabulary C 0/0 [] 3\n"
            "b3 vocabulary D 0/0 [] 2\nb2 vocabulary E 0/0 [] 1\nb1 vocabulary F 0/0 [] 0\n"
            "b7 vocabulary Z 0/0 [exam] 1"}),
    [](const ::testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

// A blank "language" does not hide the value under "lang". Of the section counts 7 and 9 the
// larger is taken, while the characters of both rows add up: 40 and "2" give 42. Text that is no
// number yields the fallback, and a blank string counts as no value at all.
TEST(CatalogAdapter, readsCountsLanguagesAndFirstValuesLeniently) {
    const Json rows = Json::parse(
        R"([{"corpus_name":"b","language":"  ","lang":"English","section_number":"7","char_number":40},
            {"corpus_name":"b","corpus_number":{"total":9},"characters":"2"}])");
    const QList<PlanBook> books = LearningPlanCatalogAdapter::buildBooks(rows);
    ASSERT_EQ(books.size(), 1);
    EXPECT_EQ(books[0].language, normalizeLearningPlanLanguageCode(QStringLiteral("English")));
    EXPECT_EQ(books[0].sectionCount, 9);
    EXPECT_EQ(books[0].charCount, 42);
    const Json text = Json("x");
    EXPECT_EQ(LearningPlanCatalogAdapter::intValue(&text, 5), 5);
    EXPECT_FALSE(
        LearningPlanCatalogAdapter::firstValueFromItems({Json::parse(R"({"a":" "})")}, {"a"}));
}

// Registration has to happen before the tests start, so it hangs on the initialiser of a global
// that nothing reads. GoogleTest takes ownership of the environment and runs its set-up once,
// ahead of the first test.
[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new testing::DevServerEnvironment);

// Tests here use the local server unless they install a fake fetch. The summary cache and the
// catalogue fetch are static, so both are reset before and after each test; otherwise one test's
// books or fake would reach the next.
class PlanCatalog : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed `ASSERT` in `SetUp` skips the test body, so a server that did not start shows
        // its own error instead of a row of unrelated failures.
        ASSERT_TRUE(testing::DevServerEnvironment::server()->isRunning())
            << testing::DevServerEnvironment::server()->startError().toStdString();
        CorpusBookIndexMetadataCache::clearMemoryCache();
        CorpusBookIndexCatalogLoader::setFetch(nullptr);
        controller = std::make_unique<LearningPlanController>();
        ASSERT_FALSE(awaitOutcome(controller->load()).error);
    }
    void TearDown() override {
        controller.reset();
        CorpusBookIndexCatalogLoader::setFetch(nullptr);
        CorpusBookIndexMetadataCache::clearMemoryCache();
        planBooks().clear();
    }

    // Loading the catalogue also fills the summary cache, and some tests call this for that effect
    // alone. If the book is missing, the failure is recorded and an empty book returned, since
    // `ASSERT` cannot be used in a function with a result.
    PlanBook catalogueBook() {
        EXPECT_FALSE(awaitOutcome(controller->loadOnlineCatalog()).error);
        for (const PlanBook& book : controller->availableBooks()) {
            if (book.id == QLatin1String(kDemoBook)) {
                return book;
            }
        }
        ADD_FAILURE() << "the demo word book is not in the catalogue";
        return {};
    }
    // A fake index that records each request and answers `answers` in turn (the last repeats).
    void givenBookIndexAnswers(QList<Json> answers) {
        controller->setBookIndexFetch([this, answers](QString id, QString type,
                                                      QString language) -> QCoro::Task<Json> {
            requests.append(QStringList{id, type, language}.join(QLatin1Char('|')));
            // The yield makes the request really suspend, so callers can see it pending and a
            // second load can join it.
            co_await yieldToUiIdle();
            // The request was recorded above, so the count is at least 1. With two answers, the
            // first request reads index 0, and the second and all later ones index 1.
            const Json answer = answers[std::min<qsizetype>(requests.size(), answers.size()) - 1];
            if (answer.is_string()) {
                throw std::runtime_error(answer.get<std::string>());
            }
            co_return answer;
        });
    }

    testing::PracticeAccountFixture account{"catalog@example.com"};
    std::unique_ptr<LearningPlanController> controller;
    QStringList requests;
};

TEST_F(PlanCatalog, loadsTheOnlineCatalogOnceAndCachesItsSummaries) {
    // GIVEN a signed-in controller and the stand-in's demo books
    QSignalSpy changed(controller.get(), &LearningPlanController::changed);

    // WHEN the catalogue is loaded
    TaskProbe loading(controller->loadOnlineCatalog());
    // The flag has to be up as soon as the call returns, before any answer has come in.
    EXPECT_TRUE(controller->catalogLoading());
    ASSERT_EVENTUALLY(loading.done(), 20000);

    // THEN the word book is offered, the article book is not, and the cache holds both summaries
    ASSERT_FALSE(loading.error() != nullptr);
    EXPECT_TRUE(controller->catalogLoaded());
    EXPECT_FALSE(controller->catalogLoading());
    EXPECT_FALSE(controller->errorMessage());
    ASSERT_EQ(controller->availableBooks().size(), 1);
    EXPECT_EQ(controller->availableBooks()[0].id, kDemoBook);
    const auto cached = awaitOutcome(CorpusBookIndexMetadataCache().readAll());
    ASSERT_TRUE(cached.value);
    EXPECT_TRUE(cached.value->find(QString::fromLatin1(kDemoBook)));
    // The article book is kept out of the offered books but still has its summary cached.
    EXPECT_TRUE(cached.value->find(QStringLiteral("short-english-stories")));
    ASSERT_EVENTUALLY(changed.count() >= 1, 5000);

    // AND a second call fetches nothing, while a reload fetches again
    int fetches = 0;
    // The fake counts its calls in a local of this test, so it must not be called after the test
    // body; `TearDown` removes it.
    CorpusBookIndexCatalogLoader::setFetch([&fetches]() -> QCoro::Task<Json> {
        ++fetches;
        co_await yieldToUiIdle();
        co_return Json::parse(R"([{"corpus_name":"fresh","name":"Fresh"}])");
    });
    ASSERT_FALSE(awaitOutcome(controller->loadOnlineCatalog()).error);
    // The catalogue is already loaded, so the plain load leaves the new fetch alone. Only the
    // reload calls it, and its list replaces the demo book rather than joining it.
    EXPECT_EQ(fetches, 0);
    ASSERT_FALSE(awaitOutcome(controller->reloadCatalog()).error);
    EXPECT_EQ(fetches, 1);
    ASSERT_EQ(controller->availableBooks().size(), 1);
    EXPECT_EQ(controller->availableBooks()[0].id, "fresh");
}

TEST_F(PlanCatalog, aLoadTakesTheCachedTitleOfAConfiguredBook) {
    // GIVEN the cache filled by the catalogue, and a configured row with the bare id
    catalogueBook();
    PracticeDataSaveOptions options;
    options.notifyCloudSync = false;
    // The row has no label, so the title found below can only come from the cached summary.
    const Json data = Json::parse(R"({"corpus_info":[{"corpus_name":"everyday-english-words"}]})");
    ASSERT_TRUE(
        awaitOutcome(PracticeDataStorage().saveCorpusData(data, options)).value.value_or(false));

    // WHEN the plan loads again
    ASSERT_FALSE(awaitOutcome(controller->load()).error);

    // THEN the book shows the cached title
    const std::optional<PlanBook> book = controller->learningPlanFeatureBookById(kDemoBook);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->title(), "Everyday English Words");
}

TEST_F(PlanCatalog, aListWithoutBooksFailsAndKeepsTheBooksShown) {
    // GIVEN a loaded catalogue, then an online list of article books only
    catalogueBook();
    // The answer is a valid list with one row, but that row is an article and yields no book,
    // which counts as a failed load just like an empty list.
    CorpusBookIndexCatalogLoader::setFetch([]() -> QCoro::Task<Json> {
        co_await yieldToUiIdle();
        co_return Json::parse(R"([{"corpus_name":"story","type":"article"}])");
    });

    // WHEN it is reloaded
    ASSERT_FALSE(awaitOutcome(controller->reloadCatalog()).error);

    // THEN the load failed and the books shown stay
    EXPECT_EQ(controller->errorMessage(), UiI18n::tr(QStringLiteral("client.list.load.failed")));
    EXPECT_FALSE(controller->catalogLoaded());
    ASSERT_EQ(controller->availableBooks().size(), 1);
    EXPECT_EQ(controller->availableBooks()[0].id, kDemoBook);
}

TEST_F(PlanCatalog, prefetchAppliesTheStandInsIndexAndSelectingTheBookUsesTheCachedRows) {
    // GIVEN the demo word book of the catalogue
    const PlanBook book = catalogueBook();

    // WHEN its index is prefetched
    const auto prefetched = awaitOutcome(controller->prefetchBookIndex(book));

    // THEN it is applied: 3 chapters of 3 sections, stored with the index's ids, no time
    ASSERT_TRUE(prefetched.value.value_or(false));
    const std::optional<PlanBook> indexed = controller->learningPlanFeatureBookById(kDemoBook);
    ASSERT_TRUE(indexed);
    // The count is the sum over all chapters, 3 times 3, not the number of chapters.
    EXPECT_EQ(indexed->sectionCount, 9);
    EXPECT_GT(indexed->wordCount, 0);
    EXPECT_EQ(indexed->title(), "Everyday English Words");
    const Json& chapters = controller->state().onlineCorpusData[kDemoBook];
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[0]["chapter_name"], "Food and Drink");
    const Json& first = chapters[0]["chapter_data"][0];
    // The id is compared with the index row's own, so the test does not depend on how the server
    // forms its ids.
    EXPECT_EQ(first["id"], controller->bookIndexRows()[kDemoBook][0]["corpus_id"]);
    EXPECT_EQ(first["record_time"], "");
    EXPECT_EQ(first["practice"], false);
    // A chapter's word count is the sum over its three sections.
    EXPECT_EQ(chapters[0]["chapter_words_number"],
              first["words_number"].get<int>() +
                  chapters[0]["chapter_data"][1]["words_number"].get<int>() +
                  chapters[0]["chapter_data"][2]["words_number"].get<int>());

    // AND selecting the catalogue's book (no sections) takes the cached rows without a request
    controller->setBookIndexFetch([](QString, QString, QString) -> QCoro::Task<Json> {
        ADD_FAILURE() << "requested again";
        co_return Json::array();
    });
    controller->selectBook(book);
    // The counts are checked right after the call, with no waiting in between, so the cached rows
    // have to be applied within `selectBook` itself.
    EXPECT_EQ(controller->currentBook().sectionCount, 9);
    EXPECT_FALSE(controller->bookIndexLoading());
}

TEST_F(PlanCatalog, anEmptyIndexIsAskedOnceMoreWithoutTypeAndLanguage) {
    // GIVEN a book with a kind and a language whose typed index is empty
    givenBookIndexAnswers(
        {Json::array(), Json::parse(R"([{"corpus_name":"b","corpus_id":"s1"}])")});
    PlanBook book;
    book.id = "b";
    book.language = "english";

    // WHEN it is prefetched
    const auto prefetched = awaitOutcome(controller->prefetchBookIndex(book));

    // THEN the second request forces a refresh without type and language, and applies
    EXPECT_TRUE(prefetched.value.value_or(false));
    // One prefetch makes both requests. In the second, type and language are blank, which widens
    // the search to any index with this id. The test never sets a kind, so "vocabulary" is what a
    // new book is asked with.
    EXPECT_EQ(requests, (QStringList{"b|vocabulary|english", "b||"}));
    EXPECT_EQ(controller->learningPlanFeatureBookById("b")->sectionCount, 1);
}

TEST_F(PlanCatalog, concurrentIndexLoadsShareOneRequestAndABlankIdAsksNothing) {
    givenBookIndexAnswers({Json::parse(R"([{"corpus_name":"b","corpus_id":"s1"}])")});
    // Both loads are started before either can finish, because the fake yields first. " b " is
    // trimmed before it is matched with the pending request; otherwise it would count as another
    // book and send its own.
    TaskProbe first(rowsIgnored(controller->loadOnlineBookIndex("b")));
    TaskProbe second(rowsIgnored(controller->loadOnlineBookIndex(" b ")));
    EXPECT_TRUE(controller->bookIndexRequestPending("b"));
    ASSERT_EVENTUALLY(first.done() && second.done(), 10000);
    EXPECT_EQ(requests.size(), 1);
    EXPECT_FALSE(controller->bookIndexRequestPending("b"));
    EXPECT_TRUE(controller->bookIndexRows().contains("b"));
    const auto blank = awaitOutcome(controller->loadOnlineBookIndex("  "));
    // The fallback is a null value, which differs from an empty list, so a load that failed could
    // not pass as a blank id answered with no rows.
    EXPECT_EQ(blank.value.value_or(Json()), Json::array());
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(PlanCatalog, aFailedIndexOfTheCurrentBookShowsTheRetryText) {
    // GIVEN the current book, whose index request fails
    givenBookIndexAnswers({Json("offline")});
    PlanBook book;
    book.id = "b";
    controller->selectBook(book);
    // No rows are cached for the book, so selecting it marks its index as loading. The failed
    // prefetch has to clear that mark, or the page would go on waiting.
    EXPECT_TRUE(controller->bookIndexLoading());

    // WHEN it is prefetched
    const auto prefetched = awaitOutcome(controller->prefetchBookIndex(book));

    // THEN nothing is cached and the failure shows
    EXPECT_FALSE(prefetched.value.value_or(true));
    const QString retry = UiI18n::tr(QStringLiteral("common.dictionary.chapter.indexRetry"));
    EXPECT_EQ(controller->bookIndexError(), retry);
    EXPECT_EQ(controller->errorMessage(), retry);
    // The message shown is the translated retry text; the exception's own "offline" does not reach
    // the learner.
    EXPECT_FALSE(controller->bookIndexLoading());
    EXPECT_FALSE(controller->bookIndexRows().contains("b"));
}

TEST_F(PlanCatalog, aDeletedBookIsNotPutBackByItsIndex) {
    const Json rows = Json::parse(R"([{"corpus_name":"gone","corpus_id":"s1"}])");
    givenBookIndexAnswers({rows});
    PlanBook gone;
    gone.id = "gone";
    // The book has to be added first, so that deleting it leaves the controller knowing it as
    // deleted rather than merely unknown.
    ASSERT_FALSE(awaitOutcome(controller->addBooksToPersonalData({gone})).error);
    ASSERT_TRUE(
        awaitOutcome(controller->deletePersonalBookAndPracticeData("gone")).value.value_or(false));
    // Both ways are closed: rows applied directly and rows fetched by a prefetch. An answer that
    // arrives after the deletion therefore cannot bring the book back.
    EXPECT_FALSE(controller->learningPlanFeatureApplyBookIndex("gone", rows));
    EXPECT_FALSE(awaitOutcome(controller->prefetchBookIndex(gone)).value.value_or(true));
    EXPECT_FALSE(controller->learningPlanFeatureBookById("gone"));
}

TEST_F(PlanCatalog, anAddedBookTakesItsIndexedCountsAndStoresItsChapters) {
    // GIVEN the catalogue's demo book as a list without section counts gives it
    PlanBook book = catalogueBook();
    book.sectionCount = 0;

    // WHEN it is added to the learner's books
    ASSERT_FALSE(awaitOutcome(controller->addBooksToPersonalData({book})).error);

    // THEN it carries the indexed counts, and its chapters are stored in the stored form
    ASSERT_EQ(controller->state().personalBooks.size(), 1);
    // The book went in with 0 sections, so the 9 shows that the addition fetched or reused the
    // index before saving.
    EXPECT_EQ(controller->state().personalBooks[0].sectionCount, 9);
    // This reads the account's stored data instead of the controller's state, which proves that
    // the chapters were really saved.
    const Json stored = testing::PracticeAccountFixture::stored(kDemoBook);
    ASSERT_TRUE(stored.is_array());
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0]["chapter_data"][0]["record_time"], "");
    EXPECT_FALSE(jsonDump(stored[0]["chapter_data"][0]["id"]).empty());
}

// `row` is the JSON of one online section; the last three fields are the id, index and name its
// stored form has to carry.
struct SectionCase {
    const char* name;
    const char* row;
    const char* id;
    int index;
    const char* sectionName;
};

// `PlanCatalog` is already a test class, so the parameter comes through `WithParamInterface`
// instead of `TestWithParam`, which would bring in a second `Test` base. Each case therefore runs
// the full `SetUp` as well, including the server check.
class OnlineSectionTable : public PlanCatalog, public ::testing::WithParamInterface<SectionCase> {};

// Stored sections take the word books' own rule, so they keep matching the online index.
TEST_P(OnlineSectionTable, storedSectionsTakeTheIndexIdAndPosition) {
    const SectionCase& c = GetParam();
    // The case's row is always second, so a row without an index takes position 2, counted from
    // one. In the stored list it is element 1.
    const Json rows = Json::array(
        {Json::parse(R"({"corpus_name":"b","corpus_id":"first"})"), Json::parse(c.row)});
    controller->learningPlanFeaturePrepareOnlineCorpusData(rows);
    const Json& chapters = controller->state().onlineCorpusData["b"];
    // Neither row names a chapter, so both land in a single one with the translated default name.
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters[0]["chapter_name"],
              UiI18n::tr(QStringLiteral("default.chapter")).toStdString());
    const Json& section = chapters[0]["chapter_data"][1];
    EXPECT_EQ(section["id"], c.id);
    EXPECT_EQ(section["index"], c.index);
    EXPECT_EQ(section["name"], c.sectionName);
    // A section prepared from the index starts without practice: the time is blank and the word
    // list an empty list, not missing.
    EXPECT_EQ(section["record_time"], "");
    EXPECT_EQ(section["words_data"], Json::array());
}

// The first row sets "corpus_id" against "id": " s2 " wins over "x" and is trimmed, and its own
// index 7 beats the position. The second falls back to "id" and to "name". The last has neither,
// so its id and name are empty strings while the position still gives it an index.
INSTANTIATE_TEST_SUITE_P(
    Rows, OnlineSectionTable,
    ::testing::Values(
        SectionCase{"corpusIdWins",
                    R"({"corpus_name":"b","corpus_id":" s2 ","id":"x","index":7,"test_name":"T"})",
                    "s2", 7, "T"},
        SectionCase{"idWithoutCorpusId", R"({"corpus_name":"b","id":" legacy ","name":"N"})",
                    "legacy", 2, "N"},
        SectionCase{"neitherGivesEmptyId", R"({"corpus_name":"b"})", "", 2, ""}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
