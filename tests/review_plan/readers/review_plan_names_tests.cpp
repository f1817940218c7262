#include <gtest/gtest.h>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

void useLanguage(const AppLocale& locale) {
    LocaleController::instance()->setLocale(locale);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(locale)).error);
}

const AppLocale kEnglish{QStringLiteral("en"), {}, {}};
const AppLocale kChinese{QStringLiteral("zh"), {}, {}};

// GIVEN review names stored in the language of their rebuild, the Chinese default among them,
// WHEN they show in English and then in Chinese
// THEN every name the plan made for that day reads in the current language, and anything else
// (a typed name, another day's name, nothing) shows as stored
TEST(ReviewPlanNames, madeNamesFollowTheLanguageAndOtherNamesStayAsStored) {
    const QString day = QStringLiteral("20261231");
    const QString kChapterEn = QStringLiteral("Forgetting-curve review plan");
    const QString kChapterZh = QStringLiteral("遗忘曲线复习计划");
    const struct {
        const char* stored;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"2026年12月31日复习计划", "Review plan 2026-12-31", "2026年12月31日复习计划"},
        {"  2026年12月31日复习计划 ", "Review plan 2026-12-31", "2026年12月31日复习计划"},
        {"2026年12月31日複習計畫", "Review plan 2026-12-31", "2026年12月31日复习计划"},
        {"Wiederholungsplan 31.12.2026", "Review plan 2026-12-31", "2026年12月31日复习计划"},
        {"Review plan 2026-12-31", "Review plan 2026-12-31", "2026年12月31日复习计划"},
        {"2026年12月30日复习计划", "2026年12月30日复习计划", "2026年12月30日复习计划"},
        {"Weekend words", "Weekend words", "Weekend words"},
        {"", "", ""},
    };
    for (const bool english : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(useLanguage(english ? kEnglish : kChinese));
        for (const auto& c : cases) {
            EXPECT_EQ(localizedReviewDayName(day, QString::fromUtf8(c.stored)),
                      QString::fromUtf8(english ? c.english : c.chinese))
                << c.stored;
        }
        // The chapter's name made in the other language.
        EXPECT_EQ(localizedReviewChapterName(english ? kChapterZh : kChapterEn),
                  english ? kChapterEn : kChapterZh);
        EXPECT_EQ(localizedReviewChapterName(QStringLiteral("Chapter one")),
                  QStringLiteral("Chapter one"));
    }
}

}  // namespace
}  // namespace corvanta
