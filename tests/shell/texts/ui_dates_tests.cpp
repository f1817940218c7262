/*
 * Renders one day and one moment through UiDates under several languages and compares the results
 * with the `common.date.format` pattern of each. The asset reader, remote loader and current
 * locale are shared static state, so the test installs its own before the first load.
 */
#include "locale_controller.h"
#include "task_outcome.h"
#include "texts_test_support.h"
#include "ui_dates.h"
#include "uii18n.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing::givenAssets;

// The placeholders are year, month and day in that order, and a pattern may reorder them: German
// `{2}.{1}.{0}` turns 2026-03-07 into 07.03.2026.
QHash<QString, QByteArray> catalogues() {
    return {
        {"lib/l10n/ui_source.json", R"json({"common.date.format": "{0}年{1}月{2}日"})json"},
        {"lib/l10n/ui_source_aliases.json", "{}"},
        {"lib/l10n/ui_zh.json", R"json({"common.date.format": "{0}年{1}月{2}日"})json"},
        {"lib/l10n/ui_en.json",
         R"json({"common.date.format": "{0}-{1}-{2}", "plan.date.title": "Plan for {0}-{1}-{2}"})json"},
        {"lib/l10n/ui_de.json", R"json({"common.date.format": "{2}.{1}.{0}"})json"},
    };
}

void useLanguage(const QString& language) {
    const AppLocale locale{language, {}, {}};
    LocaleController::instance()->setLocale(locale);
    // A fatal assertion only returns from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(locale)).error);
}

// GIVEN the date pattern of each language WHEN a day and a moment are shown THEN they follow the
// current language's pattern with padded month and day, the time after it, and an invalid date
// shows nothing
TEST(UiDatesTest, DatesFollowTheLanguagesPattern) {
    givenAssets(catalogues());
    UiI18n::setRemoteCatalogLoader({});
    const QDate day(2026, 3, 7);
    // Single-digit parts make missing padding visible: 9:05:04 has to appear as 09:05:04.
    const QDateTime moment(day, QTime(9, 5, 4));
    const struct {
        const char* language;
        const char* date;
        const char* dateTime;
    } cases[] = {
        {"en", "2026-03-07", "2026-03-07 09:05"},
        {"de", "07.03.2026", "07.03.2026 09:05"},
        {"zh", "2026年03月07日", "2026年03月07日 09:05"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(useLanguage(QString::fromLatin1(c.language)));
        EXPECT_EQ(UiDates::date(day), QString::fromUtf8(c.date)) << c.language;
        EXPECT_EQ(UiDates::dateTime(moment), QString::fromUtf8(c.dateTime)) << c.language;
        EXPECT_EQ(UiDates::dateTime(moment, true), QString::fromUtf8(c.dateTime) + ":04")
            << c.language;
        EXPECT_EQ(UiDates::date(QDate()), QString()) << c.language;
    }
    // The loop ended on Chinese, and only the English catalogue here has `plan.date.title`.
    ASSERT_NO_FATAL_FAILURE(useLanguage(QStringLiteral("en")));
    EXPECT_EQ(UiDates::trWithDate(QStringLiteral("plan.date.title"), QDate(2026, 1, 5)),
              QStringLiteral("Plan for 2026-01-05"));
}

}  // namespace
}  // namespace corvanta
