#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

#include "services/utils/json.h"

namespace corvanta {

// The interface locale the records resolve display names for. The locale controller installs
// its own; until then (and in tests) names resolve for English.
using RecordLocaleProvider = std::function<QString()>;
void setRecordLocaleProvider(RecordLocaleProvider provider);
QString recordDisplayLocale();

// The localised texts of a book, chapter or section, kept in stored order.
struct CorpusLocalizedMetadata {
    using TextMap = QList<QPair<QString, QString>>;
    using TagMap = QList<QPair<QString, QStringList>>;

    TextMap corpusLabels;
    TagMap tags;
    TextMap testNames;
    TextMap chapterNames;
    TextMap abstracts;
    QString corpusLabel;
    QStringList scalarTags;
    QString testName;
    QString chapterName;
    QString abstractText;

    static CorpusLocalizedMetadata fromJson(const Json& object);
    Json toJson() const;
    bool isEmpty() const;
    CorpusLocalizedMetadata merge(const CorpusLocalizedMetadata& other) const;

    QString testNameFor(const QString& locale, const QString& fallback) const;
    QString chapterNameFor(const QString& locale, const QString& fallback) const;
    QString corpusLabelFor(const QString& locale, const QString& fallback) const;
};

}  // namespace corvanta
