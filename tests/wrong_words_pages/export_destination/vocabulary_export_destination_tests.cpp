// The personal vocabulary's way to the wrong-words pages and the printable word book: which page
// "vocabulary-export-destination" shows for each tool, what it is given, and that a guest opens
// nothing. Pushed through a real router, without a view.
#include "pages/wrong_words/vocabulary_export_destination.h"

#include "case_names.h"
#include "eventually.h"
#include "models/personal_corpus_repository.h"
#include "pages/main/main_page_learning_plan_scope.h"
#include "pages/wrong_words/export/wrong_word_export_page_binding.h"
#include "practice_account_fixture.h"
#include "practice_json.h"
#include "router/app_router.h"
#include "router/secondary_page_registry.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/pdf_word_book/pdf_word_book_page_opener.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing_json::j;

struct DestinationCase {
    const char* name;
    ToolDestination destination;
    const char* page;
    ToolDestination shown;
    const char* initialCorpus;
    bool takesPlan;
};

class VocabularyExportDestinationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main page's scope, as the vocabulary page sits in it.
        setMainPageLearningPlanHooks({.create = [](QObject* parent) { return new QObject(parent); }});
        scope = new MainPageLearningPlanScope(&mainPage);
        vocabularyView.setParent(&mainPage);
        router = std::make_unique<AppRouter>([this] { return session; },
                                             QStringLiteral("/vocabulary"));
        ASSERT_EQ(router->location(), QStringLiteral("/vocabulary"));
    }
    void TearDown() override { setMainPageLearningPlanHooks({}); }

    static LoginUser user() { return LoginUser::fromJson(j(R"({"email":"u1@example.test","cookie":"c"})")); }

    AppRouteSessionState session{.hasUser = true};
    QObject mainPage;
    QObject vocabularyView;
    MainPageLearningPlanScope* scope = nullptr;
    std::unique_ptr<AppRouter> router;
};

class VocabularyExportDestinationTable : public VocabularyExportDestinationTest,
                                         public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(VocabularyExportDestinationTable, pushesThePageOfTheDestinationWithItsArguments) {
    const DestinationCase& c = GetParam();
    // WHEN the vocabulary opens the destination for its signed-in learner
    QCoro::Task<> opening =
        openChapterExportDestination(&vocabularyView, c.destination, user(), router.get());

    // THEN one secondary page is pushed under the vocabulary, the primary navigation shown
    const AppRouteEntry* top = router->currentEntry();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->location, QStringLiteral("/vocabulary/secondary/vocabulary-export-destination"));
    EXPECT_FALSE(top->hidePrimaryNavigation);
    EXPECT_FALSE(router->hidePrimaryNavigation());
    EXPECT_EQ(SecondaryPageRegistry::instance().builder(top->extra.toString()).toUrl(),
              QUrl(QString::fromLatin1(c.page)));

    // AND the page finds what it is given under its key
    const auto request = VocabularyExportDestinationRequests::instance().take(top->pageKey);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->destination, c.shown);
    EXPECT_EQ(request->user, user());
    EXPECT_EQ(request->initialCorpusName, QString::fromLatin1(c.initialCorpus));
    EXPECT_EQ(request->planController.data(), c.takesPlan ? scope->notifier() : nullptr);
    EXPECT_FALSE(request->pdfWordBook.has_value());

    // WHEN the page is popped THEN the opening ends and the request is gone
    const QString key = top->pageKey;
    router->pop();
    EXPECT_TRUE(test::awaitOutcome(std::move(opening)).value.value_or(false));
    EXPECT_FALSE(VocabularyExportDestinationRequests::instance().take(key));
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, VocabularyExportDestinationTable,
    ::testing::Values(DestinationCase{"wrongWords", ToolDestination::WrongWords,
                                      "qrc:/Corvanta/WrongWords/WrongWordsPage.qml",
                                      ToolDestination::WrongWords, "", false},
                      DestinationCase{"wrongWordExport", ToolDestination::WrongWordExport,
                                      "qrc:/Corvanta/WrongWords/WrongWordExportPage.qml",
                                      ToolDestination::WrongWordExport, "personal_corpus", true},
                      // Any other tool is the export page too.
                      DestinationCase{"otherTool", ToolDestination::Notes,
                                      "qrc:/Corvanta/WrongWords/WrongWordExportPage.qml",
                                      ToolDestination::WrongWordExport, "personal_corpus", true}),
    testing::NameOfCase{});

// GIVEN the word book's opener WHEN the vocabulary opens the printable book THEN that opener gets
// the page id and the vocabulary's first section, all words, the table.
TEST_F(VocabularyExportDestinationTest, thePrintableBookOpensThroughTheWordBookOpener) {
    const auto request =
        vocabularyExportDestinationRequest(ToolDestination::PdfWordBook, user(), nullptr);
    EXPECT_EQ(request.page, QUrl("qrc:/Corvanta/PdfWordBook/PdfWordBookPage.qml"));
    ASSERT_TRUE(request.pdfWordBook);
    EXPECT_TRUE(request.pdfWordBook->navigateToTool);
    QStringList pageIds;
    QList<PdfWordBookOpening> openings;
    installPdfWordBookPageOpener([&](QString pageId, PdfWordBookOpening opening) -> QCoro::Task<> {
        pageIds.append(pageId);
        openings.append(opening);
        co_return;
    });
    EXPECT_TRUE(
        test::awaitOutcome(openChapterExportDestination(
                               &vocabularyView, ToolDestination::PdfWordBook, user(), router.get()))
            .value.value_or(false));
    installPdfWordBookPageOpener({});
    EXPECT_EQ(pageIds, QStringList{"vocabulary-export-destination"});
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0].initialSelection,
              (PdfWordBookSelection{QStringLiteral("personal_corpus"), 0, 0}));
    EXPECT_TRUE(openings[0].initialSelections.isEmpty());
    EXPECT_FALSE(openings[0].wrongOnly);
    EXPECT_EQ(openings[0].layout, PdfWordBookLayout::dictationTable);
    EXPECT_EQ(openings[0].user, user());
}

TEST_F(VocabularyExportDestinationTest, aGuestOpensNothing) {
    const QString before = router->location();
    const qsizetype depth = router->branchStack(router->currentBranchIndex()).size();
    EXPECT_TRUE(test::awaitOutcome(openChapterExportDestination(
                                       &vocabularyView, ToolDestination::WrongWordExport,
                                       std::nullopt, router.get()))
                    .value.value_or(false));
    EXPECT_EQ(router->location(), before);
    EXPECT_EQ(router->branchStack(router->currentBranchIndex()).size(), depth);
}

TEST_F(VocabularyExportDestinationTest, outsideTheMainPageTheExportPageTakesNoPlan) {
    QObject elsewhere;
    QCoro::Task<> opening = openChapterExportDestination(
        &elsewhere, ToolDestination::WrongWordExport, user(), router.get());
    const AppRouteEntry* top = router->currentEntry();
    ASSERT_TRUE(top);
    const auto request = VocabularyExportDestinationRequests::instance().take(top->pageKey);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->planController.data(), nullptr);
    EXPECT_EQ(request->initialCorpusName, QStringLiteral("personal_corpus"));
    router->pop();
    EXPECT_TRUE(test::awaitOutcome(std::move(opening)).value.value_or(false));
}

// One chapter of one section whose two words were answered wrong.
Json chapterWithWrongAnswers(const char* chapterName) {
    Json words = Json::array();
    for (const char* word : {"harbor", "lantern"}) {
        words.push_back({{"word", word}, {"is_practiced", true}, {"is_correct", false}});
    }
    Json section = {{"name", "Lesson"}, {"words_data", words}};
    return Json{{"chapter_name", chapterName}, {"chapter_data", Json::array({section})}};
}

TEST_F(VocabularyExportDestinationTest, theExportPageTakesTheAccountBookAndPlanOfItsRequest) {
    // GIVEN a book with wrong answers listed before the personal vocabulary, which has some too
    testing::PracticeAccountFixture account(QStringLiteral("export@example.test"));
    DictationCorpusLoader::clearCache();
    testing::PracticeAccountFixture::givenStored("alpha_book",
                                                 Json::array({chapterWithWrongAnswers("A")}));
    testing::PracticeAccountFixture::givenStored(
        "corpus_info", Json::array({Json{{"corpus_name", "alpha_book"}, {"type", "word"}}}));
    setDictationPersonalCorpusRepository(std::make_shared<InMemoryPersonalCorpusRepository>(
        Json::array({chapterWithWrongAnswers("Mine")})));
    // AND a request waiting under the page's key, with a plan that is not a loaded plan
    QObject plan;
    auto request = std::make_shared<VocabularyExportDestinationRequest>(
        vocabularyExportDestinationRequest(ToolDestination::WrongWordExport, user(), &plan));
    VocabularyExportDestinationRequests::instance().setPending(request);
    VocabularyExportDestinationRequests::instance().assignPending(QStringLiteral("page-1"));

    // WHEN the page's binding is given its key and a router without a session of its own
    WrongWordExportPageBinding binding;
    binding.setProperty("pageKey", QStringLiteral("page-1"));
    binding.setRouter(router.get());

    // THEN the state has the request's account and plan, and chooses the personal vocabulary
    // over the first book listed
    WrongWordExportPageState* state = binding.state();
    EXPECT_TRUE(state->hasUser());
    EXPECT_EQ(state->planController(), &plan);
    ASSERT_EVENTUALLY(!state->loading(), 10000);
    ASSERT_EQ(state->corpora().size(), 2);
    EXPECT_EQ(state->corpora().first().corpusName, QStringLiteral("alpha_book"));
    EXPECT_EQ(state->selectedCorpusName(), QStringLiteral("personal_corpus"));

    VocabularyExportDestinationRequests::instance().drop(QStringLiteral("page-1"));
    setDictationPersonalCorpusRepository(nullptr);
    DictationCorpusLoader::clearCache();
}

}  // namespace
}  // namespace corvanta
