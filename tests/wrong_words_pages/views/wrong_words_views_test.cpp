// The wrong-words page and the export page in QML over states made here: each loads without a
// warning, wide and narrow, and shows what its state derives, with screenshots.
#include "pages/wrong_words/export/wrong_word_export_page_state.h"
#include "pages/wrong_words/wrong_word_card_rules.h"
#include "pages/wrong_words/wrong_words_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlContext>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chinese_texts.h"
#include "practice_json.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing_json::j;

// The QML text binds the page's property to `given`, for instance WrongWordsPage {
// givenController: given }. The name is resolved through the root context, where open() puts the
// object.
QByteArray windowFor(const char* page, const char* property) {
    return testing::overlayWindowSource("Corvanta.WrongWords",
                                        QByteArray(page) + " { " + property + ": given }");
}

// The index goes into the word's text, so the words of one section differ from each other while
// sharing meaning, sound and two past wrong inputs.
WordData cardWord(int i) {
    Json json = j(R"({"phonetic":"/ˈwɜːd/","trans_str":"n. 单词；词语","audio_src":"https://audio.example/en-US/w.mp3",
                     "input_history":[{"t":1700000000,"v":"wrd"},{"t":1690000000,"v":"wodr"}]})");
    json["word"] = QStringLiteral("word%1").arg(i).toStdString();
    return WordData::fromJson(json, i);
}

// A section of `count` card words under a controller that attaches no images and removes
// from the plan without storing.
struct SectionUnderTest {
    // Fills the section first, then freezes a copy of it for the controller. The words are not
    // loaded yet: a test awaits loadWords() before it relies on the visible cards.
    explicit SectionUnderTest(int count) {
        section.corpusName = QStringLiteral("book");
        section.corpusLabel = QStringLiteral("Book");
        section.chapterName = QStringLiteral("Unit 1");
        section.sectionName = QStringLiteral("Lesson 1");
        for (int i = 0; i < count; ++i) {
            section.words.append(cardWord(i));
        }
        // This copies the section. A later edit to `section` does not reach the controller until a
        // new shared context is made and set, as the long-word test does.
        shared = std::make_shared<const WrongWordsSectionContext>(section);
        WrongWordsControllerDependencies deps;
        // Hands the words back unchanged, so loading completes without any image lookup.
        deps.attachImages = [](QList<WordData> words) -> QCoro::Task<QList<WordData>> {
            co_return words;
        };
        deps.removeWordsFromPlan = [](QStringList) -> QCoro::Task<> { co_return; };
        controller = std::make_unique<WrongWordsController>(
            shared, LoginUser::fromJson(j(R"({"id":"u","cookie":"c"})")), deps);
        controller->setSectionContext(shared);
    }
    WrongWordsSectionContext section;
    SharedSectionContext shared;
    // Declared last and so destroyed first, while the shared context beside it is still held.
    std::unique_ptr<WrongWordsController> controller;
};

// Each test gets its own engine and window holder. `engine` is declared before `view`, so the view
// is destroyed first and does not outlive the engine that its items run in.
class WrongWordsViews : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no page is opened when the
        // texts did not load.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override { view.close(); }

    // Loads the page over `given` and waits for `shownItem`. The ASSERT leaves only this function,
    // so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void open(const char* page, const char* property, QObject* given, int width,
              const char* shownItem) {
        // Must come before the source is loaded, because the page's binding looks up `given` while
        // it is being created.
        engine.rootContext()->setContextProperty(QStringLiteral("given"), given);
        const auto opened = view.open(engine, windowFor(page, property), width, shownItem);
        // A failed open may still have produced a window; its picture is kept to show what did
        // appear.
        if (!opened && view.window()) {
            testing::saveScreenshot(*view.window(), QStringLiteral("wrong_words_open_failed.png"), 100);
        }
        ASSERT_TRUE(opened);
    }
    bool shown(const QString& name) const { return view.shown(name); }
    // The page wide over the lesson's thirty words, the last card made.
    void givenThirtyCardsMade(WrongWordsController& controller) {
        ASSERT_TRUE(test::awaitOutcome(controller.loadWords()).value);
        ASSERT_NO_FATAL_FAILURE(
            open("WrongWordsPage", "givenController", &controller, 1200, "wrong-words-grid"));
        // The wait asks for the item, not for its visibility: indexes run from 0 to 29, and card
        // 29 may exist far below the view without being drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.item("wrong-word-card-wrong-input-29"); }, 10000));
    }

    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(WrongWordsViews, sectionCardsShowAndTwoSelectedOpenTheBatchMenu) {
    // The two widths lie on either side of the wide layout, which starts at 769, so both
    // arrangements run through the same steps.
    for (int width : {1200, 600}) {
        SCOPED_TRACE(width);
        SectionUnderTest lesson(5);
        const WrongWordsSectionContext& section = lesson.section;
        WrongWordsController& controller = *lesson.controller;
        ASSERT_TRUE(test::awaitOutcome(controller.loadWords()).value);
        ASSERT_EQ(controller.visibleCount(), 5);
        {
            // Created before the page opens, so warnings raised during loading are collected along
            // with those from the later selection.
            testing::QmlWarningCollector warnings(&engine);
            ASSERT_NO_FATAL_FAILURE(open("WrongWordsPage", "givenController", &controller, width,
                                         "wrong-words-grid"));
            // Wide cards are named by the word's key and narrow ones by their index, so the name
            // to look for depends on the layout.
            const QString first = QStringLiteral("wrong-word-card-") +
                                  (width >= 769 ? WrongWordsController::key(section.words.at(0))
                                                : QStringLiteral("0"));
            EXPECT_TRUE(shown(first));
            EXPECT_TRUE(shown(QStringLiteral("wrong-word-card-wrong-input-0")));
            // Selection is changed on the controller and not by clicks, so the batch menu and the
            // count "2/5" must follow from the controller's state alone.
            controller.toggleSelection(section.words.at(0));
            controller.toggleSelection(section.words.at(2));
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown("wrong-words-add-personal"); }, 5000));
            EXPECT_EQ(view.text("wrong-words-selection-count"), "2/5");
            testing::saveScreenshot(*view.window(), QStringLiteral("wrong_words_cards_%1.png").arg(width),
                                    300);
            EXPECT_TRUE(warnings.warnings().isEmpty())
                << warnings.warnings().join(u'\n').toStdString();
        }
        // Closed while this round's controller is still alive, since `lesson` ends with the loop
        // body, and before the next width opens a window of its own.
        view.close();
    }
}

// GIVEN the cards scrolled and one selected WHEN the page is hidden, long enough to let its cards
// go, and shown again THEN it shows once they are back, scrolled and selected as it was.
// GIVEN a wrong word of three hundred letters beside an ordinary one WHEN the page shows them
// THEN the long word's title stops at three lines, cut, instead of one card filling the page
TEST_F(WrongWordsViews, aLongWordsTitleStopsAtThreeLines) {
    SectionUnderTest lesson(2);
    Json json = j(R"({"trans_str":"n. 长词"})");
    json["word"] = QString(300, QLatin1Char('x')).toStdString();
    // Replaces the first word and then rebuilds the shared context, because the one made by the
    // constructor still holds "word0". The new context has to be set before the words are loaded.
    lesson.section.words[0] = WordData::fromJson(json, 0);
    lesson.shared = std::make_shared<const WrongWordsSectionContext>(lesson.section);
    lesson.controller->setSectionContext(lesson.shared);
    ASSERT_TRUE(test::awaitOutcome(lesson.controller->loadWords()).value);
    ASSERT_NO_FATAL_FAILURE(
        open("WrongWordsPage", "givenController", lesson.controller.get(), 1200, "wrong-words-grid"));
    QQuickItem* title = nullptr;
    // Both titles are searched, so the test does not depend on where the long word lands. A line
    // count above 0 shows that the text has been laid out; before that the limits below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const char* name : {"wrong-word-card-title-0", "wrong-word-card-title-1"}) {
            QQuickItem* found = view.item(name);
            if (found && found->property("text").toString().size() == 300 &&
                found->property("lineCount").toInt() > 0) {
                title = found;
            }
        }
        return title != nullptr;
    }, 10000));
    testing::saveScreenshot(*view.window(), QStringLiteral("wrong_words_long_word.png"), 100);
    // The two checks belong together: few lines alone could come from a shortened text, while
    // `truncated` shows that the 300 letters did not fit and were cut.
    EXPECT_LE(title->property("lineCount").toInt(), 3);
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_LE(title->width(), title->parentItem()->width());
}

// Follows a card through destruction and rebirth: its place and the scroll position are noted, the
// page is hidden until the old items are gone, and the same values are read from the new items.
TEST_F(WrongWordsViews, hiddenPageLetsItsCardsGoAndShowsThemAgainAsTheyWere) {
    SectionUnderTest lesson(30);
    WrongWordsController& controller = *lesson.controller;
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(givenThirtyCardsMade(controller));
    controller.toggleSelection(lesson.section.words.at(3));
    QQuickItem* page = view.item(QStringLiteral("wrong-words-page"));
    QQuickItem* grid = view.item(QStringLiteral("wrong-words-grid"));
    ASSERT_TRUE(page && grid);
    // The grid is reached by name but its scroller is not, so it is found three parents up. The
    // type check stops the test if the nesting of the page changes, before contentY is set on some
    // other item.
    QQuickItem* scroller = grid->parentItem()->parentItem()->parentItem();
    ASSERT_TRUE(scroller->inherits("QQuickFlickable"));
    scroller->setProperty("contentY", 900);
    ASSERT_TRUE(testing::waitForFrame(*view.window()));
    // The card's place in the grid: the list's entrance may still move the grid itself.
    const QPointF thirdRow = view.item("wrong-word-card-wrong-input-6")->mapToItem(grid, {0, 0});

    // A QPointer turns null when its object is deleted, so the wait below proves that the cards
    // were destroyed and not merely hidden.
    const QPointer<QQuickItem> first = view.item("wrong-word-card-wrong-input-0");
    const QPointer<QQuickItem> last = view.item("wrong-word-card-wrong-input-29");
    ASSERT_TRUE(first && last);
    page->setVisible(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull() && last.isNull(); }, 10000));
    page->setVisible(true);
    // The cards return over time, so the page becoming visible is not enough; `showing` marks the
    // point from which the place and scroll position may be compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("showing").toBool(); }, 10000));

    EXPECT_DOUBLE_EQ(scroller->property("contentY").toDouble(), 900);
    // Looked up anew, because the items from before the hiding may no longer exist.
    QQuickItem* card = view.item("wrong-word-card-wrong-input-6");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->mapToItem(grid, {0, 0}), thirdRow);
    // The selection was made on the controller, which outlives the card items, so the new card at
    // index 3 must come back marked and the count must read "1/30".
    EXPECT_TRUE(shown("pdf-word-card-selection-3"));
    EXPECT_EQ(view.text("wrong-words-selection-count"), "1/30");
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// GIVEN thirty cards, made WHEN the view is at the top and then scrolled to the end THEN only
// the cards near the view are drawn, each in the place it had when all were.
TEST_F(WrongWordsViews, onlyCardsNearTheViewAreDrawnInTheirPlaces) {
    SectionUnderTest lesson(30);
    WrongWordsController& controller = *lesson.controller;
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(givenThirtyCardsMade(controller));
    QQuickItem* grid = view.item(QStringLiteral("wrong-words-grid"));
    QQuickItem* scroller = grid->parentItem()->parentItem()->parentItem();
    QQuickItem* first = view.item("wrong-word-card-wrong-input-0");
    QQuickItem* last = view.item("wrong-word-card-wrong-input-29");
    ASSERT_TRUE(first && last && scroller->inherits("QQuickFlickable"));
    // Taken while the last card is not drawn: an invisible item still has a position, and the grid
    // must keep its place reserved.
    const QPointF lastPlace = last->mapToItem(grid, {0, 0});
    // By the view rules a 600 high view at the top has a band ending at 1200, twice its height.
    // The last card must start beyond that distance, or its being hidden would not be expected.
    ASSERT_GT(lastPlace.y(), 2 * scroller->height());
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(last->isVisible());

    // Content height less view height is the furthest regular scroll position, with the end of the
    // content at the bottom of the view.
    scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() -
                                          scroller->height());
    ASSERT_TRUE(testing::waitForFrame(*view.window()));
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(last->isVisible());
    // Compared in the grid's own coordinates, which scrolling does not change. A difference would
    // mean that hiding the first cards had moved the later ones.
    EXPECT_EQ(last->mapToItem(grid, {0, 0}), lastPlace);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// GIVEN five cards shown WHEN the next page of two rows is shown THEN the cards it replaces,
// captured as they were, fade out and slide down beneath the new ones and are gone after
TEST_F(WrongWordsViews, theReplacedCardsFadeAndSlideOutBeneathTheNewOnes) {
    SectionUnderTest lesson(5);
    WrongWordsController& controller = *lesson.controller;
    ASSERT_TRUE(test::awaitOutcome(controller.loadWords()).value);
    // Five words at three per page split into indexes 0 to 2 and 3 to 4, so there is a second page
    // to turn to.
    controller.setRowsPerPage(3);
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(
        open("WrongWordsPage", "givenController", &controller, 1200, "wrong-words-grid"));
    QQuickItem* page = view.item(QStringLiteral("wrong-words-page"));
    QQuickItem* leaving = view.item(QStringLiteral("wrong-words-list-leaving"));
    ASSERT_TRUE(page && leaving);
    // The first page has to be fully shown before the turn, otherwise there would be no finished
    // cards to capture and the leaving item might be seen during the entrance.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("showing").toBool(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("wrong-word-card-wrong-input-2"); }, 10000));
    EXPECT_FALSE(leaving->isVisible());

    controller.setPageIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaving->isVisible(); }, 3000));
    // Sampled each frame while it leaves.
    QList<std::pair<double, double>> samples;
    // The condition doubles as the sampler: each call records opacity and position while the item
    // is visible, and the wait ends once it is hidden. Values read after the hiding are left out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (leaving->isVisible()) {
                samples.append({leaving->opacity(), leaving->y()});
            }
            return !leaving->isVisible();
        },
        3000));
    // The first and last samples are compared, so at least two are needed; with one, both strict
    // comparisons would fail against the same value.
    ASSERT_GE(samples.size(), 2);
    EXPECT_GT(samples.first().first, samples.last().first);
    EXPECT_LT(samples.first().second, samples.last().second);
    // The slide covers at most 1.8 % of the parent's height, with half a pixel for rounding: 18.5
    // for a parent 1000 high.
    EXPECT_LE(samples.last().second, leaving->parentItem()->height() * 0.018 + 0.5);
    // The new page: the fourth and fifth word.
    EXPECT_EQ(page->property("cards").toList().size(), 2);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The removed words open in the dialog on wide windows and in the bottom sheet on narrow ones;
// the section picker stands before them, labelled by the section on wide windows only.
TEST_F(WrongWordsViews, removedWordsOpenAsDialogWideAndAsSheetNarrow) {
    for (int width : {1200, 600}) {
        SCOPED_TRACE(width);
        SectionUnderTest lesson(3);
        const WrongWordsSectionContext& section = lesson.section;
        WrongWordsController& controller = *lesson.controller;
        ASSERT_TRUE(test::awaitOutcome(controller.loadWords()).value);
        // The removal runs before the page opens, so the page starts with one removed word, which
        // is later expected as row 0 of the list.
        ASSERT_TRUE(test::awaitOutcome(controller.removeWordsFromPlan({section.words.at(1)}, {}, {}))
                        .value);
        ASSERT_EQ(controller.removedWordEntries().size(), 1);
        {
            testing::QmlWarningCollector warnings(&engine);
            ASSERT_NO_FATAL_FAILURE(open("WrongWordsPage", "givenController", &controller, width,
                                         "wrong-words-grid"));
            ASSERT_TRUE(shown(QStringLiteral("wrong-words-section-picker")));
            QQuickItem* picker = view.item(QStringLiteral("wrong-words-section-picker"));
            EXPECT_EQ(picker->property("translatedLabel").toString(),
                      width >= 769 ? QStringLiteral("Lesson 1") : QString());
            testing::clickCentre(view.window(), view.item(QStringLiteral("wrong-words-removed-list")));
            const bool wide = width >= 769;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return shown(QStringLiteral("wrong-words-removed-panel")); }, 5000));
            // The handle belongs to the sheet. Comparing with !wide makes one wait serve both
            // cases: it must appear on the narrow window and be absent on the wide one.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return shown(QStringLiteral("wrong-words-removed-handle")) == !wide;
            }, 2000));
            EXPECT_TRUE(shown(QStringLiteral("review-word-list-row-0")));
            QQuickItem* sheet = view.item(QStringLiteral("app-bottom-sheet"));
            // On a wide window the sheet may not exist at all, so a null item counts as not shown.
            EXPECT_EQ(sheet != nullptr && sheet->isVisible(), !wide);
            if (!wide && sheet) {
                // The sheet's popup takes its content's height once it has opened.
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    // The sheet settles at 85 % of the window's height, within one pixel: a window
                    // 800 high gives 680.
                    return std::abs(sheet->height() - view.window()->height() * 0.85) < 1.0;
                }, 2000)) << sheet->height();
                // The lower left corner in scene coordinates must meet the window's bottom edge,
                // so a sheet of the right height that floats or hangs over fails too.
                const QPointF bottom = sheet->mapToScene(QPointF(0, sheet->height()));
                EXPECT_NEAR(bottom.y(), view.window()->height(), 1.0);
            }
            testing::saveScreenshot(*view.window(),
                                    QStringLiteral("wrong_words_removed_%1.png").arg(width), 300);
            EXPECT_TRUE(warnings.warnings().isEmpty())
                << warnings.warnings().join(u'\n').toStdString();
        }
        view.close();
    }
}

TEST_F(WrongWordsViews, exportPageShowsTwoPanesFrom1000) {
    // One pixel apart: 999 is the last width with a single pane and 1000 the first with two.
    for (int width : {999, 1000}) {
        SCOPED_TRACE(width);
        WrongWordExportPageDependencies deps;
        // Stands in for the stored chapters with one chapter of three lessons. Test indexes run
        // from 0 to 2 while the names run from "Lesson 1" to "Lesson 3".
        deps.loadChapters = []() -> QCoro::Task<QList<WrongWordChapter>> {
            WrongWordChapter chapter;
            chapter.corpusName = QStringLiteral("book");
            chapter.corpusLabel = QStringLiteral("Everyday words");
            chapter.chapterName = QStringLiteral("Unit 1");
            for (int t = 0; t < 3; ++t) {
                WrongWordSection section;
                section.corpusName = chapter.corpusName;
                section.testIndex = t;
                section.sectionName = QStringLiteral("Lesson %1").arg(t + 1);
                // The count is a field of its own and is not derived from the entries: it says 12
                // although one entry is added below.
                section.wordCount = 12;
                section.hasWords = true;
                section.recordTime = QStringLiteral("2026-12-01 10:00");
                WrongWordEntry entry;
                entry.corpusName = chapter.corpusName;
                entry.testIndex = t;
                entry.word.word = QStringLiteral("w%1").arg(t);
                section.entries.append(entry);
                chapter.sections.append(section);
            }
            co_return QList<WrongWordChapter>{chapter};
        };
        // The tags are keyed by corpus name, so "book" has to match the chapter's corpusName and
        // not its label.
        deps.readBookTags = []() -> QCoro::Task<QHash<QString, QStringList>> {
            co_return QHash<QString, QStringList>{{QStringLiteral("book"), {"Daily"}}};
        };
        // Returns an unset optional, which is distinct from a plan with an empty list of books.
        deps.planBooks = [] { return std::optional<QList<PlanBook>>(); };
        WrongWordExportPageState state(LoginUser::fromJson(j(R"({"id":"u","cookie":"c"})")),
                                       QString(), deps);
        // Loading finishes before the page opens, so the corpus card that open() waits for already
        // has its data.
        ASSERT_TRUE(test::awaitOutcome(state.loadChapters()).value);
        {
            testing::QmlWarningCollector warnings(&engine);
            ASSERT_NO_FATAL_FAILURE(open("WrongWordExportPage", "givenState", &state, width,
                                         "wrong-word-export-corpus-card-book"));
            EXPECT_EQ(shown("wrong-word-export-right-pane"), width >= 1000);
            if (width >= 1000) {
                EXPECT_TRUE(shown("wrong-word-export-section-book:0:1"));
            }
            testing::saveScreenshot(*view.window(), QStringLiteral("wrong_word_export_%1.png").arg(width),
                                    300);
            EXPECT_TRUE(warnings.warnings().isEmpty())
                << warnings.warnings().join(u'\n').toStdString();
        }
        view.close();
    }
}

TEST_F(WrongWordsViews, cardWaveDrawsItsCurveInItsAccent) {
    // GIVEN a card's wave of a known seed over white
    const QByteArray source = R"(
import QtQuick
import Corvanta.WrongWords
Window {
    width: 200
    height: 200
    visible: true
    color: "white"
    WrongWordCardWave {
        objectName: "wave"
        x: 20
        y: 30
        width: 110
        height: 110
        seed: 7
        color: "#3366ff"
    }
}
)";
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_TRUE(view.open(engine, source, 200, QStringLiteral("wave"), 200));
    // WHEN the window is drawn
    const QImage shown = view.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    // THEN it shows the curve of that seed filled at 10 % of the accent, as painted directly
    QImage expected(shown.size(), QImage::Format_RGB32);
    // Lets the painter work in the window's logical units. At a ratio of 2 the 200 wide window is
    // grabbed as 400 pixels, and the offset 20, 30 lands on pixel 40, 60 in both images.
    expected.setDevicePixelRatio(shown.devicePixelRatio());
    expected.fill(Qt::white);
    {
        // Uses the seed and size given to the QML item, so both pictures rest on the same control
        // points. The curve is closed through the corner 110, 110, which makes the area beneath it
        // a shape to fill.
        const WrongWordWaveShape shape = wrongWordWaveShape(7, 110, 110);
        QPainterPath path(shape.start);
        path.cubicTo(shape.control1, shape.control2, shape.end);
        path.lineTo(110, 110);
        path.closeSubpath();
        QColor fill(QStringLiteral("#3366ff"));
        // At 10 % over white, #3366ff comes out near 235, 240, 255: red falls by a tenth of 204
        // and green by a tenth of 102... 153, while blue stays full.
        fill.setAlphaF(0.1f);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(20, 30);
        painter.fillPath(path, fill);
    }
    // `worst` keeps the largest difference found in a single colour channel, and `tinted` counts
    // the window's pixels that are not pure white.
    int worst = 0;
    int tinted = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            tinted += a != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    // Two blank images would match perfectly, so a minimum of coloured pixels is required; the
    // item itself covers 110 by 110, or 12100 logical pixels.
    EXPECT_GT(tinted, 1000);
    // Two levels leave room for rounding and edge smoothing, yet stay well below the roughly 20
    // levels of red by which the tint differs from white.
    EXPECT_LE(worst, 2);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace corvanta
