// The personal vocabulary's way to the wrong-words pages and the printable word book: which page
// "vocabulary-export-destination" shows for each tool, what it is given, and that a guest opens
// nothing. Pushed through a real router, without a view.
#include "pages/wrong_words/vocabulary_export_destination.h"

#include "case_names.h"
#include "pages/main/main_page_learning_plan_scope.h"
#include "practice_json.h"
#include "router/app_router.h"
#include "router/secondary_page_registry.h"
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
    bool pdfArguments;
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
    ASSERT_EQ(request->pdfWordBook.has_value(), c.pdfArguments);
    if (c.pdfArguments) {
        // Always the vocabulary's first section, whichever menu opened it.
        const PdfWordBookPageArguments& pdf = *request->pdfWordBook;
        EXPECT_EQ(pdf.initialSelection,
                  (PdfWordBookSelection{QStringLiteral("personal_corpus"), 0, 0}));
        EXPECT_TRUE(pdf.selections.isEmpty());
        EXPECT_FALSE(pdf.wrongWordsOnly);
        EXPECT_EQ(pdf.layout, PdfWordBookLayout::dictationTable);
        EXPECT_EQ(pdf.user, user());
        EXPECT_TRUE(pdf.navigateToTool);
    }

    // WHEN the page is popped THEN the opening ends and the request is gone
    const QString key = top->pageKey;
    router->pop();
    EXPECT_TRUE(test::awaitOutcome(std::move(opening)).value.value_or(false));
    EXPECT_FALSE(VocabularyExportDestinationRequests::instance().take(key));
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, VocabularyExportDestinationTable,
    ::testing::Values(
        DestinationCase{"pdfWordBook", ToolDestination::PdfWordBook,
                        "qrc:/Corvanta/Router/AppPendingPage.qml", ToolDestination::PdfWordBook,
                        "", false, true},
        DestinationCase{"wrongWords", ToolDestination::WrongWords,
                        "qrc:/Corvanta/WrongWords/WrongWordsPage.qml", ToolDestination::WrongWords,
                        "", false, false},
        DestinationCase{"wrongWordExport", ToolDestination::WrongWordExport,
                        "qrc:/Corvanta/WrongWords/WrongWordExportPage.qml",
                        ToolDestination::WrongWordExport, "personal_corpus", true, false},
        // Any other tool is the export page too.
        DestinationCase{"otherTool", ToolDestination::Notes,
                        "qrc:/Corvanta/WrongWords/WrongWordExportPage.qml",
                        ToolDestination::WrongWordExport, "personal_corpus", true, false}),
    testing::NameOfCase{});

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

}  // namespace
}  // namespace corvanta
