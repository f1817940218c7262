/*
 * Matches a requested locale against the supported ones and begins the switch to it: its texts
 * start loading at once, while the controller takes the new locale later, from the event loop.
 */
#include "uii18n_delegate.h"

#include "locale_controller.h"
#include "uii18n.h"

#include <QTimer>

namespace corvanta {

bool UiI18nDelegate::isSupported(const AppLocale& locale) {
    const QString language = canonicalLanguageCode(locale.languageCode);
    for (const AppLocale& supported : supportedAppLocales()) {
        if (supported.languageCode != language) {
            continue;
        }
        // An entry or a request without a script matches on language alone; two different scripts
        // send the search on to the next entry of that language.
        if (supported.scriptCode.isEmpty() || locale.scriptCode.isEmpty() ||
            supported.scriptCode.compare(locale.scriptCode, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void UiI18nDelegate::load(const AppLocale& locale) {
    // A tag that doesn't resolve leaves the locale as it was passed in.
    const AppLocale resolved =
        LocaleController::localeForTag(locale.toLanguageTag()).value_or(locale);
    LocaleController* controller = LocaleController::instance();
    if (controller->locale() != resolved) {
        QTimer::singleShot(0, controller,
                           [controller, resolved] { controller->setLocale(resolved); });
    }
    // Fire and forget: a malformed source catalogue ends this load and nothing else.
    [](AppLocale target) -> QCoro::Task<> {
        try {
            co_await UiI18n::loadLocale(target);
        } catch (...) {
        }
    }(resolved);
}

}  // namespace corvanta
