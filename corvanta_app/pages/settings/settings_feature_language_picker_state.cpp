/*
 * Turns the app's language list into rows for QML and runs one switch at a time. choose() filters
 * the tag and starts switchTo() detached; m_pending holds the target from before the texts load
 * until the switch ends, and drives both busy() and the loading mark in options(). Locale, sync
 * and text changes are all passed on as changed(), so the view reads the rows again.
 */
#include "settings_feature_language_picker_state.h"

#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "locale_controller.h"
#include "services/diagnostics/crash_reporter.h"
#include "services/utils/detached_task.h"
#include "settings_language_table.h"

#include <QPointer>

namespace corvanta {

namespace {

AppLocale currentLocale() {
    // With no locale set yet, the first table entry counts as the current one.
    return LocaleController::instance()->locale().value_or(appLanguages().first().locale);
}

}  // namespace

SettingsFeatureLanguagePickerState::SettingsFeatureLanguagePickerState(QObject* parent)
    : QObject(parent) {
    connect(LocaleController::instance(), &LocaleController::localeChanged, this,
            &SettingsFeatureLanguagePickerState::changed);
    connect(UiI18nState::instance(), &UiI18nState::activeRemoteSyncsChanged, this,
            &SettingsFeatureLanguagePickerState::changed);
    UiI18nState::onTextsChanged(this, [this] { emit changed(); });
}

QVariantList SettingsFeatureLanguagePickerState::options() const {
    const AppLocale current = currentLocale();
    QVariantList list;
    for (const AppLanguage& language : appLanguages()) {
        const bool selected = settingsFeatureLocalesMatch(current, language.locale);
        // During a switch only its target row is loading. With none running, only the current
        // language's row can be, while its remote texts sync.
        const bool loading = m_pending ? settingsFeatureLocalesMatch(*m_pending, language.locale)
                                       : selected && UiI18n::isRemoteSyncing(language.locale);
        const QString nameKey = settingsFeatureLanguageNameKey(language.locale);
        list.append(QVariantMap{
            {QStringLiteral("tag"), language.locale.toLanguageTag()},
            {QStringLiteral("nativeName"), language.label},
            {QStringLiteral("abbreviation"), settingsFeatureLanguageAbbreviation(language.locale)},
            {QStringLiteral("interfaceName"), nameKey.isEmpty() ? QString() : UiI18n::tr(nameKey)},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("loading"), loading},
        });
    }
    return list;
}

int SettingsFeatureLanguagePickerState::columnsFor(double width) {
    return settingsFeatureLanguageColumns(width);
}

void SettingsFeatureLanguagePickerState::choose(const QString& tag) {
    const auto locale = AppLocale::parse(tag);
    // A tag that does not parse is dropped as well. Chinese without a script matches Hans, so
    // choosing one while the other is current does nothing.
    if (!locale || m_pending || settingsFeatureLocalesMatch(currentLocale(), *locale)) {
        return;
    }
    // Not awaited: a failed switch goes to the crash reporter, the learner sees nothing.
    startDetached([](QCoro::Task<> running) -> QCoro::Task<> {
        // The task came in as a parameter, so the coroutine frame owns it; a capture would die
        // with the temporary lambda.
        try {
            co_await std::move(running);
        } catch (...) {
            CrashReporter::instance().recordError(std::current_exception(), QString(),
                                                  QStringLiteral("settings.languagePicker"));
        }
    }(switchTo(*locale)));
}

QCoro::Task<> SettingsFeatureLanguagePickerState::switchTo(AppLocale locale) {
    QPointer self(this);
    if (m_pending) {
        co_return;
    }
    m_pending = locale;
    emit changed();
    try {
        // If the texts fail to load, the locale is left unchanged.
        co_await UiI18n::loadLocale(locale);
        co_await LocaleController::instance()->changeLocale(locale);
    } catch (...) {
        // Clearing the target lets the next choose() through; the rethrow then reaches the catch
        // there.
        if (self) {
            m_pending.reset();
            emit changed();
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    m_pending.reset();
    emit changed();
}

}  // namespace corvanta
