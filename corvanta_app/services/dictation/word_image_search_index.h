#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "models/word_data.h"
#include "services/utils/json.h"

namespace corvanta {

// One image of the index, tagged with its search terms.
struct WordImageSearchIndexItem {
    QString id;    // trimmed, lower-cased, never empty
    QString path;  // a bare file name
    QStringList terms;

    static std::optional<WordImageSearchIndexItem> tryParse(const Json& value);
    Json toJson() const;
};

// The search index of one language as the backend served it. Copies share one immutable body.
class WordImageSearchIndex {
public:
    // Nothing without a language or a version. `languageOverride` wins over the map's language.
    static std::optional<WordImageSearchIndex> tryParse(const Json& value,
                                                        const QString& languageOverride = {});

    const QString& language() const { return m_data->language; }
    const QString& version() const { return m_data->version; }
    const QString& latestUpdatedAt() const { return m_data->latestUpdatedAt; }
    qint64 total() const { return m_data->total; }
    const QString& cachedAt() const { return m_data->cachedAt; }
    const QList<WordImageSearchIndexItem>& items() const { return m_data->items; }
    // Normalised term -> the items tagged with it, each id once, in index order.
    const QHash<QString, QList<WordImageSearchIndexItem>>& exactTerms() const {
        return m_data->exactTerms;
    }
    // The item of an id; a later item with the same id replaces an earlier one.
    const WordImageSearchIndexItem* itemById(const QString& id) const;

    WordImageSearchIndex withCachedAt(const QString& cachedAt) const;
    Json toJson() const;

private:
    struct Data {
        QString language;
        QString version;
        QString latestUpdatedAt;
        qint64 total = 0;
        QString cachedAt;
        QList<WordImageSearchIndexItem> items;
        QHash<QString, QList<WordImageSearchIndexItem>> exactTerms;
        QHash<QString, qsizetype> positionById;  // built once: every match looks an id up
    };

    explicit WordImageSearchIndex(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    static QHash<QString, QList<WordImageSearchIndexItem>> buildExactTerms(
        const QList<WordImageSearchIndexItem>& items);

    std::shared_ptr<const Data> m_data;
};

struct WordImageSearchMatch {
    QString id;
};

// Matches word texts and their tokens against an index. No state.
class WordImageSearchMatcher {
public:
    static constexpr int kMaxWholeTextMatches = 9;

    QList<WordData> attachToWords(const QList<WordData>& words,
                                  const std::optional<WordImageSearchIndex>& index) const;
    QList<WordImageSearchIndexItem> matchAllItems(const WordImageSearchIndex& index,
                                                  const QString& text) const;
    std::optional<WordImageSearchMatch> matchWord(const WordImageSearchIndex& index,
                                                  const QString& token) const;
};

}  // namespace corvanta
