#pragma once

#include "models/word_data.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace corvanta {

// "<id>|<original index>|<word>": a row of the wrong-words page.
QString wrongWordsRowKey(const WordData& word);

// What the page reads of one whole list of words, worked out once (on a worker for a loaded
// list) instead of on every change: where each row key sits, and how many words each language
// has. It keeps hashes of the keys rather than the keys, so a look-up compares the few words
// whose hash matches. It holds the list, so a list whose storage is its own is that same list.
class WrongWordsListIndex {
public:
    struct LanguageCount {
        QString code;
        int count = 0;
    };

    WrongWordsListIndex() = default;
    explicit WrongWordsListIndex(QList<WordData> words);

    bool describes(const QList<WordData>& words) const {
        return words.size() == m_words.size() && words.constData() == m_words.constData();
    }

    // The last position of the row with this key, or -1.
    qsizetype lastPosition(const QString& rowKey) const;
    // How many rows have this key, and where they are.
    int count(const QString& rowKey) const;
    QList<qsizetype> positions(const QString& rowKey) const;
    // The audio languages in the order they first appear.
    const std::vector<LanguageCount>& languages() const { return m_languages; }

private:
    template <typename Visit>
    void forEachMatch(const QString& rowKey, Visit visit) const;

    QList<WordData> m_words;
    // (hash of the row key, position), in that order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_rows;
    std::vector<LanguageCount> m_languages;
};

using SharedWrongWordsListIndex = std::shared_ptr<const WrongWordsListIndex>;

// The indexes of each list, in their order, worked out on a worker.
QCoro::Task<std::vector<SharedWrongWordsListIndex>> indexWrongWordListsInBackground(
    std::vector<QList<WordData>> lists);

}  // namespace corvanta
