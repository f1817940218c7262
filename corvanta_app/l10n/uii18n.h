#pragma once

#include "app_locale.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <utility>
#include <optional>

namespace corvanta {

using UiCatalog = QHash<QString, QString>;

// One argument of UiI18n::tr: an error shows as its user-facing text, an absent value as
// nothing, anything else as its text.
class UiI18nArg {
public:
    UiI18nArg() = default;
    UiI18nArg(std::nullptr_t) {}
    UiI18nArg(std::nullopt_t) {}
    UiI18nArg(const QString& text) : m_text(text) {}
    UiI18nArg(const char* text) : m_text(QString::fromUtf8(text)) {}
    UiI18nArg(int value) : m_text(QString::number(value)) {}
    UiI18nArg(qint64 value) : m_text(QString::number(value)) {}
    UiI18nArg(double value) : m_text(QString::number(value)) {}
    UiI18nArg(const std::exception& error);
    UiI18nArg(const std::exception_ptr& error);
    UiI18nArg(const QVariant& value);

    // The empty text for an absent argument.
    QString text() const { return m_text.value_or(QString()); }

private:
    std::optional<QString> m_text;
};

// The interface texts: packaged source, alias and per-language catalogues with a remote overlay
// fetched once per language and run. All state is static and lives for the process.
class UiI18n {
public:
    // Reads an asset by its packaged path ("lib/l10n/ui_en.json"); nothing when it is missing.
    using AssetReader = std::function<std::optional<QByteArray>(const QString& assetPath)>;
    // The remote catalogue of one name, or nothing; errors are swallowed by the caller too.
    using RemoteCatalogLoader = std::function<QCoro::Task<std::optional<UiCatalog>>(QString name)>;

    static QString tr(const QString& key, const QList<UiI18nArg>& args = {});
    static QString trText(const QString& text);
    // The count's plural form: "<key>.<category>" of the current catalogue when it has one
    // ("section.value.one"), else the key's own text. Args default to the count alone.
    static QString trPlural(const QString& key, qint64 count, const QList<UiI18nArg>& args = {});
    // A lead text and counts, each in its plural form, joined by " · " ("Fruit · 1 chapter ·
    // 12 words"): one phrase with two counts has no single plural form. An empty lead drops.
    static QString countsLine(const QString& lead,
                              const QList<std::pair<QString, qint64>>& counts);
    // The language's plural category of a count: "one", "few", "many" or "other".
    static QString pluralCategory(const QString& catalogueName, qint64 count);

    // Pieces of one phrase and items of a list, joined with the catalogue's separators (Chinese
    // runs words together and lists with "、"; English puts spaces and ", "). Empty pieces drop.
    static QString joinWords(const QStringList& pieces);
    static QString joinList(const QStringList& items);
    static QString wordSeparator();
    static QString listSeparator();

    static QCoro::Task<> initialize();
    // Throws on a malformed source or alias catalogue.
    static QCoro::Task<> loadLocale(AppLocale locale);

    static int catalogRevision();
    // Raises the revision: the same keys resolve to other texts in the new language.
    static void notifyLocaleChanged();
    static QSet<QString> activeRemoteSyncs();
    static bool isRemoteSyncing(const AppLocale& locale);

    static UiCatalog mergeCatalogs(const UiCatalog& base, const UiCatalog& overlay);
    static QString catalogueName(const AppLocale& locale);
    // The current locale's name, "en" while no locale is chosen.
    static QString currentCatalogueName();
    static bool isSemanticKey(const QString& text);

    // Installs trText as the kit's text hook; re-installing makes kit bindings translate again.
    static void installKitTextHook();

    // The network side lives a layer up, so start-up hands the fetch in; none means no remote.
    static void setRemoteCatalogLoader(RemoteCatalogLoader loader);
    // Defaults to the packaged resources under ":/".
    static void setAssetReader(AssetReader reader);
};

}  // namespace corvanta
