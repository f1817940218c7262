#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string_view>

#include "services/utils/json.h"

namespace corvanta {

// The interface locale the records resolve display names for, as a language tag ("zh-Hans",
// "pt-BR"). The locale controller installs its own; until then (and in tests) names resolve
// for English.
using RecordLocaleProvider = std::function<QString()>;
void setRecordLocaleProvider(RecordLocaleProvider provider);
QString recordDisplayLocale();

// The localised texts of a book, chapter or section row: five locale maps, kept in the order the
// data gave them, and the plain (Chinese) texts. A value: copies never share changes.
struct CorpusLocalizedMetadata {
    using TextMap = QList<QPair<QString, QString>>;
    using TagMap = QList<QPair<QString, QStringList>>;

    TextMap corpusLabelsByLocale;
    TagMap tagsByLocale;
    TextMap testNamesByLocale;
    TextMap chapterNamesByLocale;
    TextMap abstractsByLocale;
    QString plainCorpusLabel;
    QStringList plainTags;
    QString plainTestName;
    QString plainChapterName;
    QString plainAbstract;

    static const CorpusLocalizedMetadata& empty();
    // Never throws; odd values give empty maps or texts.
    static CorpusLocalizedMetadata fromJson(const Json& row);
    Json toJson() const;
    bool isEmpty() const;
    // The locale maps keep this value's entries, the plain texts take the other's.
    CorpusLocalizedMetadata merge(const CorpusLocalizedMetadata& other) const;

    // `locale` is a language tag; a null or blank fallback counts as none. Never null.
    QString corpusLabelFor(const QString& locale, const QString& fallback = QString()) const;
    QString chapterNameFor(const QString& locale, const QString& fallback = QString()) const;
    QString testNameFor(const QString& locale, const QString& fallback = QString()) const;
    QString abstractFor(const QString& locale, const QString& fallback = QString()) const;
    QStringList tagsFor(const QString& locale, const QStringList& fallbackTags = {}) const;

    bool operator==(const CorpusLocalizedMetadata&) const = default;
};

// The ordered keys a locale's texts are looked up under ("zh-hant", "zh-hant-", ... "zh").
QStringList corpusLocaleKeys(const QString& locale);
// Trimmed, lower-cased, "_" and runs of white space turned into "-".
QString corpusLocaleKey(const QString& text);
// Tags of a raw value: lists flattened, texts split on the tag separators, trimmed, without
// repeats that differ only in case (the first spelling stays).
QStringList splitCorpusTags(const Json& value);
// The first value under `keys` that is present, not null and not a blank text; other kinds
// count even when empty. nullptr when none.
const Json* corpusFirstValue(const Json& row, std::initializer_list<std::string_view> keys);

}  // namespace corvanta
