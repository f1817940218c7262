#pragma once

#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include "task_outcome.h"

namespace corvanta::test {

// The Chinese source texts, the ones a learner sees first, as the locale of the app.
inline QCoro::Task<int> loadChineseTexts() {
    const AppLocale chinese{QStringLiteral("zh"), {}, {}};
    LocaleController::instance()->setLocale(chinese);
    co_await UiI18n::loadLocale(chinese);
    co_return 0;
}

// Loads them before a test program's first case, for programs whose every case reads them:
// `::testing::AddGlobalTestEnvironment(new test::ChineseTextsEnvironment)`.
class ChineseTextsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_FALSE(awaitOutcome(loadChineseTexts()).error); }
};

}  // namespace corvanta::test
