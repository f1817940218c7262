// The plan views in QML: each loads without a warning; the book selection against a plan
// controller over stored practice data and a fixed online catalogue, in both layouts, with
// screenshots.
#include "pages/learning_plan/book_selection/book_selection_page_controller.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/shared/learning_plan_book_styles.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/utils/json_parse.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "plan_page_view_fixture.h"
#include "qml_test_helpers.h"

namespace corvanta {
namespace {

using testing::createQmlObjectFromSource;
using testing::findItem;

// The stored book has the same id, cet4, as an entry of catalogue(), so the two sources meet in
// one card, and being among the personal books is what the tests count as planned. Its one chapter
// holds two sections.
Json storedPractice() {
    return jsonParse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "四级核心词", "corpus_number": 2,
                         "tags": ["cet4"]}],
        "personal_book_ids": ["cet4"],
        "cet4": [{"chapter_data": [{"name": "S1", "words_data": [{"word": "a"}]},
                                    {"name": "S2", "words_data": [{"word": "b"}]}]}]})");
}

// The online catalogue: English books in two categories, one Korean book, one article.
Json catalogue() {
    // The rows differ so that each filter has something to drop: the tag ielts is on one book
    // only, korean-basics is the one book outside English, and short-essays is an article without
    // language or counts, for which no card is expected.
    return jsonParse(R"([
        {"corpus_name": "cet4", "corpus_label": "四级核心词", "word_number": 2000,
         "corpus_number": 40, "tags": ["cet4", "考试"], "language": "english"},
        {"corpus_name": "ielts-core", "corpus_label": "雅思核心词汇", "word_number": 3500,
         "corpus_number": 60, "tags": ["ielts", "考试"], "language": "english"},
        {"corpus_name": "everyday-english-words", "corpus_label": "Everyday English Words",
         "word_number": 320, "corpus_number": 9, "tags": ["日常"], "language": "english"},
        {"corpus_name": "travel-listening", "corpus_label": "旅行场景听力", "word_number": 800,
         "corpus_number": 12, "tags": ["日常", "听力"], "language": "english"},
        {"corpus_name": "korean-basics", "corpus_label": "韩语入门", "word_number": 500,
         "corpus_number": 10, "tags": ["korean"], "language": "korean"},
        {"corpus_name": "short-essays", "corpus_label": "Short essays", "type": "article"}
    ])");
}

// planPage is a free name inside this QML, so the engine's context has to supply it by the time
// the window is made. The size here is only the source's own; openBookSelection passes the width a
// test wants.
const QByteArray kBookSelectionWindow = testing::overlayWindowSource(
    "Corvanta.LearningPlan", "BookSelectionPage { id: page; pageController: planPage }",
    QSize(1200, 760), "    property alias page: page");

// The catalogue loader takes its fetch function through a static setter, so the hook is shared by
// the whole process: SetUp installs one that answers from `rows`, and TearDown takes it out again.
// A test that needs more books appends them to `rows` before it calls openBookSelection.
class PlanPages : public testing::PlanPageViewTest {
protected:
    void SetUp() override {
        // The texts are awaited to their end here, before any view is made that could show them.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        rows = catalogue();
        // The function reads `rows` when the fetch runs, not when it is installed, so rows added
        // after SetUp still reach the page if they come before the load.
        CorpusBookIndexCatalogLoader::setFetch([this]() -> QCoro::Task<Json> {
            // The yield makes the answer arrive in a later turn, as a real download would, so the
            // tests wait for a card instead of expecting it at once.
            co_await yieldToUiIdle();
            // A copy is handed out, which leaves `rows` whole for a further fetch.
            co_return Json(rows);
        });
        // Comes after setFetch, so a load begun during the set-up would already meet the fixed
        // catalogue.
        setUpPlanPage(storedPractice());
    }
    void TearDown() override {
        // The base class takes its objects down first, while the hook is still in place. The hook
        // captures this fixture, which dies after the test, so it must not stay installed.
        PlanPageViewTest::TearDown();
        CorpusBookIndexCatalogLoader::setFetch(nullptr);
    }

    // `firstCard` is the card whose appearance tells that the catalogue has arrived. A failed
    // ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // the test too.
    void openBookSelection(int width, const char* firstCard = "book-selection-card-ielts-core") {
        ASSERT_NO_FATAL_FAILURE(makeWindow(kBookSelectionWindow, width, 760));
        // The route state is applied once the window exists, and the cards are waited for after
        // it.
        planPage->applyRouteState(true, PlanStage::hub);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(firstCard); }, 10000));
        // One drawn frame settles the layout, so widths and click positions read afterwards are
        // final.
        ASSERT_TRUE(testing::waitForFrame(*window));
    }

    // Starts as catalogue() in each test; the fetch hook serves whatever it holds at that time.
    Json rows;
};

TEST_F(PlanPages, bookSelectionWideShowsTheCatalogueWithTheToolbarInline) {
    // Made before the window, so warnings raised while the page loads are counted with those of
    // the later clicks.
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(openBookSelection(1200));
    // English first and selected; the Korean book is in the other language.
    EXPECT_TRUE(shown("book-language-english"));
    EXPECT_TRUE(shown("book-language-korean"));
    // Asking item() for nothing is stricter than asking shown() for false: the card must not exist
    // at all, where a hidden one would still be found.
    EXPECT_FALSE(item("book-selection-card-korean-basics"));
    EXPECT_FALSE(item("book-selection-card-short-essays"));
    // A planned book: the ribbon and the delete button, no indicator.
    EXPECT_TRUE(shown("book-added-ribbon-cet4"));
    EXPECT_TRUE(shown("book-selection-delete-cet4"));
    EXPECT_FALSE(shown("book-added-ribbon-ielts-core"));
    // The section is 1200 - 40 wide: three cards of (1160 - 2 x 18) / 3 px.
    EXPECT_NEAR(item("book-selection-card-ielts-core")->width(), 1124.0 / 3, 0.5);
    // Inline toolbar: no bottom bar at 1200 px.
    EXPECT_TRUE(shown("book-selection-toolbar"));
    EXPECT_FALSE(item("book-selection-mobile-bottom-background"));

    click("book-selection-card-ielts-core");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return item("book-selection-card-ielts-core")->property("selected").toBool();
    }));
    // A planned book ignores taps.
    click("book-selection-card-cet4");
    // A refused tap changes nothing that could be waited for, so the pending events are run once
    // to give a wrong selection the chance to appear.
    QCoreApplication::processEvents();
    EXPECT_FALSE(item("book-selection-card-cet4")->property("selected").toBool());
    // The button is enabled because ielts-core is still selected, so the tap on cet4 has not
    // cleared the selection either.
    EXPECT_FALSE(item("book-selection-add")->property("disabled").toBool());
    testing::saveScreenshot(*window, QStringLiteral("book_selection_wide.png"), 300);

    // The preview lists the selection; removing a book closes it and lowers the count.
    click("book-selection-preview");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("book-selection-preview-remove-ielts-core"); }));
    testing::saveScreenshot(*window, QStringLiteral("book_selection_preview.png"), 300);
    click("book-selection-preview-remove-ielts-core");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("book-selection-preview-sheet"); }));
    // The only selected book was removed, so the count goes from 1 to 0 and there is nothing left
    // to add.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item("book-selection-add")->property("disabled").toBool(); }));
    EXPECT_FALSE(item("book-selection-card-ielts-core")->property("selected").toBool());
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

TEST_F(PlanPages, bookSelectionNarrowPutsTheToolbarInTheBottomBarAndFiltersByLanguageAndTag) {
    testing::QmlWarningCollector warnings(&engine);
    // At 600 px the section is 600 - 40 = 560 wide, and a single column has no 18 px gaps to take
    // off.
    ASSERT_NO_FATAL_FAILURE(openBookSelection(600));
    EXPECT_TRUE(shown("book-selection-mobile-bottom-background"));
    // One column as wide as the section.
    EXPECT_NEAR(item("book-selection-card-ielts-core")->width(), 560, 0.5);
    click("book-filter-tag-ielts");
    // cet4 carries the tags cet4 and 考试 but not ielts, so its card has to go, while ielts-core
    // stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("book-selection-card-cet4"); }));
    EXPECT_TRUE(shown("book-selection-card-ielts-core"));
    click("book-filter-tag-all");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("book-selection-card-cet4") != nullptr; }));
    click("book-language-korean");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("book-selection-card-korean-basics"); }));
    EXPECT_FALSE(item("book-selection-card-ielts-core"));
    click("book-language-english");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("book-selection-card-ielts-core"); }));
    testing::saveScreenshot(*window, QStringLiteral("book_selection_narrow.png"), 300);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// Enough books to scroll and enough languages to drag the language row.
TEST_F(PlanPages, scrollingHidesAndShowsTheFiltersAndAMouseDragsTheLanguageRow) {
    // With the catalogue's English these name fifteen languages, as korean is there already.
    const char* languages[] = {"spanish", "french", "german", "japanese", "korean", "portuguese",
                               "italian", "russian", "dutch", "swedish", "norwegian", "danish",
                               "finnish", "cantonese"};
    for (const char* language : languages) {
        rows.push_back({{"corpus_name", std::string("book-") + language},
                        {"corpus_label", language}, {"word_number", 100},
                        {"corpus_number", 3}, {"language", language}});
    }
    for (int i = 0; i < 8; ++i) {
        // Eight more English books join the catalogue's four, which gives twelve cards in the one
        // column at 600 px.
        rows.push_back({{"corpus_name", "daily-" + std::to_string(i)},
                        {"corpus_label", "日常词汇 " + std::to_string(i)}, {"word_number", 100},
                        {"corpus_number", 3}, {"tags", {"日常"}}, {"language", "english"}});
    }
    testing::QmlWarningCollector warnings(&engine);
    // Waiting for one of the added books proves that the longer catalogue is the one in the list.
    ASSERT_NO_FATAL_FAILURE(openBookSelection(600, "book-selection-card-daily-0"));
    QQuickItem* panel = item("book-filter-panel");
    ASSERT_TRUE(panel);

    auto* list = item("book-catalog-list");
    ASSERT_TRUE(list);
    // Drags the list by `dy` px from the height `fromY`: a negative `dy` moves the pointer up and
    // the list towards its end. Returns false if the list is still moving after 5 s.
    const auto drag = [&](double fromY, int dy) {
        const QPoint start = list->mapToScene(QPointF(list->width() / 2, fromY)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // One move for about every 10 px, so -300 makes 30 moves. The minimum of 1 keeps a drag
        // shorter than 10 px from having no move at all.
        const int steps = std::max(1, std::abs(dy) / 10);
        for (int step = 1; step <= steps; ++step) {
            // Multiplying before dividing lets the last step land exactly on `dy`, for example
            // -200 * 20 / 20.
            QTest::mouseMove(window, start + QPoint(0, dy * step / steps), 16);
        }
        // Held still before the release: no flick carries the list on to its end.
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, dy), 300);
        return QTest::qWaitFor([&] { return !list->property("moving").toBool(); }, 5000);
    };
    const auto offset = [&] {
        // At its top a list with a margin stands at contentY = -topMargin, so the sum is 0 there
        // and grows by the distance scrolled.
        return list->property("contentY").toDouble() + list->property("topMargin").toDouble();
    };
    // A drag that starts at the top and goes on past 108 px leaves the panel shown: its
    // direction changed before 108 px.
    ASSERT_TRUE(drag(list->height() - 40, -300));
    EXPECT_GT(offset(), 108);
    EXPECT_TRUE(panel->isEnabled());
    // A new drag towards the end beyond 108 px hides it ...
    ASSERT_TRUE(drag(list->height() - 40, -200));
    // The panel stops taking input by the time the list rests, but its opacity may still be
    // fading, so only the opacity is waited for.
    EXPECT_FALSE(panel->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->opacity() == 0; }));
    // ... and one back towards the top shows it again.
    ASSERT_TRUE(drag(200, 40));
    // Still beyond 108 px after the 40 px back, so the panel returns because of the direction and
    // not because the top is near.
    EXPECT_GT(offset(), 108);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isEnabled() && panel->opacity() == 1; }));

    // The language row: a mouse drag of 30 px to the left moves it 30 px further.
    QQuickItem* row = item("book-language-filter-scroll");
    ASSERT_TRUE(row);
    const double before = row->property("contentX").toDouble();
    const QPoint grab = item("book-language-english")->mapToScene(QPointF(20, 10)).toPoint();
    QTest::mouseMove(window, grab);
    QTest::mousePress(window, Qt::LeftButton, {}, grab);
    QTest::mouseMove(window, grab - QPoint(10, 0));
    QTest::mouseMove(window, grab - QPoint(30, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, grab - QPoint(30, 0));
    // The distance counts from the press, with the first 10 px included, and the release at the
    // last position adds nothing, so the value can be compared exactly without a wait.
    EXPECT_DOUBLE_EQ(row->property("contentX").toDouble(), before + 30);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The shared views, each loaded on its own with a small model.
TEST(PlanViews, eachLoadsWithoutAWarning) {
    // This test has no fixture, so it loads the texts and builds its own engine.
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    PlanBook book;
    book.id = QStringLiteral("ielts-core");
    book.label = QStringLiteral("雅思核心词汇");
    book.tags = {QStringLiteral("ielts"), QStringLiteral("考试")};
    book.wordCount = 3500;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Set before any view is created, because the sources below name sampleBook directly.
    engine.rootContext()->setContextProperty(QStringLiteral("sampleBook"), planBookForQml(book));
    // Several entries hold awkward input on purpose: a selected index 7 with three labels, the
    // same label twice, labels that differ only in blanks and case, an empty item list, and a grid
    // just 150 px wide.
    const QList<QByteArray> views{
        "PlanScaffold { width: 400; height: 300; title: \"common.add.dictionary.text\"; "
        "onBack: function() {}; body: Component { Item {} } }",
        "PlanCard { width: 200; height: 80; color: \"#F0F2FF\"; onTap: {} Text { text: \"x\" } }",
        "PlanPageContent { width: 900; height: 300 }",
        "LearningPlanSearchField { width: 300; hintText: \"搜索\"; onChanged: function(t) {} }",
        "LearningPlanFilterTagRow { width: 300; height: 44; labels: [\"全部\", \"日常\", \"日常\"]; "
        "selectedIndexes: [0, 7]; colorFor: function(l) { return \"red\" } }",
        "LearningPlanBookGrid { width: 1000; items: [{book: sampleBook, progressText: \"3/60\", "
        "percentText: \"5%\", labels: [\" ielts \", \"IELTS\", \"考试\"]}] }",
        "LearningPlanBookGrid { width: 150; items: [{book: sampleBook, labels: [\"ielts\"]}] }",
        "LearningPlanBookGrid { width: 500; items: [] }",
        "LearningPlanBookList { width: 500; emptyText: \"无\"; items: [{book: sampleBook, "
        "subtitle: \"词书\", tagLabels: [\"考试\"]}] }",
        "TesseraBookCover { book: sampleBook; width: 68; height: 90 }",
    };
    for (const QByteArray& view : views) {
        // A collector for each view ties a warning to the view that raised it.
        testing::QmlWarningCollector warnings(&engine);
        const QByteArray source = "import QtQuick\nimport Corvanta.LearningPlan\n" + view;
        std::unique_ptr<QObject> object = createQmlObjectFromSource(engine, source);
        EXPECT_TRUE(object) << view.toStdString();
        // Runs work the view has queued while loading, so that its warnings arrive before the
        // check.
        QCoreApplication::processEvents();
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << view.toStdString() << "\n" << warnings.warnings().join(u'\n').toStdString();
    }
}

}  // namespace
}  // namespace corvanta
