// The plan settings in QML: the page with its order card and daily target editor over a stored
// plan, and the start date dialog in both layouts, each without a warning and with screenshots.
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/settings/plan_start_date_picker_state.h"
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
#include "eventually.h"

namespace corvanta {
namespace {

using testing::createQmlObjectFromSource;
using testing::findItem;

// One book in two chapters with three sections, keyed "chapter:section" from zero: 0:0, 0:1 and
// 1:0. The saved section_order names only 1:0, so the other two have to be filled in after it, and
// the start key 0:1 then leaves a single section to count. The daily target of 0.5 differs from
// the 2 that the test picks later, so a changed value can't be mistaken for the stored one.
Json storedPractice() {
    return jsonParse(R"({
        "corpus_info": [{"corpus_name": "cet4", "corpus_label": "四级核心词", "corpus_number": 3,
                         "words_number": 6, "char_number": 40}],
        "learning_plans": {"version": 1, "book_order": ["cet4"], "plans": [
            {"book_id": "cet4", "daily_sections": 0.5, "completed_sections": 0,
             "start_date": "2025-03-01", "section_order": ["1:0"], "start_section_key": "0:1",
             "filtered_section_keys": []}]},
        "selected_corpus_name": "cet4",
        "cet4": [{"chapter_name": "第一章", "chapter_data": [
                     {"name": "日常用语", "practice": true, "record_time": "2025-03-02 10:00:00",
                      "words_data": [{"word": "a", "practiced": true, "correct": true},
                                     {"word": "b", "practiced": true, "correct": true}]},
                     {"name": "出行", "words_data": [{"word": "c"}, {"word": "d"}]}]},
                 {"chapter_name": "第二章", "chapter_data": [
                     {"name": "饮食", "words_data": [{"word": "e"}, {"word": "f"}]}]}]})");
}

// The page takes its controller from the name planPage, so that name has to resolve in the
// engine's context before this source is loaded.
const QByteArray kSettingsWindow = testing::overlayWindowSource(
    "Corvanta.LearningPlan", "PlanSettingsPage { pageController: planPage; onBack: function() {} }",
    QSize(900, 1100));

// The dialog is opened from C++ on the window's content item, so a plain backdrop is enough here.
const QByteArray kDialogWindow =
    testing::overlayWindowSource({}, R"(Rectangle { color: "#f4f6fb" })", QSize(1100, 760));

class PlanSettingsViews : public testing::PlanPageViewTest {
protected:
    // Loads the texts before the page is set up, so that the labels compared below are the Chinese
    // ones. plans[0] relies on storedPractice() holding exactly one plan; without it the index
    // would be out of range.
    void SetUp() override {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        setUpPlanPage(storedPractice());
        planPage->openPlan(plan->state().plans[0]);
        planPage->go(PlanStage::settings);
    }
    // An ASSERT in a helper returns from the helper only, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void open(const QByteArray& source, int width, int height) {
        ASSERT_NO_FATAL_FAILURE(makeWindow(source, width, height));
        ASSERT_TRUE(testing::waitForFrame(*window));
    }
};

TEST_F(PlanSettingsViews, settingsShowTheOrderTheTargetAndTheActions) {
    // Created before the window, so that warnings raised while the QML loads are collected too.
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(kSettingsWindow, 900, 1100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("plan-order-title"); }, 10000));
    // Three sections in the saved order 1:0, 0:0, 0:1; the two before the start 0:1 not counted.
    EXPECT_EQ(textOf("plan-order-title"),
              UiI18n::tr(QStringLiteral("common.group.plan.sectionsCount"), {"四级核心词", 1}));
    EXPECT_TRUE(shown("daily-target-slider"));
    EXPECT_TRUE(shown("daily-target-step-1/2"));
    EXPECT_TRUE(shown("daily-target-start-date-row"));
    EXPECT_TRUE(shown("plan-settings-clear-records-button"));
    EXPECT_TRUE(shown("plan-settings-delete-button"));

    // The steps depend on each other: chapter rows appear only once the book is unfolded, and
    // section rows only once their chapter is, so each click waits for the result of the one
    // before.
    click("plan-order-book-toggle");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("plan-order-chapter-1"); }, 5000));
    // Unfolds chapter 0, which brings up the start button of its first section, 0:0.
    click("plan-order-collapse-0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("plan-order-start-0:0"); }, 5000));

    // A tap on a step label sets the target.
    click("daily-target-step-2");
    ASSERT_EVENTUALLY_EQ(plan->editValues().dailySections, 2.0, 5000);
    testing::saveScreenshot(*window, QStringLiteral("plan_settings.png"), 300);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// Opens the dialog, waits for it and answers what the dialog returned.
struct OpenDialog {
    // The outer optional stays empty while the dialog is open. Once it is set, an inner date means
    // confirmed and an inner nullopt means cancelled.
    std::optional<std::optional<QDate>> answer;
};

// The caller drops the returned task and the coroutine runs on as the event loop turns. The result
// is shared rather than referenced because a failed ASSERT can end the test while the dialog is
// still open, and the coroutine would then write to a dead local.
QCoro::Task<> runDialog(QQuickItem* context, QDate initial, std::shared_ptr<OpenDialog> out) {
    QCoro::Task<std::optional<QDate>> showing = showPlanStartDatePicker(
        context, initial, QDate(2000, 1, 1), QDate(2100, 12, 31));
    out->answer = co_await std::move(showing);
}

TEST_F(PlanSettingsViews, startDateDialogPicksADayInBothLayouts) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(kDialogWindow, 1100, 760));
    auto wide = std::make_shared<OpenDialog>();
    // 29 February 2024 is a leap day, so the grid has to show it as a real day of that month.
    runDialog(window->contentItem(), QDate(2024, 2, 29), wide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("plan-start-date-day-2024-2-29"); }, 5000));
    EXPECT_TRUE(shown("plan-start-date-calendar-grid"));
    click("plan-start-date-day-2024-2-12");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return textOf("plan-start-date-selected").contains(QStringLiteral("12"));
    }, 5000));
    testing::saveScreenshot(*window, QStringLiteral("plan_start_date_picker_wide.png"), 400);
    click("plan-start-date-confirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return wide->answer.has_value(); }, 5000));
    // value_or turns a cancelled answer into an invalid date, so a wrong nullopt fails the
    // comparison instead of throwing.
    EXPECT_EQ(wide->answer->value_or(QDate()), QDate(2024, 2, 12));

    // Compact: a typed date that does not exist keeps it open; cancelling gives nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("plan-start-date-picker-dialog"); }, 5000));
    // The window is narrowed only after the first dialog is gone; otherwise the lookups by object
    // name could still find the old one.
    window->resize(560, 760);
    ASSERT_TRUE(testing::waitForFrame(*window));
    auto compact = std::make_shared<OpenDialog>();
    runDialog(window->contentItem(), QDate(2025, 3, 7), compact);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("plan-start-date-input-mode"); }, 5000));
    click("plan-start-date-input-mode");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("plan-start-date-input"); }, 5000));
    QQuickItem* input = item("plan-start-date-input");
    // Key events sent to the window go to the item with active focus, so the field has to hold it
    // before any typing.
    input->forceActiveFocus();
    // The field starts with the formatted date, 2025-03-07. End, Backspace and X turn it into
    // 2025-03-0x, which cannot be parsed.
    QTest::keyClick(window, Qt::Key_End);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_X);
    click("plan-start-date-confirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("plan-start-date-input-error"); }, 5000));
    // The outer optional is still empty, so the refused confirm did not end the dialog.
    EXPECT_FALSE(compact->answer);
    testing::saveScreenshot(*window, QStringLiteral("plan_start_date_picker_compact.png"), 400);
    click("plan-start-date-cancel");
    ASSERT_TRUE(QTest::qWaitFor([&] { return compact->answer.has_value(); }, 5000));
    // Reads the inner optional: the dialog has answered, and the answer holds no date.
    EXPECT_FALSE(*compact->answer);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace corvanta
