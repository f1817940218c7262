// The word book screen's controller: where its words come from (catalogue, chosen sections,
// ready list), the word range, the header names, the selection's 60 ms and 2 s timers, and the
// export's messages, over a fake catalogue, fake timers and a recording download.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "chinese_texts.h"
#include "coroutine_gate.h"
#include "eventually.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "pages/pdf_word_book/pdf_word_book_controller.h"
#include "router/app_router.h"
#include "services/pdf_word_book/pdf_word_book_export.h"
#include "services/auth/auth_session_controller.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using Screen = PdfWordBookController::Screen;

// A word counts as wrong or unpractised unless the caller passes true, so word("apple") stays in
// the wrong-words range while word("pear", true) drops out of it.
WordData word(const QString& text, bool correct = false) {
    WordData data;
    data.word = text;
    data.transStr = text + QStringLiteral("的意思");
    data.correct = correct;
    return data;
}

// The index is stored in the section itself and need not match its place in the chapter. The
// fixture uses this for a section with index 5 at position 0.
TestData section(const QString& name, qint64 index, QList<WordData> words) {
    TestData test;
    test.name = name;
    test.index = index;
    test.wordsData = std::move(words);
    return test;
}

DictationChapterCatalog chapter(int chapterIndex, const QString& name, QList<TestData> tests) {
    DictationChapterCatalog catalog;
    catalog.chapterIndex = chapterIndex;
    catalog.chapter.chapterName = name;
    for (int i = 0; i < tests.size(); ++i) {
        // Pairs the section with its list position, not with its stored index. The section with
        // index 5 is therefore entered as position 0, and picks address it by that 0.
        catalog.sections.append({i, tests.at(i)});
    }
    return catalog;
}

// Sets nothing but the email, so two calls with the same argument give equal users. The test that
// passes the same learner again and expects no signal rests on this.
LoginUser learner(const QString& email = QStringLiteral("demo@corvanta.example")) {
    LoginUser user;
    user.email = email;
    return user;
}

// Holds a two-book catalogue and the fakes a controller is wired to. The callbacks capture the
// fixture and read its flags when they are called, so a test can open a controller first and then
// make the next load or download fail, wait or answer differently. What the controller did is read
// back from the counters and lists.
class PdfWordBookControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    }

    // The catalogue is rebuilt for each test, so a test may clear or change it. The first book has
    // three chapters, the last of them without sections; the second book has a single section.
    void SetUp() override {
        DictationCorpusCatalog everyday;
        everyday.corpusName = QStringLiteral("everyday");
        everyday.corpusLabel = QStringLiteral("日常英语");
        everyday.chapters = {
            chapter(0, QStringLiteral("第一章"),
                    {section(QStringLiteral("第1节"), 0, {word("apple"), word("pear", true)}),
                     section(QStringLiteral("第2节"), 1, {word("plum", true)})}),
            // The stored index differs from the position here.
            chapter(1, QStringLiteral("A/B"),
                    {section(QStringLiteral("第3节"), 5, {word("kiwi")})}),
            chapter(2, QStringLiteral("空章"), {})};
        DictationCorpusCatalog travel;
        travel.corpusName = QStringLiteral("travel");
        travel.corpusLabel = QStringLiteral("旅行");
        travel.chapters = {chapter(0, QStringLiteral("出发"),
                                   {section(QStringLiteral("机场"), 0, {word("gate")})})};
        catalogue = {everyday, travel};
    }

    // The page's controller on the router of a signed-in session, once it shows its books.
    void openOnTheRouter() {
        auth = std::make_unique<AuthSessionController>();
        // The session has its learner before the router and the controller exist, so the
        // controller finds a signed-in user when it starts.
        auth->updateUser(learner());
        router = std::make_unique<AppRouter>(auth.get(), QStringLiteral("/"));
        routed = makeController();
        routed->setRouter(router.get());
        // No QML engine creates the controller here, so the test completes it by hand, and only
        // after the router is set.
        routed->componentComplete();
        // A failed ASSERT leaves only this helper, not the test that called it, which is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EVENTUALLY(routed->screen() == Screen::NoSelection, 5000);
    }

    std::unique_ptr<PdfWordBookController> makeController() {
        PdfWordBookControllerDependencies deps;
        deps.loadCatalog = [this]() -> QCoro::Task<DictationCorpusCatalogList> {
            // Counted before the failure check, so a load that throws is counted too; the refresh
            // test waits for this count to reach 2 on a failing read.
            ++catalogLoads;
            if (catalogFails) {
                // The lambda is a coroutine because of its co_return, so the exception is kept in
                // the task and reaches whoever awaits it, not the code that merely calls the
                // lambda.
                throw std::runtime_error("catalogue down");
            }
            // Hands out a copy of the list as it is now. Clearing the fixture's catalogue later
            // changes the next load but not the books a controller already holds.
            co_return std::make_shared<const QList<DictationCorpusCatalog>>(catalogue);
        };
        deps.loadSelection = [this](
                                 QString name, int chapterIndex,
                                 int testIndex) -> QCoro::Task<std::optional<DictationSelection>> {
            // Logged before the gate, so a test can see that a load has begun while it is still
            // held. Book "everyday", chapter 1, section 0 gives "everyday/1/0".
            loads.append(QStringLiteral("%1/%2/%3").arg(name).arg(chapterIndex).arg(testIndex));
            if (holdLoads) {
                auto wait = loadGate.wait();
                co_await wait;
            }
            // The loader never has a fresher version of the section, so the words a test sees
            // after a pick are those of the catalogue.
            co_return std::nullopt;
        };
        deps.download = [this](QString fileName, QString html) -> QCoro::Task<bool> {
            // The name and the document are recorded before any wait or failure, so an attempt
            // that is cancelled or fails leaves its entry as well.
            fileNames.append(fileName);
            documents.append(html);
            if (holdDownload) {
                auto wait = downloadGate.wait();
                co_await wait;
            }
            // Read after the gate has opened, through the captured fixture pointer, so the
            // lambda's owner must still be alive then. A set failure wins over downloadAnswer.
            if (downloadFailure) {
                // The exception already carries the translated, complete message, which lets the
                // export test tell whether the controller shows it as it is or wraps it again.
                throw PdfWordBookExportException(
                    UiI18n::tr(QStringLiteral("export.failed.value"), {*downloadFailure}));
            }
            // True ends in the success message, false in the one for a cancelled download.
            co_return downloadAnswer;
        };
        // The three kinds of message share one list with a prefix, so a single comparison checks
        // kind, text, order and that nothing else was shown.
        deps.showSuccess = [this](const QString& text) { messages.append("success:" + text); };
        deps.showInfo = [this](const QString& text) { messages.append("info:" + text); };
        deps.showError = [this](const QString& text) { messages.append("error:" + text); };
        // Time moves only when a test calls advance, which makes the 60 ms and 2 s limits exact to
        // the millisecond.
        deps.timers = timers.timers();
        deps.languageCode = [] { return QStringLiteral("zh"); };
        return std::make_unique<PdfWordBookController>(std::move(deps));
    }

    std::unique_ptr<PdfWordBookController> opened(PdfWordBookOpening opening) {
        auto controller = makeController();
        controller->initialize(std::move(opening));
        // EXPECT is used because ASSERT needs a function returning void. After a timeout the test
        // goes on with a controller that is still loading.
        EXPECT_EVENTUALLY(controller->screen() != Screen::Loading, 5000);
        return controller;
    }

    static QStringList texts(const QList<WordData>& words) {
        QStringList list;
        for (const WordData& w : words) {
            list.append(w.word);
        }
        return list;
    }

    QList<DictationCorpusCatalog> catalogue;
    // Counts the loads of all controllers a test creates, not of one, so a second controller that
    // loads nothing leaves the number unchanged.
    int catalogLoads = 0;
    std::unique_ptr<AuthSessionController> auth;
    std::unique_ptr<AppRouter> router;
    // Declared after auth and router, so it is destroyed before the two objects it was built on.
    std::unique_ptr<PdfWordBookController> routed;
    bool catalogFails = false;
    QStringList loads;
    bool holdLoads = false;
    testing::CoroutineGate loadGate;
    QStringList fileNames;
    QStringList documents;
    bool downloadAnswer = true;
    // The cause the local path fails with, as the export reports it.
    std::optional<QString> downloadFailure;
    bool holdDownload = false;
    testing::CoroutineGate downloadGate;
    QStringList messages;
    testing::FakeTimers timers;
};

TEST_F(PdfWordBookControllerTest, theCatalogueGivesTheBooksWithSectionsAndNoSelection) {
    auto controller = opened({.user = learner()});
    ASSERT_EQ(controller->corpora().size(), 2);
    EXPECT_EQ(controller->corpora()[0].chapters.size(), 2);  // the empty chapter is skipped
    EXPECT_EQ(controller->screen(), Screen::NoSelection);
    EXPECT_TRUE(controller->words().isEmpty());
    EXPECT_EQ(controller->layout(), PdfWordBookLayout::dictationTable);

    auto guest = opened({});
    // Without a learner the catalogue is not even asked for: the count stays at the 1 left by the
    // first controller.
    EXPECT_EQ(guest->screen(), Screen::NoBooks);
    EXPECT_EQ(catalogLoads, 1);

    // Must be set before the controller is opened, since opening starts the load.
    catalogFails = true;
    auto failing = opened({.user = learner()});
    EXPECT_EQ(failing->screen(), Screen::Failed);
    EXPECT_TRUE(failing->errorText().contains("catalogue down"));
}

TEST_F(PdfWordBookControllerTest, readyWordsPrintAsOneBookInTheOpenersLayout) {
    PdfWordBookInitialContent content{
        {word("x"), word("yy", true)}, "错词汇总", "错词汇总", "2个错词"};
    auto controller = opened({.user = learner(),
                              .wrongOnly = true,
                              .initialContent = content,
                              .layout = PdfWordBookLayout::wordCards});
    EXPECT_EQ(catalogLoads, 0);
    EXPECT_EQ(controller->layout(), PdfWordBookLayout::wordCards);
    ASSERT_EQ(controller->corpora().size(), 1);
    EXPECT_EQ(controller->corpora()[0].name, "pdf-word-book-initial-content");
    // Adds up the letters of both words, 1 for "x" and 2 for "yy", although the wrong-only range
    // then shows just "x".
    EXPECT_EQ(controller->selectedTest()->charNumber, 3);
    EXPECT_EQ(controller->screen(), Screen::Content);
    EXPECT_EQ(texts(controller->words()), QStringList{"x"});  // wrong only
    EXPECT_EQ(controller->previewTestName(), "2个错词");

    // An empty list falls back to the catalogue and the table.
    auto empty = opened({.user = learner(),
                         .initialContent = PdfWordBookInitialContent{{}, "a", "b", "c"},
                         .layout = PdfWordBookLayout::wordCards});
    // This is the first load of the test, as the controller with ready words did not touch the
    // catalogue.
    EXPECT_EQ(catalogLoads, 1);
    EXPECT_EQ(empty->layout(), PdfWordBookLayout::dictationTable);
}

// Stands for the several-chapters text in the table.
const QString kSeveral = QStringLiteral("(several)");

// One row of the table: what the opener passes in, and the words and chapter name expected from
// it. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct SourcesCase {
    const char* name;
    std::optional<PdfWordBookSelection> initial;
    QList<PdfWordBookSelection> selections;
    QStringList words;
    QString chapterName;
};

class InitialSelections : public PdfWordBookControllerTest,
                          public ::testing::WithParamInterface<SourcesCase> {};

TEST_P(InitialSelections, printOnlyTheSelectedBooksSections) {
    auto controller = opened({.user = learner(),
                              .initialSelection = GetParam().initial,
                              .initialSelections = GetParam().selections});
    EXPECT_EQ(texts(controller->words()), GetParam().words);
    // Texts are read once the catalogue is loaded, not when the table is built.
    const QString several = UiI18n::tr("common.several.chapters.beenSelected");
    // The marker is swapped for the translated text here, at run time; other rows compare their
    // chapter name directly.
    EXPECT_EQ(controller->previewChapterName(),
              GetParam().chapterName == kSeveral ? several : GetParam().chapterName);
}

const PdfWordBookSelection kFirst{"everyday", 0, 0};
const PdfWordBookSelection kSecond{"everyday", 0, 1};
// Chapter 1, position 0: the section whose stored index is 5.
const PdfWordBookSelection kShifted{"everyday", 1, 0};
const PdfWordBookSelection kTravel{"travel", 0, 0};

// The initial selection names the book, and selections from other books are dropped. With "gone",
// which is not in the catalogue, the first book is used and only kSecond fits it, giving "plum".
// The several-chapters text depends on how many sections remain, not on distinct chapters: kFirst
// and kSecond share a chapter and still produce it.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialSelections,
    ::testing::Values(
        SourcesCase{"one", kSecond, {}, {"plum"}, "第一章"},
        SourcesCase{"twoSections", kFirst, {kFirst, kSecond}, {"apple", "pear", "plum"}, kSeveral},
        SourcesCase{"otherBookDropped", kFirst, {kFirst, kTravel}, {"apple", "pear"}, "第一章"},
        SourcesCase{"namedBookWins", kTravel, {kFirst, kTravel}, {"gate"}, "出发"},
        SourcesCase{"unknownBookFallsToFirst",
                    PdfWordBookSelection{"gone", 0, 0},
                    {PdfWordBookSelection{"gone", 0, 0}, kSecond},
                    {"plum"},
                    "第一章"},
        SourcesCase{"duplicateOnce", kFirst, {kFirst, kFirst}, {"apple", "pear"}, "第一章"},
        // Its index (5) differs from its position (0): the duplicate is not recognised.
        SourcesCase{"duplicateByPositionTwice",
                    kShifted,
                    {kShifted, kShifted},
                    {"kiwi", "kiwi"},
                    kSeveral}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfWordBookControllerTest, theWordRangeKeepsWrongAndUnpractisedWords) {
    auto controller = opened({.user = learner(), .initialSelection = kFirst});
    EXPECT_EQ(texts(controller->words()), (QStringList{"apple", "pear"}));
    controller->setWordRange(PdfWordBookWordRange::wrong);
    EXPECT_EQ(texts(controller->words()), QStringList{"apple"});
    auto allCorrect = opened({.user = learner(), .initialSelection = kSecond, .wrongOnly = true});
    // Its only word, "plum", is correct, so nothing is left to print. The screen is still Content,
    // because a section is chosen.
    EXPECT_TRUE(allCorrect->words().isEmpty());
    EXPECT_EQ(allCorrect->screen(), Screen::Content);
}

// GIVEN a book screen WHEN the learner picks a section THEN it loads after 60 ms with the
// preview being prepared, which the preview's first frame or the 2 s fallback ends; the pick
// replaces the opener's sections.
TEST_F(PdfWordBookControllerTest, aPickedSectionLoadsAfter60msAndThePreviewEndsThePreparation) {
    auto controller = opened(
        {.user = learner(), .initialSelection = kFirst, .initialSelections = {kFirst, kSecond}});
    // Drops whatever opening may have logged, so the list below holds the pick alone.
    loads.clear();
    test::TaskProbe first(controller->applyDataSelection(0, 1, 0));
    EXPECT_TRUE(controller->preparingPreview());
    timers.advance(59);
    EXPECT_TRUE(loads.isEmpty());
    timers.advance(1);
    ASSERT_EVENTUALLY(!loads.isEmpty(), 2000);
    EXPECT_EQ(loads, QStringList{"everyday/1/0"});
    EXPECT_EQ(texts(controller->words()), QStringList{"kiwi"});
    EXPECT_EQ(controller->previewTestName(), "第3节");
    EXPECT_TRUE(controller->preparingPreview());
    // The 2 s fallback starts once the section has loaded, not at the pick: 1999 ms later it is
    // still pending, and 1 ms more ends the preparation.
    timers.advance(1999);
    EXPECT_TRUE(controller->preparingPreview());
    timers.advance(1);
    EXPECT_FALSE(controller->preparingPreview());

    test::TaskProbe second(controller->applyDataSelection(0, 0, 0));
    timers.advance(60);
    ASSERT_EVENTUALLY(loads.size() == 2, 2000);
    EXPECT_TRUE(controller->preparingPreview());
    controller->markPreviewRendered();
    EXPECT_FALSE(controller->preparingPreview());
    // The rendered frame also stops the fallback timer; left running, it could end the preparation
    // of a later pick too early.
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(PdfWordBookControllerTest, navigationDropsAPickThatIsStillLoading) {
    auto controller = opened({.user = learner()});
    holdLoads = true;
    test::TaskProbe pick(controller->applyDataSelection(0, 0, 1));
    timers.advance(60);
    ASSERT_EVENTUALLY(loads.size() == 1, 2000);
    // The load has begun and is held at the gate, so this cancels a pick in mid-flight and not one
    // still waiting for its 60 ms.
    controller->cancelPageOperations();
    EXPECT_FALSE(controller->preparingPreview());
    loadGate.release();
    // Gives the released load the chance to resume; without this the check below could pass before
    // a late result had arrived.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->screen(), Screen::NoSelection);
}

TEST_F(PdfWordBookControllerTest, exportNamesTheFileSafelyAndSaysHowItEnded) {
    auto controller = opened({.user = learner(), .initialSelection = kShifted});
    ASSERT_FALSE(test::awaitOutcome(controller->exportPdf()).error);
    ASSERT_EQ(fileNames.size(), 1);
    // Book, chapter, section and sheet title are joined with underscores, and the slash in chapter
    // "A/B" becomes one as well.
    EXPECT_EQ(fileNames[0],
              "日常英语_A_B_第3节_" + UiI18n::tr("dictation.recitation.sheet") + ".pdf");
    EXPECT_TRUE(documents[0].contains("kiwi"));
    EXPECT_TRUE(documents[0].contains(UiI18n::tr("vazevevo.rirevovi").at(0)));
    EXPECT_EQ(messages, QStringList{"success:" + UiI18n::tr("pdf.download.started")});
    EXPECT_FALSE(controller->exporting());

    downloadAnswer = false;
    ASSERT_FALSE(test::awaitOutcome(controller->exportPdf()).error);
    EXPECT_EQ(messages.last(), "info:" + UiI18n::tr("common.download.cancelled"));

    // A failed local export is said once, not wrapped a second time.
    downloadFailure = QStringLiteral("no portal");
    ASSERT_FALSE(test::awaitOutcome(controller->exportPdf()).error);
    EXPECT_EQ(messages.last(),
              "error:" + UiI18n::tr("export.failed.value", {QStringLiteral("no portal")}));
    // downloadAnswer is still false, so the late result below would show the cancelled message if
    // the controller did not ignore it.
    downloadFailure.reset();

    // Leaving during an export: the late result shows nothing.
    holdDownload = true;
    messages.clear();
    test::TaskProbe run(controller->exportPdf());
    EXPECT_TRUE(controller->exporting());
    controller->cancelPageOperations();
    EXPECT_FALSE(controller->exporting());
    downloadGate.release();
    // Waits for the export to finish before looking at the messages, since an empty list proves
    // nothing while it is still running.
    ASSERT_EVENTUALLY(run.done(), 2000);
    EXPECT_TRUE(messages.isEmpty());
}

// GIVEN a screen on a chosen section WHEN it is rebuilt with another learner THEN it says so once
// and keeps its books, section, range and layout without reloading; the same learner again
// changes nothing, and without a learner the download does nothing.
TEST_F(PdfWordBookControllerTest, anotherLearnerKeepsTheBooksAndTheSection) {
    auto controller = opened({.user = learner(), .initialSelection = kFirst});
    controller->setWordRange(PdfWordBookWordRange::wrong);
    controller->setLayout(PdfWordBookLayout::wordCards);
    // Created after the range and layout are set, so it counts only the signals that the learner
    // updates cause.
    QSignalSpy changes(controller.get(), &PdfWordBookController::changed);

    controller->updateUser(learner());
    EXPECT_EQ(changes.count(), 0);

    controller->updateUser(learner(QStringLiteral("bob@corvanta.example")));
    EXPECT_EQ(changes.count(), 1);
    ASSERT_TRUE(controller->user());
    EXPECT_EQ(controller->user()->email, "bob@corvanta.example");
    EXPECT_EQ(catalogLoads, 1);
    EXPECT_EQ(controller->corpora().size(), 2);
    EXPECT_EQ(controller->screen(), Screen::Content);
    EXPECT_EQ(texts(controller->words()), QStringList{"apple"});
    EXPECT_EQ(controller->layout(), PdfWordBookLayout::wordCards);

    // Losing the learner counts as a change and gives the second signal, yet the content stays on
    // screen.
    controller->updateUser(std::nullopt);
    EXPECT_EQ(changes.count(), 2);
    ASSERT_FALSE(test::awaitOutcome(controller->exportPdf()).error);
    EXPECT_TRUE(fileNames.isEmpty());
    EXPECT_EQ(controller->screen(), Screen::Content);
}

// GIVEN the page's controller on the router WHEN the session's learner changes THEN the
// controller takes the new one.
TEST_F(PdfWordBookControllerTest, thePageFollowsTheSessionsLearner) {
    ASSERT_NO_FATAL_FAILURE(openOnTheRouter());
    PdfWordBookController* controller = routed.get();
    ASSERT_TRUE(controller->user());
    EXPECT_EQ(controller->user()->email, "demo@corvanta.example");

    // Only the session is told. The controller must pick up the new learner by itself, without
    // loading the catalogue again.
    auth->updateUser(learner(QStringLiteral("bob@corvanta.example")));
    ASSERT_TRUE(controller->user());
    EXPECT_EQ(controller->user()->email, "bob@corvanta.example");
    EXPECT_EQ(catalogLoads, 1);
    // The fake timers and gates are declared after routed and are therefore destroyed before it,
    // so the controller is disposed while they still exist.
    controller->dispose();
}

// GIVEN the page showing its books WHEN a page pushed over it closes THEN it reads the
// catalogue again: a failed read keeps the books shown, a catalogue turned empty shows none.
TEST_F(PdfWordBookControllerTest, aPageAboveClosingRefreshesTheBooks) {
    ASSERT_NO_FATAL_FAILURE(openOnTheRouter());
    PdfWordBookController* controller = routed.get();
    ASSERT_EQ(catalogLoads, 1);
    // Pushes a page over the word book and closes it again. The check on push makes sure a page
    // really was opened, since otherwise pop would not test a return.
    const auto visitAndReturn = [&] {
        ASSERT_FALSE(router->push(QStringLiteral("/home/notes")).isEmpty());
        router->pop();
    };

    catalogFails = true;
    ASSERT_NO_FATAL_FAILURE(visitAndReturn());
    ASSERT_EVENTUALLY(catalogLoads == 2, 5000);
    // The load count rises before the exception is thrown, so the event loop runs once more to let
    // the failure reach the controller.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->screen(), Screen::NoSelection);
    EXPECT_EQ(controller->corpora().size(), 2);

    catalogFails = false;
    catalogue.clear();
    ASSERT_NO_FATAL_FAILURE(visitAndReturn());
    ASSERT_EVENTUALLY(controller->screen() == Screen::NoBooks, 5000);
    // One load on opening, one that failed and one that returned the empty catalogue.
    EXPECT_EQ(catalogLoads, 3);
    controller->dispose();
}

// Every reserved character becomes one underscore, while the letters and the dot before the
// extension stay as they are.
TEST_F(PdfWordBookControllerTest, safeFileNameReplacesTheNineReservedCharacters) {
    EXPECT_EQ(PdfWordBookController::safeFileName("a\\b/c:d*e?f\"g<h>i|j.pdf"),
              "a_b_c_d_e_f_g_h_i_j.pdf");
}

}  // namespace
}  // namespace corvanta
