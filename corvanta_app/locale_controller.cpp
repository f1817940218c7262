/*
 * Picks the interface language and keeps it in one process-wide object that C++ and QML share. At
 * start, initialize() tries the stored tag through localeForTag(), then the system's languages
 * through resolveDeviceLocales(), which ends in English. A change from the picker goes through
 * changeLocale(), which also stores the tag. Both paths meet in setLocale(), where the held value,
 * the backend request language and the change signal are kept in step.
 */
#include "locale_controller.h"

#include "preference_store.h"
#include "services/backend/backend_request_language.h"
#include "services/storage/app_preferences.h"

#include <QLocale>
#include <QQmlEngine>
#include <QVariantMap>

namespace corvanta {

namespace {

AppLocale chineseHans() {
    return AppLocale{QStringLiteral("zh"), QStringLiteral("Hans"), QString()};
}

AppLocale chineseHant() {
    return AppLocale{QStringLiteral("zh"), QStringLiteral("Hant"), QString()};
}

}  // namespace

UnsupportedLocaleError::UnsupportedLocaleError(AppLocale locale)
    : std::invalid_argument("Unsupported app locale"), m_locale(std::move(locale)) {}

LocaleController::LocaleController(QObject* parent) : QObject(parent) {}

LocaleController* LocaleController::instance() {
    static LocaleController* controller = [] {
        // Never freed: items torn down with the application still read it.
        auto* created = new LocaleController();
        // An object handed to QML by create() could otherwise be claimed and deleted by the
        // engine, leaving the static pointer dangling.
        QQmlEngine::setObjectOwnership(created, QQmlEngine::CppOwnership);
        return created;
    }();
    return controller;
}

LocaleController* LocaleController::create(QQmlEngine*, QJSEngine*) {
    return instance();
}

void LocaleController::setLocale(const std::optional<AppLocale>& locale) {
    // Setting the same value again emits nothing, so bindings on the locale are not re-evaluated
    // for no change.
    if (m_locale == locale) {
        return;
    }
    m_locale = locale;
    // Set before the signal, so a handler that sends a request already uses the new language. With
    // no locale the tag is empty.
    setBackendRequestLanguage(locale ? locale->toLanguageTag() : QString());
    emit localeChanged();
}

QString LocaleController::localeTag() const {
    return m_locale ? m_locale->toLanguageTag() : QString();
}

QVariantList LocaleController::languages() const {
    QVariantList list;
    for (const AppLanguage& language : appLanguages()) {
        list.append(QVariantMap{{QStringLiteral("tag"), language.locale.toLanguageTag()},
                                {QStringLiteral("label"), language.label}});
    }
    return list;
}

QCoro::Task<> LocaleController::initialize() {
    const std::optional<QString> stored =
        appPreferenceStore().getString(QString::fromLatin1(kPreferenceKey));
    std::optional<AppLocale> chosen = localeForTag(stored);
    // Reached when nothing is stored and also when the stored tag is not recognised.
    if (!chosen) {
        chosen = resolveDeviceLocales(platformPreferredLocales(), supportedAppLocales());
    }
    setLocale(chosen);
    co_return;
}

// The check runs inside the coroutine, so the exception is held in the task and reaches the caller
// when it is awaited.
QCoro::Task<> LocaleController::changeLocale(AppLocale locale) {
    if (!supportedAppLocales().contains(locale)) {
        throw UnsupportedLocaleError(locale);
    }
    setLocale(locale);
    appPreferenceStore().setString(QString::fromLatin1(kPreferenceKey), locale.toLanguageTag());
    co_return;
}

std::optional<AppLocale> LocaleController::localeForTag(const std::optional<QString>& tag) {
    if (!tag) {
        return std::nullopt;
    }
    // Lower case and hyphens let one spelling per tag suffice below: "zh_Hans_CN" becomes
    // "zh-hans-cn", and a stored "zh-Hans" becomes "zh-hans".
    const QString normalised = tag->toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    // Chinese and English are matched on the whole tag; the languages further down are matched on
    // the first part alone, so "de-AT" gives "de".
    static const QStringList hans = {"zh", "zh-cn", "zh-sg", "zh-hans", "zh-hans-cn"};
    static const QStringList hant = {"zh-tw", "zh-hk", "zh-mo", "zh-hant", "zh-hant-tw"};
    static const QStringList english = {"en", "en-us", "en-gb"};
    if (hans.contains(normalised)) {
        return chineseHans();
    }
    if (hant.contains(normalised)) {
        return chineseHant();
    }
    if (english.contains(normalised)) {
        return AppLocale{QStringLiteral("en"), QString(), QString()};
    }
    // Norwegian systems report Bokmål ("nb") or Nynorsk ("nn"); both read the "no" interface.
    const QString first = canonicalLanguageCode(normalised.section(QLatin1Char('-'), 0, 0));
    static const QStringList plain = {"de", "es", "fr", "it", "ja", "ko", "nl",
                                      "pt", "ru", "vi", "fi", "sv", "no", "da"};
    if (plain.contains(first)) {
        return AppLocale{first, QString(), QString()};
    }
    return std::nullopt;
}

AppLocale LocaleController::resolveDeviceLocales(const std::optional<QStringList>& deviceLocales,
                                                 const QList<AppLocale>& supportedLocales) {
    // The list is in order of preference and the first usable tag wins. A missing list counts as
    // empty and falls through to English.
    for (const QString& tag : deviceLocales.value_or(QStringList())) {
        const std::optional<AppLocale> device = AppLocale::parse(tag);
        if (!device) {
            continue;
        }
        if (device->languageCode == QLatin1String("zh")) {
            // An explicit Hant script decides before the region is looked at; without it "zh-HK"
            // is still Traditional by region, while a bare "zh" is Simplified.
            if (device->scriptCode == QLatin1String("Hant")) {
                return chineseHant();
            }
            static const QStringList traditionalRegions = {"TW", "HK", "MO"};
            return traditionalRegions.contains(device->countryCode) ? chineseHant() : chineseHans();
        }
        if (device->languageCode == QLatin1String("en")) {
            return AppLocale{QStringLiteral("en"), QString(), QString()};
        }
        // Script and region are ignored here, so "fr-CA" takes the first supported French entry. A
        // language without an entry moves on to the next device tag.
        for (const AppLocale& supported : supportedLocales) {
            if (supported.languageCode == device->languageCode) {
                return supported;
            }
        }
    }
    return AppLocale{QStringLiteral("en"), QString(), QString()};
}

QStringList LocaleController::platformPreferredLocales() {
    return QLocale::system().uiLanguages();
}

}  // namespace corvanta
