#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "models/corpus_localized_metadata.h"
#include "models/word_data.h"
#include "services/utils/json.h"

namespace corvanta {

// The two kinds of article book; `articleListeningTypeValue` is the corpus type text the
// backend filters by and every book of that kind carries.
enum class ArticleListeningType { examMaterial, classicBook };
QString articleListeningTypeValue(ArticleListeningType type);
QString articleListeningTypeTabKey(ArticleListeningType type);

struct ArticleLanguage {
    QString label;
    QString value;
};
// Built anew on every call, so the label follows the interface language.
QList<ArticleLanguage> articleListeningLanguages();

// One article (section) of a book, from an index row or from the practice data.
struct ArticleSection {
    QString id;
    qint64 index = 0;
    QString name;
    QString corpusName;
    QString corpusLabel;
    QString chapterName;
    qint64 wordsNumber = 0;
    qint64 charNumber = 0;
    QString tag;
    QString imageUrl;
    QString topic;
    QString abstract;
    QString type;
    QString recordTime;
    bool practice = false;
    double correctRate = 0;
    qint64 practicedNumber = 0;
    QList<WordData> wordsData;
    CorpusLocalizedMetadata localizedMetadata;

    static ArticleSection fromOnline(const Json& row, qint64 index);
    static ArticleSection fromJson(const Json& stored);
    Json toJson() const;
};

struct ArticleChapter {
    QString chapterName;
    QList<ArticleSection> chapterData;
    qint64 chapterWordsNumber = 0;
    qint64 chapterCharNumber = 0;
    CorpusLocalizedMetadata localizedMetadata;

    static ArticleChapter fromJson(const Json& stored);
    Json toJson() const;
};

using ArticleChaptersByCorpus = QHash<QString, QList<ArticleChapter>>;

// One book of the catalogue.
struct ArticleCorpusSummary {
    QString corpusName;
    QString corpusLabel;
    QString language;
    QString tag;
    QString imageUrl;
    QString abstract;
    QString topic;
    QString type;
    qint64 articleNumber = 0;
    qint64 sentenceNumber = 0;
    qint64 charNumber = 0;
    bool practiced = false;
    QStringList tagList;
    CorpusLocalizedMetadata localizedMetadata;

    // The book's entry of the practice data's started-book list.
    Json toStoredInfo() const;
};

struct ArticleCatalog {
    QList<ArticleCorpusSummary> summaries;
    ArticleChaptersByCorpus chaptersByCorpus;

    bool isEmpty() const { return summaries.isEmpty(); }
};

namespace article_catalog {

// The readers every record reads with; none of them fails.
qint64 readInt(const Json& value);
double readDouble(const Json& value);
bool readBool(const Json& value);
QString readString(const Json& value, const QString& fallback = QString());
QString firstImageReference(const Json& row);
QStringList readTags(const Json& value);
QList<WordData> readWords(const Json& value);

// Turns a relative media path into a URL on the backend's origin.
using MediaPathResolver = std::function<QString(const QString& path)>;
QString normalizeImageReference(const QString& reference, const MediaPathResolver& resolve);
Json normalizeImageRows(const Json& rows, const MediaPathResolver& resolve);

// The books of a book-list reply: rows with status 1 and a corpus name, one per trimmed name.
QList<ArticleCorpusSummary> buildSummaries(const Json& rows, const QString& type,
                                           const QSet<QString>& startedNames);
// The chapters of a book's index rows, with the practice state of the cached sections.
QList<ArticleChapter> buildArticleChapters(const Json& rows,
                                           const QList<ArticleChapter>& cached);
// The book with its counts and abstract taken from its chapters where they hold sections.
ArticleCorpusSummary withChapterCounts(const ArticleCorpusSummary& book,
                                       const QList<ArticleChapter>& chapters);

}  // namespace article_catalog

}  // namespace corvanta
