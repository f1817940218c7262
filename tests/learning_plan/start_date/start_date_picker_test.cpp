// The start date dialog's rules: typed dates, the Sunday-first grid, the month and year steps
// inside the range and what confirming returns.

#include <gtest/gtest.h>

#include "l10n/uii18n.h"
#include "pages/learning_plan/settings/plan_settings_page_model.h"
#include "pages/learning_plan/settings/plan_start_date_picker_state.h"

namespace corvanta {
namespace {

// Both ends are themselves allowed: the typed date 2000-01-01 is accepted below, while 1999-12-31
// and 2101-01-01, one day outside each end, are refused.
const QDate kFirst(2000, 1, 1);
const QDate kLast(2100, 12, 31);

TEST(StartDatePicker, typedDatesMustBeRealAndInRange) {
    // An invalid QDate stands for "refused". Surrounding blanks and one-digit months or days are
    // accepted; a two-digit year, slashes, trailing characters and full-width digits are not, and
    // neither is a day the calendar lacks, such as 30 February.
    const struct {
        const char* text;
        QDate expected;
    } cases[] = {
        {" 2025-3-7 ", QDate(2025, 3, 7)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2000-01-01", kFirst},
        {"2025-02-30", QDate()},
        {"1999-12-31", QDate()},
        {"2101-01-01", QDate()},
        {"25-3-7", QDate()},
        {"2025/03/07", QDate()},
        {"2025-03-07x", QDate()},
        {"２０２５-03-07", QDate()},
    };
    for (const auto& c : cases) {
        // The literals are UTF-8, which matters for the row with full-width digits.
        const auto parsed = PlanStartDatePickerState::parseInputDate(QString::fromUtf8(c.text),
                                                                     kFirst, kLast);
        EXPECT_EQ(parsed.value_or(QDate()), c.expected) << c.text;
    }
    // Formatting always pads to two digits, although parsing also takes 2025-3-7.
    EXPECT_EQ(PlanStartDatePickerState::formatInputDate(QDate(2025, 3, 7)), "2025-03-07");
}

TEST(StartDatePicker, weeksStartOnSunday) {
    // June 2025 begins on a Sunday; March 2025 (31 days) on a Saturday.
    const QList<int> june = PlanStartDatePickerState::monthGridDays(QDate(2025, 6, 1));
    // No blank cells come before 1 June, and its 30 days are padded with zeros to five full weeks,
    // 35 cells.
    EXPECT_EQ(june.first(), 1);
    EXPECT_EQ(june.size(), 35);
    // The 20th is passed on purpose: whichever day is given, the grid covers the whole month.
    const QList<int> march = PlanStartDatePickerState::monthGridDays(QDate(2025, 3, 20));
    // Six blanks before Saturday the 1st plus 31 days make 37 cells, rounded up to six weeks, 42.
    // The 31st therefore sits at index 6 + 30 = 36, and zeros follow from index 37.
    EXPECT_EQ(march.size(), 42);
    EXPECT_EQ(march.indexOf(1), 6);
    EXPECT_EQ(march[36], 31);
    EXPECT_EQ(march[37], 0);
}

TEST(StartDatePicker, stepsStayInsideTheRange) {
    PlanStartDatePickerState state;
    state.open(QDate(2000, 1, 15), kFirst, kLast);
    EXPECT_FALSE(state.canShowPreviousMonth());
    EXPECT_FALSE(state.canShowPreviousYear());
    // A step out of the range is ignored, even when called without asking canShowPreviousMonth()
    // first.
    state.shiftMonth(-1);
    EXPECT_EQ(state.displayedMonth(), QDate(2000, 1, 1));
    state.open(QDate(2100, 12, 31), kFirst, kLast);
    EXPECT_FALSE(state.canShowNextMonth());
    EXPECT_FALSE(state.canShowNextYear());

    // A range ending mid-year: a year step into it is moved to its months.
    state.open(QDate(2026, 2, 10), QDate(2025, 6, 15), QDate(2026, 8, 1));
    // One year back from February 2026 is February 2025, before the range starts, so the displayed
    // month moves up to June 2025.
    state.shiftYear(-1);
    EXPECT_EQ(state.displayedMonth(), QDate(2025, 6, 1));
    // March 2025 is also before the range, and the display stays on June.
    state.selectMonth(3);
    EXPECT_EQ(state.displayedMonth(), QDate(2025, 6, 1));
    // June 2026 lies inside the range and is taken as it is. Seven months on would be January
    // 2027, past August 2026; the month step is then dropped rather than shortened, so June 2026
    // stays.
    state.shiftYear(1);
    state.shiftMonth(7);
    EXPECT_EQ(state.displayedMonth(), QDate(2026, 6, 1));
}

TEST(StartDatePicker, confirmReturnsTheSelectedDay) {
    PlanStartDatePickerState state;
    state.open(QDate(2024, 2, 29), kFirst, kLast);
    EXPECT_EQ(state.displayedMonth(), QDate(2024, 2, 1));
    EXPECT_EQ(state.inputText(), "2024-02-29");

    // Another month shown keeps the selected day.
    state.openMonthSelector();
    // Shows May 2024 and closes the month selector. Only the displayed month changes, so
    // confirming still returns 29 February.
    state.selectMonth(5);
    EXPECT_FALSE(state.monthSelectorMode());
    EXPECT_TRUE(state.confirmSelection());
    EXPECT_EQ(state.selectedDate(), QDate(2024, 2, 29));

    // A bad typed date keeps the dialog open until the text changes.
    state.toggleInputMode();
    state.setInputText(QStringLiteral("2025-02-30"));
    EXPECT_FALSE(state.confirmSelection());
    EXPECT_EQ(state.inputError(), UiI18n::tr(QStringLiteral("common.enter.valid.dateInRange")));
    // Any edit clears the error at once; the new text is not judged until the next confirm.
    state.setInputText(QStringLiteral("2025-02-3"));
    EXPECT_TRUE(state.inputError().isEmpty());
    state.setInputText(QStringLiteral("x"));
    EXPECT_FALSE(state.confirmSelection());
    // Leaving input mode drops the error too, so it does not reappear when the field is opened
    // again.
    state.toggleInputMode();
    EXPECT_TRUE(state.inputError().isEmpty());
    state.toggleInputMode();
    state.setInputText(QStringLiteral("2025-3-7"));
    EXPECT_TRUE(state.confirmSelection());
    EXPECT_EQ(state.selectedDate(), QDate(2025, 3, 7));

    // A picked day leaves input mode.
    state.selectDate(QDate(2025, 3, 9));
    EXPECT_FALSE(state.inputMode());
    EXPECT_EQ(state.inputText(), "2025-03-09");
}

// A target below one is turned round into days for one section: 0.25 becomes 1 / 0.25 = 4 days.
// One third has no exact double, so its 3 also covers the rounding. A whole target reads as
// sections per day and is written "2", without decimals.
TEST(DailyTargetTexts, fractionsReadAsDaysPerSection) {
    const struct {
        double target;
        QString title;
        QString value;
    } cases[] = {
        {0.25, UiI18n::tr("common.finish.every.nDays", {4}), UiI18n::tr("common.one.section")},
        {1.0 / 3, UiI18n::tr("common.finish.every.nDays", {3}), UiI18n::tr("common.one.section")},
        {2, UiI18n::tr("common.complete.daily"), UiI18n::tr("section.value", {"2"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dailyTargetTexts(c.target).title, c.title) << c.target;
        EXPECT_EQ(dailyTargetTexts(c.target).value, c.value) << c.target;
    }
}

}  // namespace
}  // namespace corvanta
