/*
 * Turns a sentence and an answer into lists of comparable words, aligns the two by longest common
 * subsequence, and hands the marked answer words out to the sentence's tokens one at a time. Both
 * lists are trimmed and lower-cased the same way, so words compare by plain equality.
 */
#include "article_answer_alignment.h"

#include "services/dictation/dictation_text_tokenizer.h"
#include "services/utils/text_semantics.h"

#include <cstdint>
#include <vector>

namespace corvanta {

QStringList articleAlignmentWords(const QString& text, const QStringList& wordSplit) {
    QStringList words;
    for (const LongSentenceToken& token : DictationTextTokenizer::tokenize(text, wordSplit)) {
        QString word = jsToLowerCase(jsTrim(token.text));
        if (!word.isEmpty()) {
            words.append(std::move(word));
        }
    }
    return words;
}

QList<AlignedAnswerWord> alignAnswerWords(const QStringList& a, const QStringList& answer) {
    const qsizetype n = a.size();
    const qsizetype m = std::min(answer.size(), kMaxAlignedAnswerWords);
    const qsizetype columns = m + 1;
    // One flat table: row i holds L[i][0..m].
    std::vector<std::int32_t> table(static_cast<size_t>((n + 1) * columns), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> std::int32_t& {
        return table[static_cast<size_t>(i * columns + j)];
    };
    // Filled from the end, so that the walk below can run forwards and emit the answer words in
    // order. The extra row and column stay 0 as the base case.
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j) {
            at(i, j) = a.at(i) == answer.at(j) ? at(i + 1, j + 1) + 1
                                               : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    QList<AlignedAnswerWord> result;
    result.reserve(answer.size());
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n && j < m) {
        if (a.at(i) == answer.at(j)) {
            result.append({answer.at(j), true});
            ++i;
            ++j;
        } else if (at(i + 1, j) > at(i, j + 1)) {
            // A dropped sentence word emits nothing. For sentence [x, y] and answer [y, x] both
            // neighbours hold 1, so the other branch emits y unmatched and x then matches.
            ++i;
        } else {
            result.append({answer.at(j), false});
            ++j;
        }
    }
    for (; j < answer.size(); ++j) {
        result.append({answer.at(j), false});
    }
    return result;
}

const AlignedAnswerWord* AlignedAnswerPicker::take(const QString& tokenText) {
    const QString word = jsToLowerCase(jsTrim(tokenText));
    for (qsizetype k = 0; k < m_entries.size(); ++k) {
        if (!m_used[static_cast<size_t>(k)] && m_entries.at(k).word == word) {
            // Marking by position lets a repeated word be taken once per occurrence.
            m_used[static_cast<size_t>(k)] = true;
            return &m_entries.at(k);
        }
    }
    return nullptr;
}

}  // namespace corvanta
