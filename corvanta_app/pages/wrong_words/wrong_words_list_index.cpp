/*
 * Finds words in a list by row key without storing a key string for each word. Building an index
 * hashes the parts of each word's key into a sorted table of hash and position, and counts the
 * words per language code. A look-up hashes the wanted key, jumps to the first row with that hash
 * and confirms each candidate against its real key.
 */
#include "pages/wrong_words/wrong_words_list_index.h"

#include "services/utils/background_task.h"
#include "services/wrong_words/wrong_words_page_data_service.h"

#include <QHash>

#include <algorithm>
#include <charconv>

namespace corvanta {

namespace {

// FNV-1a over UTF-16 units, fed piece by piece, so a word's key hashes without being built.
class KeyHash {
public:
    void add(QStringView text) {
        for (const QChar c : text) {
            add(c.unicode());
        }
    }
    void add(char16_t unit) { m_value = (m_value ^ unit) * 1099511628211ULL; }
    // Folded to 32 bits: a look-up compares the words whose hash matches anyway, and a row of
    // the index is then half the size.
    std::uint32_t value() const { return static_cast<std::uint32_t>(m_value ^ (m_value >> 32)); }

private:
    std::uint64_t m_value = 14695981039346656037ULL;
};

// Has to feed the same characters in the same order as wrongWordsRowKey joins them, or look-ups
// miss: id "a", index 7 and word "b" feed "a|7|b".
std::uint32_t hashOf(const WordData& word) {
    KeyHash hash;
    hash.add(word.id);
    hash.add(u'|');
    // A 64-bit number takes at most 20 characters with its sign, so to_chars has room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, word.originalIndex).ptr;
    for (const char* d = digits; d != end; ++d) {
        hash.add(static_cast<char16_t>(*d));
    }
    hash.add(u'|');
    hash.add(word.word);
    return hash.value();
}

std::uint32_t hashOf(const QString& rowKey) {
    KeyHash hash;
    hash.add(rowKey);
    return hash.value();
}

std::vector<SharedWrongWordsListIndex> indexLists(std::vector<QList<WordData>> lists) {
    std::vector<SharedWrongWordsListIndex> indexes;
    indexes.reserve(lists.size());
    for (QList<WordData>& list : lists) {
        indexes.push_back(std::make_shared<const WrongWordsListIndex>(std::move(list)));
    }
    return indexes;
}

}  // namespace

QString wrongWordsRowKey(const WordData& word) {
    return word.id + QLatin1Char('|') + QString::number(word.originalIndex) + QLatin1Char('|') +
           word.word;
}

WrongWordsListIndex::WrongWordsListIndex(QList<WordData> words) : m_words(std::move(words)) {
    m_rows.reserve(static_cast<std::size_t>(m_words.size()));
    // Maps a code to its place in m_languages, which therefore keeps the order of first
    // appearance.
    QHash<QString, std::size_t> languageAt;
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        const WordData& word = m_words.at(i);
        m_rows.emplace_back(hashOf(word), static_cast<std::uint32_t>(i));
        const QString code = detectWrongWordLanguageCode(word.audioSrc);
        const auto found = languageAt.constFind(code);
        if (found == languageAt.constEnd()) {
            languageAt.insert(code, m_languages.size());
            m_languages.push_back({code, 1});
        } else {
            ++m_languages[*found].count;
        }
    }
    // Pairs sort by hash, then position, so equal hashes form one run with rising positions.
    std::sort(m_rows.begin(), m_rows.end());
}

template <typename Visit>
void WrongWordsListIndex::forEachMatch(const QString& rowKey, Visit visit) const {
    const std::uint32_t hash = hashOf(rowKey);
    // Zero is the lowest position, so the search lands on the first row of the run.
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), std::pair{hash, std::uint32_t(0)});
    for (; it != m_rows.end() && it->first == hash; ++it) {
        // Different keys can share a 32-bit hash, so the full key decides.
        if (wrongWordsRowKey(m_words.at(it->second)) == rowKey) {
            visit(it->second);
        }
    }
}

qsizetype WrongWordsListIndex::lastPosition(const QString& rowKey) const {
    // Stays -1 when nothing matches; a key found at 2 and 5 gives 5.
    qsizetype last = -1;
    forEachMatch(rowKey, [&last](qsizetype position) { last = std::max(last, position); });
    return last;
}

QList<qsizetype> WrongWordsListIndex::positions(const QString& rowKey) const {
    QList<qsizetype> found;
    forEachMatch(rowKey, [&found](qsizetype position) { found.append(position); });
    return found;
}

int WrongWordsListIndex::count(const QString& rowKey) const {
    int n = 0;
    forEachMatch(rowKey, [&n](qsizetype) { ++n; });
    return n;
}

QCoro::Task<std::vector<SharedWrongWordsListIndex>> indexWrongWordListsInBackground(
    std::vector<QList<WordData>> lists) {
    co_return co_await runBackgroundTask(&indexLists, std::move(lists));
}

}  // namespace corvanta
