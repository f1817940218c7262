// The plan screens in QML over a loaded plan: each loads without a warning, wide and narrow,
// and shows what its model derives, with screenshots.
#include "pages/learning_plan/page/learning_plan_page_controller.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "plan_page_view_fixture.h"
#include "qml_test_helpers.h"

namespace corvanta {
namespace {

using testing::createQmlObjectFromSource;
using testing::findItem;

// cet4 is planned from today, one section a day, its first section practised.
Json storedPractice() {
    // cet4 has three sections of two words, and only s1 has a record: one word right and one
    // wrong, which gives the wrong-word export something to list. toefl is a personal book without
    // stored sections, so it can stand in the grid but has no plan.
    Json data = Json::parse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "四级核心词", "corpus_number": 3,
                         "words_number": 6, "tags": ["考试", "核心"]},
                        {"corpus_name": "toefl", "corpus_label": "TOEFL", "tags": ["出国"]}],
        "personal_book_ids": ["toefl"],
        "selected_corpus_name": "cet4",
        "cet4": [{"chapter_name": "Unit 1", "chapter_data": [
            {"id": "s1", "name": "S1", "record_time": "2026-01-01 10:00:00",
             "words_data": [{"word": "apple", "is_practiced": true, "is_correct": true},
                            {"word": "book", "is_practiced": true, "is_correct": false}]},
            {"id": "s2", "name": "S2", "words_data": [{"word": "cat"}, {"word": "dog"}]},
            {"id": "s3", "name": "S3", "words_data": [{"word": "egg"}, {"word": "fish"}]}]}]})");
    // The stored counter is 0 although s1 is practised. The home test expects 33.33%, so that
    // figure has to come from the section records and not from this field.
    Json plan = Json::parse(R"({"book_id": "cet4", "daily_sections": 1, "completed_sections": 0,
        "section_order": [], "start_section_key": null, "filtered_section_keys": []})");
    // The start follows the clock, so the plan's first day is the day of the run and the first
    // section is due today; a fixed date would move the plan along with the calendar.
    plan["start_date"] = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // Both books are in the order list but only cet4 has a plan, so the hub shows a planned book
    // beside an unplanned one.
    data["learning_plans"] = {{"version", 1},
                              {"book_order", Json::array({"cet4", "toefl"})},
                              {"plans", Json::array({plan})}};
    return data;
}

// `page` is the name of a QML type that has a pageController property. planPage is resolved in the
// engine's context when the window is made.
QByteArray windowFor(const char* page) {
    return testing::overlayWindowSource("Corvanta.LearningPlan",
                                        QByteArray(page) + " { pageController: planPage }");
}

// Each test starts from the same stored plan and opens a page by its QML type name. Tests that run
// several widths or cases make a new window for each while the plan page controller stays the
// same, so what one case does to the controller is still there in the next.
class PlanScreenViews : public testing::PlanPageViewTest {
protected:
    void SetUp() override {
        // Has to come before the tests build their expected titles, since those are looked up with
        // UiI18n::tr.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        setUpPlanPage(storedPractice());
    }

    // Makes the window and returns once `shownItem` is visible and a frame is drawn. Its ASSERTs
    // leave only this helper, so calls are wrapped in ASSERT_NO_FATAL_FAILURE.
    void open(const char* page, int width, const char* shownItem, int height = 800) {
        ASSERT_NO_FATAL_FAILURE(makeWindow(windowFor(page), width, height));
        // The name is streamed because the failed condition alone would not tell which item was
        // missing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(shownItem); }, 10000)) << shownItem;
        ASSERT_TRUE(testing::waitForFrame(*window));
    }
    // The plan page's confirmations (declined) and its section file import and export are noted
    // in `ran` as "confirm:<title>", "import:<id>" and "export:<id>".
    void recordConfirmsAndSectionFiles(QStringList& ran) {
        // The callbacks hold `ran` by reference, so the caller's list has to live as long as an
        // action may still run.
        planPage->setConfirm([&ran](QQuickItem*, AppDialogText title, AppDialogText,
                                    QString) -> QCoro::Task<bool> {
            ran << QStringLiteral("confirm:") + title.resolved();
            // Declining means that the clear action stops after its question, so the records of s1
            // remain for the cases that follow.
            co_return false;
        });
        LearningPlanSectionFiles files;
        files.importSection =
            [&ran](DictationSelection selection) -> QCoro::Task<std::optional<TestData>> {
            ran << QStringLiteral("import:") + selection.test.id;
            // An empty result brings no section data, so an import is noted without a section to
            // put in place.
            co_return std::nullopt;
        };
        files.exportSection = [&ran](DictationSelection selection) -> QCoro::Task<QString> {
            ran << QStringLiteral("export:") + selection.test.id;
            co_return QString();
        };
        planPage->setSectionFiles(std::move(files));
    }
    // Every open anchored popup has faded in and takes the pointer.
    bool popupsSettled() const {
        // There can be several surfaces at once, such as a section menu over the popup it was
        // opened from, and one that is still fading is enough for false. With no popup open the
        // answer is true, so callers join it with shown() for the entry they want.
        for (QQuickItem* surface : testing::findItems(window->contentItem(),
                                                      QStringLiteral("app-anchored-popup-surface"))) {
            // Both are checked because an opaque surface may still be disabled, and a click on it
            // would then not reach the entry.
            if (surface->opacity() < 1.0 || !surface->isEnabled()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(PlanScreenViews, hubShowsRingsBooksAndTheTotal) {
    for (int width : {1200, 420}) {
        SCOPED_TRACE(width);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("PlanHubPage", width, "plan-book-grid"));
        // The cards are made over the next frames.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("word-book-grid-card-toefl"); }, 10000));
        EXPECT_TRUE(shown("word-book-grid-card-cet4"));
        ASSERT_TRUE(testing::waitForFrame(*window));
        EXPECT_TRUE(shown("plan-category-ring-today"));
        // The key is made of book, chapter index and section index, so cet4:0:0 is s1. It remains
        // in today's list although it is practised.
        EXPECT_TRUE(shown("today-section-menu-today-section-cet4:0:0"));
        EXPECT_TRUE(shown("add-plan-action"));
        EXPECT_TRUE(shown("plan-total-bar"));
        testing::saveScreenshot(*window, QStringLiteral("plan_hub_%1.png").arg(width), 300);
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(u'\n').toStdString();
        // The window goes with `object`, so the pointer is cleared first and does not outlast it;
        // the next round makes both anew.
        window = nullptr;
        object.reset();
    }
}

// The total bar's label takes the catalogue's form for its count: one book is a singular.
TEST_F(PlanScreenViews, theTotalBarNamesItsCountInTheRightForm) {
    const AppLocale english{QStringLiteral("en"), {}, {}};
    // The locale controller and the text catalogue are separate, so both are switched to English
    // before the bar is made.
    LocaleController::instance()->setLocale(english);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    const QByteArray source = R"(
import QtQuick
import Corvanta.LearningPlan
Window {
    width: 600
    height: 200
    visible: true
    PlanTotalBar { objectName: "bar"; width: parent.width; count: 1 }
}
)";
    ASSERT_NO_FATAL_FAILURE(makeWindow(source, 600, 800));
    // Read afresh at each call, since the label changes when the count does.
    const auto label = [&] { return testing::visibleTexts(*window); };
    // contains() on a list of strings compares whole entries, so "online word books" would not
    // pass for the singular here.
    EXPECT_TRUE(label().contains(QStringLiteral("online word book"))) << label().join(u'|').toStdString();
    // Changes the count of the living bar, which shows that the label follows its count and is not
    // fixed when the bar is made.
    item(QStringLiteral("bar"))->setProperty("count", 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label().contains(QStringLiteral("online word books")); }, 2000))
        << label().join(u'|').toStdString();
    // The texts are shared by the process, so the English ones would otherwise remain after this
    // test.
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
}

// The grid makes its cards over several frames: once made they stand in the items' order, one
// spacing apart, wide and narrow; new items for as many books rebind the same cards, and fewer
// items drop the rest. A tapped card hands the grid's tapItem its index.
TEST_F(PlanScreenViews, bookGridMakesEveryCardInOrderAndRebindsThemToNewItems) {
    // `books` builds the items for the first binding and for the later changes, so only count and
    // title differ between them. Odd books have two labels and even ones none. `tapped` begins at
    // -1, which tells a tap on the first card, index 0, from no tap.
    const QByteArray source = R"(
import QtQuick
import Corvanta.LearningPlan
Window {
    id: window
    property int tapped: -1
    width: 1200
    height: 800
    visible: true
    function books(count, suffix) {
        const items = []
        for (let i = 0; i < count; ++i)
            items.push({book: {id: "b" + i, displayTitle: "Book " + i + suffix, wordCount: 10},
                        labels: i % 2 ? ["考试", "核心"] : [], progressText: "1/3",
                        percentText: "33%"})
        return items
    }
    Flickable {
        anchors.fill: parent
        contentHeight: grid.height
        LearningPlanBookGrid {
            id: grid
            objectName: "grid"
            width: parent.width
            items: books(12, "")
            tapItem: function(index) { window.tapped = index }
        }
    }
}
)";
    // The gap expected between two cards, in px.
    constexpr int kSpacing = 20;
    for (int width : {1200, 420}) {
        SCOPED_TRACE(width);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(makeWindow(source, width, 800));
        QQuickItem* grid = item(QStringLiteral("grid"));
        ASSERT_TRUE(grid);
        // Looks the cards up by id and leaves a null where one is missing, so the list has `count`
        // entries whatever is found.
        const auto cards = [&](int count) {
            QList<QQuickItem*> found;
            for (int i = 0; i < count; ++i) {
                found << item(QStringLiteral("word-book-grid-card-b%1").arg(i));
            }
            return found;
        };
        // Passes when cards 0 to count - 1 stand below one another in order and fill the grid
        // exactly. It returns an AssertionResult so that a failure names the card and its
        // position.
        const auto madeInOrder = [&](int count) {
            // The grid reports through `complete` that its cards are made; before that, positions
            // would be those of a half-built grid.
            if (!QTest::qWaitFor([&] { return grid->property("complete").toBool(); }, 10000)) {
                return ::testing::AssertionFailure() << "cards never made";
            }
            testing::waitForFrame(*window);
            const QList<QQuickItem*> made = cards(count);
            // Starting one gap above the grid puts the first card at -20 + 20 = 0, so it needs no
            // case of its own.
            double bottom = -kSpacing;
            for (int i = 0; i < count; ++i) {
                if (!made[i] || !made[i]->isVisible() || made[i]->height() <= 0) {
                    return ::testing::AssertionFailure() << "card " << i << " not shown";
                }
                // Measured in the grid's coordinates, which holds even if a card sits inside
                // another item of the grid.
                const double y = made[i]->mapToItem(grid, QPointF()).y();
                if (std::abs(y - (bottom + kSpacing)) > 0.5) {
                    return ::testing::AssertionFailure() << "card " << i << " at " << y;
                }
                // Goes on from the measured position and not the expected one, so small rounding
                // differences do not add up over twelve cards.
                bottom = y + made[i]->height();
            }
            // The grid ends with its last card and has no gap after it. The Flickable takes its
            // content height from here, so an error would make it scroll too far or too little.
            if (std::abs(grid->height() - bottom) > 0.5) {
                return ::testing::AssertionFailure() << "grid " << grid->height() << ", cards " << bottom;
            }
            return ::testing::AssertionSuccess();
        };
        ASSERT_TRUE(madeInOrder(12));
        // Index 11 is the last of the twelve books, so its title shows that the data reached the
        // end of the grid.
        EXPECT_EQ(textOf(QStringLiteral("word-book-grid-title-b11")), "Book 11");
        testing::clickCentre(window, item(QStringLiteral("word-book-grid-card-b0")));
        EXPECT_EQ(object->property("tapped").toInt(), 0);
        testing::saveScreenshot(*window, QStringLiteral("plan_book_grid_%1.png").arg(width), 300);

        // The pointers are kept only to be compared: the same addresses after the change mean that
        // the cards were bound anew and not made again.
        const QList<QQuickItem*> before = cards(12);
        QVariant renamed;
        // A function declared in QML without types takes and returns QVariant, so the arguments
        // and the result are wrapped that way.
        QMetaObject::invokeMethod(object.get(), "books", Q_RETURN_ARG(QVariant, renamed),
                                  Q_ARG(QVariant, 12), Q_ARG(QVariant, QStringLiteral(" new")));
        // Setting the property from C++ also ends its binding to books(12, "").
        grid->setProperty("items", renamed);
        ASSERT_TRUE(madeInOrder(12));
        EXPECT_EQ(cards(12), before);
        EXPECT_EQ(textOf(QStringLiteral("word-book-grid-title-b3")), "Book 3 new");

        QVariant fewer;
        QMetaObject::invokeMethod(object.get(), "books", Q_RETURN_ARG(QVariant, fewer),
                                  Q_ARG(QVariant, 5), Q_ARG(QVariant, QString()));
        grid->setProperty("items", fewer);
        // Five books leave b0 to b4, and the height check inside shows that the grid has shrunk to
        // them.
        ASSERT_TRUE(madeInOrder(5));
        // b5 is the first card past the new end; it has to be gone, not merely hidden.
        EXPECT_FALSE(item(QStringLiteral("word-book-grid-card-b5")));
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(u'\n').toStdString();
        window = nullptr;
        object.reset();
    }
}

// Compares three sizes for each picture, all in device pixels: the cover it fills, the size it was
// decoded at and the size of its file. Too small a decode would blur the cover, and too large a
// one would waste memory.
TEST_F(PlanScreenViews, bookCoversAreDecodedAtTheSizeTheyFill) {
    // GIVEN grids of books with cover pictures (912 × 400 files) at three widths
    const QByteArray source = R"(
import QtQuick
import Corvanta.LearningPlan
Window {
    width: 1200
    height: 800
    visible: true
    LearningPlanBookGrid {
        width: parent.width
        items: [0, 1, 2].map(i => ({book: {id: "b" + i, displayTitle: "Book " + i, wordCount: 10,
            gridCoverAsset: "assets/app_images/learning_plan/plan_book_covers/book-cover-0" + (i + 1) + ".webp"},
            labels: [], progressText: "1/3", percentText: "33%"}))
    }
}
)";
    // The size of the cover files in pixels, which is the upper limit for a decode.
    const QSizeF kCoverFile(912, 400);
    // Covers wider than the file, narrower, and at 200 one taller than the file's shape.
    for (int width : {1200, 700, 200}) {
        SCOPED_TRACE(width);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(makeWindow(source, width, 800));
        // Item sizes are in logical units and decoded pictures in pixels; this factor turns the
        // first into the second.
        const qreal ratio = window->effectiveDevicePixelRatio();
        for (int i = 0; i < 3; ++i) {
            const QString id = QStringLiteral("b%1").arg(i);
            QQuickItem* picture = nullptr;
            // A cover's decode size follows its width a turn after the width settles, and the
            // window takes its width after the grid is made: wait for the decode at the size
            // the cover has now, not an earlier one.
            const auto settled = [&] {
                // Both items are looked up on each try, since neither may exist in the first
                // turns. `picture` belongs to the enclosing loop, so the checks after the wait use
                // the item found last.
                picture = item(QStringLiteral("word-book-grid-cover-image-") + id);
                QQuickItem* cover = item(QStringLiteral("word-book-grid-cover-") + id);
                if (!picture || !cover || picture->property("status").toInt() != 1 /* Ready */ ||
                    picture->width() <= 0) {
                    return false;
                }
                // The cover's size in device pixels, rounded up and held to the file's. At a ratio
                // of 1.5 a cover 300 wide asks for 450 px; at a ratio of 2 one 500 wide would need
                // 1000 and gets 912.
                const QSize wanted(
                    int(std::min(kCoverFile.width(), std::ceil(cover->width() * ratio))),
                    int(std::min(kCoverFile.height(), std::ceil(cover->height() * ratio))));
                return picture->property("sourceSize").toSize() == wanted;
            };
            ASSERT_TRUE(QTest::qWaitFor(settled, 10000));
            testing::waitForFrame(*window);
            // THEN each picture is decoded at most at the size it is drawn and never enlarged
            // past its file, and still fills its cover where the cover is the smaller
            const QSizeF box = picture->size() * ratio;
            // The implicit size is in logical units as well, so it is scaled by the same ratio
            // before the two are compared.
            const QSizeF decoded(picture->implicitWidth() * ratio,
                                 picture->implicitHeight() * ratio);
            const std::string shown = id.toStdString() + " decoded " +
                                      std::to_string(decoded.width()) + "x" +
                                      std::to_string(decoded.height()) + " for " +
                                      std::to_string(box.width()) + "x" +
                                      std::to_string(box.height());
            EXPECT_LE(decoded.width(), kCoverFile.width()) << shown;
            EXPECT_LE(decoded.height(), kCoverFile.height()) << shown;
            // Rounding down allows for a box that ends within a pixel: 450.5 asks for at least
            // 450. For a box larger than the file, say 1000 px, the file's 912 is enough.
            EXPECT_GE(decoded.width(), std::min(std::floor(box.width()), kCoverFile.width()))
                << shown;
            EXPECT_GE(decoded.height(), std::min(std::floor(box.height()), kCoverFile.height()))
                << shown;
            // One matching side is enough, because a picture that keeps its shape has to overshoot
            // on the other. For a box of 200 x 300 px, a 912 x 400 file decoded to the height of
            // 300 is 684 wide. The extra 1 allows for rounding.
            EXPECT_TRUE(decoded.width() <= std::ceil(box.width()) + 1 ||
                        decoded.height() <= std::ceil(box.height()) + 1)
                << shown;
        }
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(u'\n').toStdString();
        window = nullptr;
        object.reset();
    }
}

TEST_F(PlanScreenViews, todaySectionMenuHandsTheChosenActionToThePlanPage) {
    // The editor is pushed through the page pusher with the planned section's data.
    QStringList pushed;
    QString editedSection;
    // Replaces the real page change: the editor is not opened, only the page id and the arguments
    // meant for it are noted.
    planPage->setPagePusher([&](QObject*, const QString& pageId, LearningPlanPageArguments args) {
        pushed << pageId;
        // get_if gives null for the arguments of another page, so editedSection would stay empty,
        // and the failed check prints the ids that were pushed.
        if (const auto* edit = std::get_if<SectionEditPageArguments>(&args)) {
            editedSection = edit->section.id;
        }
    });
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open("PlanHubPage", 1200, "today-section-menu-today-section-cet4:0:0"));
    testing::clickCentre(window, item("today-section-menu-today-section-cet4:0:0"));
    // The menu's entries appear after the click, so the one to be chosen is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("today-section-menu-action-edit_section"); },
                                5000));
    EXPECT_TRUE(shown("today-section-menu-header-cet4:0:0"));
    testing::saveScreenshot(*window, QStringLiteral("plan_hub_today_section_menu.png"), 300);
    testing::clickCentre(window, item("today-section-menu-action-edit_section"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pushed.isEmpty(); }, 5000));
    // s1 is the stored id of the section behind the key cet4:0:0, so the menu's section and the
    // editor's are the same.
    EXPECT_EQ(editedSection, "s1") << pushed.join(u',').toStdString();
    // The menu may still be fading when the page is pushed, so its closing is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("today-section-menu-action-edit_section"); },
                                5000));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

TEST_F(PlanScreenViews, otherSectionsOpenAsSheetBelow600AndAsPopupFrom600) {
    // The last width that gives the sheet and the first that gives the popup, so a limit moved by
    // one pixel fails.
    for (int width : {599, 600}) {
        SCOPED_TRACE(width);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("ActivePlanHome", width, "active-plan-other-sections-button"));
        // Makes sure that the panel seen later comes from the click.
        EXPECT_FALSE(shown("dictation-word-list-panel"));
        testing::clickCentre(window, item("active-plan-other-sections-button"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-word-list-panel"); }, 5000));
        QQuickItem* panel = item("dictation-word-list-panel");
        // The sheet holds the panel in its mobile form, the popup in its normal one.
        EXPECT_EQ(panel->property("mobile").toBool(), width < 600);
        // The popup's surface must exist at 600 and must not exist at 599, so the sheet is not a
        // popup in disguise.
        EXPECT_EQ(item("app-anchored-popup-surface") != nullptr, width >= 600);
        EXPECT_EQ(panel->property("corpusName").toString(), "cet4");
        // The book's chapters, and the popup's title above them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown("dictation-chapter-header-cet4-0"); }, 10000));
        // Only the popup brings its own title, so on the sheet this item must not be shown.
        EXPECT_EQ(shown("active-plan-other-sections-title"), width >= 600);
        if (width >= 600) {
            EXPECT_EQ(textOf("active-plan-other-sections-title"),
                      UiI18n::tr(QStringLiteral("common.other.sections")));
        }
        testing::saveScreenshot(*window, QStringLiteral("active_plan_other_sections_%1.png").arg(width),
                                300);
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(u'\n').toStdString();
        window = nullptr;
        object.reset();
    }
}

// GIVEN the active plan's hero card WHEN a section action is chosen in the book's section panel
// of the other-sections popup THEN the popup closes and the plan page runs the matching action
// on the chosen section: each of the eight, from the real page.
TEST_F(PlanScreenViews, everySectionActionOfTheHeroCardReachesThePlanPage) {
    QStringList ran;
    // Stands in for the dictation page and notes the mode, the book and both indexes. A request
    // without an index is written as -1, which appears in the failed comparison.
    planPage->setDictationOpener([&](QObject*, LearningPlanDictationRequest request) -> QCoro::Task<> {
        ran << QStringLiteral("%1:%2:%3:%4")
                   .arg(request.options.startInListenOnlyMode ? "listen" : "dictate",
                        request.corpusName)
                   .arg(request.options.chapterIndex.value_or(-1))
                   .arg(request.options.testIndex.value_or(-1));
        co_return;
    });
    // Pages are noted by id and not opened, so the window remains on the plan home for the checks
    // after the action.
    planPage->setPagePusher([&](QObject*, const QString& pageId, LearningPlanPageArguments) {
        ran << QStringLiteral("page:") + pageId;
    });
    recordConfirmsAndSectionFiles(ran);

    // The eight actions leave the page by four ways: practice and listen through the dictation
    // opener; word cards, editor and wrong-word PDF through the page pusher; clear through the
    // confirmation; export and import through the section files. The indexes 0:0 and the id s1
    // mean the same section.
    const struct {
        const char* action;  // a section menu entry, or the wrong-words export of ticked sections
        QString expected;
    } cases[] = {
        {"practice", "dictate:cet4:0:0"},
        {"listen", "listen:cet4:0:0"},
        {"wordCardStudy", "page:words-card"},
        {"edit", "page:learning-plan-section-editor"},
        {"clear", "confirm:" + UiI18n::tr(QStringLiteral("common.clear.section.records"))},
        {"export", "export:s1"},
        {"import", "import:s1"},
        {"wrongWordsPdf", "page:learning-plan-wrong-word-pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The list outlives the rounds, so it is emptied to hold only what this case runs.
        ran.clear();
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("ActivePlanHome", 1200, "active-plan-other-sections-button"));
        testing::clickCentre(window, item("active-plan-other-sections-button"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-chapter-header-cet4-0"); }, 10000));
        // The chapter's sections are listed only once its header is opened, so the section's menu
        // button is waited for after this click.
        testing::clickCentre(window, item("dictation-chapter-header-cet4-0"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-section-actions-s1"); }, 5000));
        // This one is no entry of the section menu: the section is ticked first, which brings up
        // the export button, and the PDF choice is in a popup of that button.
        if (QLatin1String(c.action) == QLatin1String("wrongWordsPdf")) {
            testing::clickCentre(window, item("dictation-section-select-cet4:0:0"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-wrong-words-export"); }, 5000));
            testing::clickCentre(window, item("dictation-wrong-words-export"));
            // The choice may be visible while its popup still fades in; the click waits until the
            // popup takes the pointer.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return shown("dictation-wrong-words-export-pdf") && popupsSettled(); }, 5000));
            testing::clickCentre(window, item("dictation-wrong-words-export-pdf"));
        } else {
            testing::clickCentre(window, item("dictation-section-actions-s1"));
            // The entries are named after the action, so the table's first column selects the item
            // to click.
            const QString entry = QStringLiteral("dictation-section-action-") + c.action;
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(entry) && popupsSettled(); }, 5000));
            testing::saveScreenshot(*window, QStringLiteral("active_plan_section_menu.png"), 300);
            testing::clickCentre(window, item(entry));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 10000));
        // The joined list has to equal the single entry, so an action that ran twice or together
        // with another fails too.
        EXPECT_EQ(ran.join(u','), c.expected);
        // The popup closed before the action ran, at once: a page the action pushes would
        // stall its fade and leave it on screen.
        EXPECT_FALSE(shown("dictation-word-list-panel"));
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(u'\n').toStdString();
        window = nullptr;
        object.reset();
    }
}

// GIVEN the active plan in a short window WHEN a section's menu opens in the other-sections
// popup, its row near the window's top with room for the menu on neither side THEN the menu
// lies inside the window with every entry shown, and its clear entry (which asks first) and its
// last entry run on the section.
TEST_F(PlanScreenViews, aSectionMenuInAShortWindowShowsAndRunsItsLastEntries) {
    QStringList ran;
    recordConfirmsAndSectionFiles(ran);

    // Begins at 0,0 like the scene, so rectangles in scene coordinates can be compared with it
    // directly.
    const QRectF shortWindow(0, 0, 1200, 460);
    // clear and import are the fifth and seventh of the menu's seven entries, the ones a menu cut
    // off at the bottom would lose.
    const struct {
        const char* action;
        QString expected;
    } cases[] = {
        {"clear", "confirm:" + UiI18n::tr(QStringLiteral("common.clear.section.records"))},
        {"import", "import:s1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ran.clear();
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("ActivePlanHome", int(shortWindow.width()),
                                     "active-plan-other-sections-button",
                                     int(shortWindow.height())));
        testing::clickCentre(window, item("active-plan-other-sections-button"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-chapter-header-cet4-0"); }, 10000));
        testing::clickCentre(window, item("dictation-chapter-header-cet4-0"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-section-actions-s1"); }, 5000));
        testing::clickCentre(window, item("dictation-section-actions-s1"));
        const QString entry = QStringLiteral("dictation-section-action-") + c.action;
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(entry) && popupsSettled(); }, 5000));

        QQuickItem* surface = item(entry);
        // Two popups are open, the section panel's and the menu's, and both surfaces have this
        // name. Climbing from the entry finds the one that holds it, where a search by name could
        // give the other.
        while (surface && surface->objectName() != QLatin1String("app-anchored-popup-surface")) {
            surface = surface->parentItem();
        }
        // The climb ends in null when no parent has the name, so this comes before the surface is
        // measured.
        ASSERT_TRUE(surface);
        const QRectF menu = testing::drawnSceneRect(surface);
        EXPECT_TRUE(shortWindow.contains(menu)) << menu.y() << " " << menu.height();
        // Each of the seven entries has to lie within the menu's rectangle, so none is cut off or
        // has to be scrolled to.
        for (const char* name :
             {"practice", "listen", "wordCardStudy", "edit", "clear", "export", "import"}) {
            const QRectF at = testing::drawnSceneRect(
                item(QStringLiteral("dictation-section-action-") + QLatin1String(name)));
            EXPECT_TRUE(menu.contains(at)) << name << " " << at.y() << " in " << menu.y();
        }
        testing::saveScreenshot(*window, QStringLiteral("active_plan_section_menu_short.png"), 300);
        // Being inside the window is not enough: the click shows that the entry can also be
        // reached and still acts on s1.
        testing::clickCentre(window, item(entry));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 10000));
        EXPECT_EQ(ran.join(u','), c.expected);
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(u'\n').toStdString();
        window = nullptr;
        object.reset();
    }
}

// The statistics panel with the calendar comes from the statistics module above the plan pages;
// without it installed, the home shows the hero card alone.
TEST_F(PlanScreenViews, activeHomeShowsTheHeroCardAndNoPanelWithoutTheStatisticsModule) {
    for (int width : {1200, 420}) {
        SCOPED_TRACE(width);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("ActivePlanHome", width, "active-plan-hero-card"));
        // Looks for the item itself, so a panel that was made but hidden would fail as well.
        EXPECT_FALSE(item("active-plan-learning-statistics-cet4"));
        // One practised section of three is 1 / 3, shown with two decimals.
        EXPECT_EQ(textOf("active-plan-progress-percent"), "33.33%");
        // Only a part of the text is compared, since the label may say more than the section's
        // name.
        EXPECT_TRUE(textOf("active-plan-position").contains("S1")) << textOf("active-plan-position").toStdString();
        testing::saveScreenshot(*window, QStringLiteral("active_plan_%1.png").arg(width), 300);
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(u'\n').toStdString();
        window = nullptr;
        object.reset();
    }
}

TEST_F(PlanScreenViews, todaySectionsAndCalendarPagesLoad) {
    // Each row has the page, the item that proves it is filled, and the stem of its screenshots.
    // Card 2 is the last of the three sections, counted from 0, and day 28 exists in every month,
    // so the calendar case does not depend on the date of the run.
    const struct {
        const char* page;
        const char* shownItem;
        const char* shot;
    } cases[] = {
        {"TodayPracticePlanPage", "today-practice-section-cet4:0:0", "today_practice"},
        {"SectionListPage", "section-list-card-2", "section_list"},
        {"LearningCalendarPage", "calendar-day-hit-area-28", "learning_calendar"},
    };
    for (const auto& c : cases) {
        for (int width : {1200, 420}) {
            // The page is named together with the width, because six rounds share the same checks.
            SCOPED_TRACE(std::string(c.page) + " " + std::to_string(width));
            testing::QmlWarningCollector warnings(&engine);
            ASSERT_NO_FATAL_FAILURE(open(c.page, width, c.shownItem));
            // The stem and the width make one file for each round, for example
            // section_list_420.png.
            testing::saveScreenshot(*window, QStringLiteral("%1_%2.png").arg(c.shot).arg(width),
                                    300);
            EXPECT_TRUE(warnings.warnings().isEmpty())
                << warnings.warnings().join(u'\n').toStdString();
            window = nullptr;
            object.reset();
        }
    }
}

// GIVEN the calendar page, wide and narrow WHEN it has laid out THEN the overview's last tile sits
// inside its card, inset by the card's padding (the card pads its content itself)
TEST_F(PlanScreenViews, calendarOverviewTilesSitInsideTheirCard) {
    // The inset expected between the card's edge and its content, in px.
    constexpr qreal kPadding = 14;
    for (int width : {1200, 420}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(open("LearningCalendarPage", width, "calendar-day-hit-area-28"));
        ASSERT_TRUE(testing::waitForFrame(*window));
        QQuickItem* words = item("learning-calendar-metric-words");
        ASSERT_TRUE(words);
        QQuickItem* card = words->parentItem();
        // The tile sits at some depth inside the card, so its parents are climbed up to the card's
        // surface; the climb gives null if there is none.
        while (card && card->objectName() != QStringLiteral("plan-card-surface")) {
            card = card->parentItem();
        }
        ASSERT_TRUE(card);
        // Tile and card are both mapped to the scene, as their own coordinates have different
        // origins.
        const QRectF tile = words->mapRectToScene(QRectF(0, 0, words->width(), words->height()));
        const QRectF surface = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        // With the card's right edge at 400, the tile may reach 400 - 14 + 0.5 = 386.5; the half
        // pixel allows for rounding.
        EXPECT_LE(tile.right(), surface.right() - kPadding + 0.5) << tile.right();
        EXPECT_LE(tile.bottom(), surface.bottom() - kPadding + 0.5) << tile.bottom();
        window = nullptr;
        object.reset();
    }
}

TEST_F(PlanScreenViews, bookDetailListsTheStoredChapters) {
    planPage->setWideLayout(true);
    // The page gets nothing but its pageController, so the book to show has to be set on the
    // controller before the page opens. The lookup is dereferenced unchecked, which relies on cet4
    // being in the stored data.
    planPage->viewBook(nullptr, *plan->learningPlanFeatureBookById("cet4"));
    // Only the window changes its width here; the controller keeps the wide layout set above in
    // both rounds.
    for (int width : {1200, 420}) {
        SCOPED_TRACE(width);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("LearningPlanBookDetailPage", width, "chapter-collapsible-0"));
        // Without this check the row found after the click would not prove that the toggle opened
        // the chapter.
        EXPECT_FALSE(shown("book-section-row-0-0"));  // chapters start collapsed
        QQuickItem* toggle = item("toggle-chapter-0");
        ASSERT_TRUE(toggle);
        testing::clickCentre(window, toggle);
        // Row 0-0 is the first section of the first chapter, s1 in the stored data.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("book-section-row-0-0"); }, 5000));
        testing::saveScreenshot(*window, QStringLiteral("book_detail_%1.png").arg(width), 400);
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(u'\n').toStdString();
        window = nullptr;
        object.reset();
    }
}

TEST_F(PlanScreenViews, sectionListShowsItsChartIconInTheAppBar) {
    ASSERT_NO_FATAL_FAILURE(open("SectionListPage", 1200, "section-list-card-0"));
    QQuickItem* bar = item("plan-scaffold-app-bar");
    QQuickItem* chart = item("section-list-chart-icon");
    // Both items are used through their pointers below, so a missing one has to end the test here.
    ASSERT_TRUE(bar && chart);
    EXPECT_TRUE(chart->isVisible());
    // The icon may be nested inside the bar, so both bounds are mapped to the scene; being visible
    // alone would not show that it lies within the bar.
    EXPECT_TRUE(bar->mapRectToScene(bar->boundingRect())
                    .contains(chart->mapRectToScene(chart->boundingRect())));
}

}  // namespace
}  // namespace corvanta
