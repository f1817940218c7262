#pragma once

#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include "task_outcome.h"

namespace corvanta::test {

// The packaged texts of `language` ("en", "de", …) as the locale of the app.
inline QCoro::Task<int> loadInterfaceTexts(QString language) {
    const AppLocale locale{language, {}, {}};
    LocaleController::instance()->setLocale(locale);
    co_await UiI18n::loadLocale(locale);
    co_return 0;
}

// The Chinese source texts, the ones a learner sees first, as the locale of the app.
inline QCoro::Task<int> loadChineseTexts() {
    QCoro::Task<int> loading = loadInterfaceTexts(QStringLiteral("zh"));
    co_return co_await std::move(loading);
}

// Loads them before a test program's first case, for programs whose every case reads them:
// `::testing::AddGlobalTestEnvironment(new test::ChineseTextsEnvironment)`.
class ChineseTextsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_FALSE(awaitOutcome(loadChineseTexts()).error); }
};

}  // namespace corvanta::test
