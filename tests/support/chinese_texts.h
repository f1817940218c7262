#pragma once

#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"

#include <qcoro/qcorotask.h>

namespace corvanta::test {

// The Chinese source texts, the ones a learner sees first, as the locale of the app.
inline QCoro::Task<int> loadChineseTexts() {
    const AppLocale chinese{QStringLiteral("zh"), {}, {}};
    LocaleController::instance()->setLocale(chinese);
    co_await UiI18n::loadLocale(chinese);
    co_return 0;
}

}  // namespace corvanta::test
