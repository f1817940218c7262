// The review page's three tab views in QML over a controller on a store in memory: each loads
// without a warning, wide and narrow, and shows what the state holds, with screenshots.
#include "pages/review_plan/review_plan_page_controller.h"
#include "pages/review_plan/chapter_review_calendar_model.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "theme/app_font_sizes.h"
#include "qml_test_helpers.h"
#include "review_plan_fixture.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// The QML source refers to the controller by the context name "given", so that property has to be
// set on the engine before this source is loaded.
QByteArray windowFor(const char* view, bool wide) {
    return testing::overlayWindowSource("Corvanta.ReviewPlan",
                                        QByteArray(view) + " { controller: given; wide: " +
                                            (wide ? "true" : "false") + "; masterPaneWidth: 400 }");
}

// Holds one store, controller and engine for each test. Members are destroyed in reverse order, so
// the window and the engine go before the controller their bindings read, and the controller goes
// before this fixture's hold on the store.
class ReviewPlanViews : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts are loaded before any view exists, so the views are built with Chinese texts
        // from the start.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The records are keyed by today's date, so the section, the word and the plan are due
        // whenever the test is run. A fixed date would drop out of the month on show.
        const QDate today = QDate::currentDate();
        const QString day = today.toString(QStringLiteral("yyyyMMdd"));
        storage->data = Json::parse(R"({"book":[{"chapter_name":"Unit","chapter_data":[{"id":"s1","name":"Lesson"}]}],
            "corpus_info":[{"corpus_name":"book","corpus_label":"Book"}]})");
        // The id, corpus and chapter repeat those of the book above, which ties this practice
        // record to its section. The review days start empty because their key is only known at
        // run time.
        Json practiced = Json::parse(R"([{"corpus_name":"book","corpus_label":"Book","chapter_name":"Unit",
            "chapter_index":0,"test_index":0,"id":"s1","words_number":2,
            "record_time":"2024-01-01 10:00:00","review_days":{}}])");
        // Not practiced yet, so the section counts as due today; the calendar tests wait for its
        // due cell.
        practiced[0]["review_days"][day.toStdString()] = Json::parse(R"({"practiced":false})");
        // Long enough to pass three lines of the phone's section column.
        practiced[0]["name"] = "Lesson about the words of a long day at the market, with fruit, "
                               "bread, cheese, fish and the prices of all of them";
        storage->data["review_data"] = Json::object();
        storage->data["review_data"]["practiced_test"] = practiced;
        storage->data["review_data"]["wrong_words"] = Json::parse(R"([
            {"word":"apple","trans_str":"n. 苹果","audio_src":"","review_days":{}}])");
        storage->data["review_data"]["wrong_words"][0]["review_days"][day.toStdString()] = 1;
        storage->data["review_corpus"] = Json::parse(R"([{"chapter_name":"c","chapter_data":[]}])");
        Json plan = Json::parse(R"({"name":"Day","words_data":[],"words_number":1})");
        // The plan's id is the same day key as the one used for the due word. The tests build the
        // names of tiles and calendar cells from it.
        plan["id"] = day.toStdString();
        storage->data["review_corpus"][0]["chapter_data"].push_back(plan);
        ReviewPlanPageEnvironment environment;
        environment.storage = storage;
        LoginUser user;
        user.email = QStringLiteral("learner@example.com");
        controller = std::make_unique<ReviewPlanPageController>(std::move(environment), 1, user);
        // QML makes this call itself for objects it creates. This controller is built in C++, so
        // the test has to make it. The data arrives later through the event loop, hence the wait
        // for a state that is no longer loading.
        controller->componentComplete();
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->hasState() && !controller->isLoading(); }, 5000));
        planId = day;
    }
    // Runs after a failed assertion too, so the window is closed before the fixture's members are
    // destroyed.
    void TearDown() override { view.close(); }

    // Loads one view in a window of 1200 or 600 and waits for the named item. A failed ASSERT in
    // here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void open(const char* name, bool wide, const char* shownItem) {
        engine.rootContext()->setContextProperty(QStringLiteral("given"), controller.get());
        const auto opened = view.open(engine, windowFor(name, wide), wide ? 1200 : 600, shownItem);
        // The picture has to be taken before the assertion below, which returns at once.
        if (!opened && view.window()) {
            testing::saveScreenshot(*view.window(), QStringLiteral("review_plan_open_failed.png"), 100);
        }
        ASSERT_TRUE(opened);
    }

    std::shared_ptr<testing::FakeReviewPlanStorage> storage =
        std::make_shared<testing::FakeReviewPlanStorage>();
    std::unique_ptr<ReviewPlanPageController> controller;
    QString planId;
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(ReviewPlanViews, theManagerListsThePlanAndShowsItsDueWords) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide);
        // Created before the view is opened, so that warnings raised while the QML loads are
        // collected too. Each pass gets a fresh collector.
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("ReviewPlanManagerView", wide, "review-plan-tab-1"));
        EXPECT_TRUE(view.shown(QStringLiteral("review-plan-tile-") + planId));
        if (wide) {
            EXPECT_TRUE(view.shown(QStringLiteral("review-plan-detail-prompt")));
            // A tap on the tile opens its menu and leaves the plan unselected.
            testing::clickCentre(view.window(), view.item(QStringLiteral("review-plan-tile-") + planId));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return view.shown(QStringLiteral("review-plan-tile-dictate-") + planId); }, 5000));
            EXPECT_TRUE(view.shown(QStringLiteral("review-plan-detail-prompt")));
            // The menu has to be gone before the test goes on, since an open popup could take the
            // clicks and keys meant for the word list.
            QTest::keyClick(view.window(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !view.shown(QStringLiteral("review-plan-tile-dictate-") + planId); }, 5000));
            // The plan is selected through the controller because a tap on the tile only opens its
            // menu, as checked above.
            controller->manager()->selectPlan(planId);
            // The detail cross-fades: until the outgoing pane is gone, two word lists overlap and
            // a tap or a key may land in the one about to go.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return view.shown("review-word-list-row-0") &&
                           testing::findItems(view.window()->contentItem(),
                                              QStringLiteral("review-word-list"))
                                   .size() == 1;
                },
                5000));
            // A search that matches nothing, then its clear button: the word is back.
            testing::clickCentre(view.window(), view.item(QStringLiteral("review-word-list-search")));
            // This types "zzz", which occurs in none of the fields of the only word, so the list
            // has to show its no-match text.
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(view.window(), Qt::Key_Z);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return view.shown("review-word-list-no-match"); }, 5000));
            testing::clickCentre(view.window(), view.item(QStringLiteral("p-search-field-clear")));
            EXPECT_TRUE(QTest::qWaitFor([&] { return view.shown("review-word-list-row-0"); }, 5000));
            EXPECT_FALSE(view.shown("review-word-list-no-match"));
        }
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("review_plan_manager_%1.png").arg(wide ? 1200 : 600), 300);
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        view.close();
        // Both passes share one controller, and its state outlives the closed window. Without this
        // reset the narrow pass would start with the plan the wide pass selected.
        controller->manager()->clearForAccountChange();
    }
}

TEST_F(ReviewPlanViews, theCalendarShowsTheMonthAndTheDueSection) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("ReviewPlanCalendarView", wide, "review-plan-month-grid"));
        EXPECT_TRUE(view.shown(QStringLiteral("review-calendar-day-") + planId));
        // The table with the due section may appear later than the month grid that open waited
        // for, so this check polls instead of looking once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return view.shown(QStringLiteral("review-calendar-due-0-") + planId); }, 5000));
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("review_plan_calendar_%1.png").arg(wide ? 1200 : 600), 300);
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        view.close();
    }
}

// GIVEN the calendar's chapter table WHEN its model changes twenty times (pin toggles) THEN the
// card holds as many column objects as after the first load: each change reuses them.
TEST_F(ReviewPlanViews, theChapterTableReusesItsColumnsOnEveryChange) {
    ASSERT_NO_FATAL_FAILURE(open("ReviewPlanCalendarView", true, "review-plan-month-grid"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view.shown(QStringLiteral("review-calendar-due-0-") + planId); }, 5000));
    QQuickItem* card = view.item(QStringLiteral("chapter-review-calendar-card"));
    ASSERT_NE(card, nullptr);
    // The test drives the very model the card is bound to, so each toggle reaches the card the way
    // a change in use would.
    auto* model = card->property("model").value<ChapterReviewCalendarModel*>();
    ASSERT_NE(model, nullptr);
    const auto liveColumns = [&] {
        // Objects given to deleteLater stay among the children until their deferred delete is
        // handled, and processEvents alone does not do that here. Flushing it first keeps dying
        // columns out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = 0;
        for (QObject* child : card->children()) {
            count += child->inherits("tessera::PColumn") ? 1 : 0;
        }
        return count;
    };
    // Waits for the first load to create columns; a baseline of zero would prove nothing about
    // reuse.
    ASSERT_TRUE(QTest::qWaitFor([&] { return liveColumns() > 0; }, 5000));
    QCoreApplication::processEvents();
    const int first = liveColumns();
    // An even number of toggles leaves the pin as it began, so both counts describe the same
    // layout. Columns created anew and not released would add up over the rounds.
    for (int i = 0; i < 20; ++i) {
        model->toggleSectionPin();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(liveColumns(), first);
    EXPECT_TRUE(view.shown(QStringLiteral("review-calendar-due-0-") + planId));
    view.close();
}

TEST_F(ReviewPlanViews, theGuideDrawsTheCurveAndTheRules) {
    // The largest text wraps one description of a row and not the other.
    for (const auto& [wide, scale] : {std::pair{true, 1.0}, std::pair{false, 1.0}, std::pair{true, 1.25}}) {
        SCOPED_TRACE(wide);
        SCOPED_TRACE(scale);
        // Set before the view is opened, so the first layout already uses this text size.
        AppFontSizes::updateScale(scale);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open("ReviewPlanGuideView", wide, "review-plan-forgetting-curve"));
        QQuickItem* grid = view.item(QStringLiteral("review-plan-guide-rules"));
        ASSERT_TRUE(grid);
        // Two to a row when wide, each pair as tall as the taller card.
        EXPECT_EQ(grid->property("twoColumns").toBool(), wide);
        if (wide) {
            // Five rules make two full pairs, cards 0 and 1 and then 2 and 3. Card 4 has no
            // neighbour to be compared with.
            for (int row = 0; row < 2; ++row) {
                QQuickItem* left = view.item(QStringLiteral("review-plan-guide-rule-%1").arg(2 * row));
                QQuickItem* right = view.item(QStringLiteral("review-plan-guide-rule-%1").arg(2 * row + 1));
                ASSERT_TRUE(left && right);
                EXPECT_DOUBLE_EQ(left->height(), right->height()) << row;
                EXPECT_DOUBLE_EQ(left->y(), right->y()) << row;
            }
        }
        // The scale is part of the name because two of the cases are 1200 wide and would otherwise
        // overwrite each other's picture.
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("review_plan_guide_%1_%2.png").arg(wide ? 1200 : 600).arg(scale), 300);
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        view.close();
    }
    // The scale belongs to the process, not to the fixture, so the 1.25 of the last case would
    // carry over into later tests.
    AppFontSizes::updateScale(1.0);
}

}  // namespace
}  // namespace corvanta
