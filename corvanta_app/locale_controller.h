#pragma once

#include "app_locale.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// Raised by changeLocale for a locale outside the 17 interface languages.
class UnsupportedLocaleError : public std::invalid_argument {
public:
    explicit UnsupportedLocaleError(AppLocale locale);

    QString name() const { return QStringLiteral("locale"); }
    const AppLocale& locale() const { return m_locale; }

private:
    AppLocale m_locale;
};

// The interface language of the whole process: chosen at start from the stored preference or
// the system's languages, changed by the language picker.
class LocaleController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The stored form ("zh-Hans", "de"), empty while no locale is chosen.
    Q_PROPERTY(QString localeTag READ localeTag NOTIFY localeChanged)
    Q_PROPERTY(bool hasLocale READ hasLocale NOTIFY localeChanged)
    // Picker entries: {tag, label}.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)

public:
    static constexpr const char* kPreferenceKey = "corvanta_app_locale";

    static LocaleController* instance();
    static LocaleController* create(QQmlEngine*, QJSEngine*);

    std::optional<AppLocale> locale() const { return m_locale; }
    // Sets the value without storing it (the localisation delegate's path).
    void setLocale(const std::optional<AppLocale>& locale);

    QString localeTag() const;
    bool hasLocale() const { return m_locale.has_value(); }
    QVariantList languages() const;

    QCoro::Task<> initialize();
    // Throws UnsupportedLocaleError before changing anything; notifies, then stores.
    QCoro::Task<> changeLocale(AppLocale locale);

    static std::optional<AppLocale> localeForTag(const std::optional<QString>& tag);
    static AppLocale resolveDeviceLocales(const std::optional<QStringList>& deviceLocales,
                                          const QList<AppLocale>& supportedLocales);
    // The system's preferred languages as tags, parsed by us rather than through QLocale::name().
    static QStringList platformPreferredLocales();

Q_SIGNALS:
    void localeChanged();

private:
    explicit LocaleController(QObject* parent = nullptr);

    std::optional<AppLocale> m_locale;
};

}  // namespace corvanta
