#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// One answer word of an alignment, trimmed and lower-cased.
struct AlignedAnswerWord {
    QString word;
    bool matched = false;

    bool operator==(const AlignedAnswerWord&) const = default;
};

// Answer words past this many are not aligned but emitted unmatched, so that a pasted novel
// cannot make the table take gigabytes. Ordinary answers stay far below it.
inline constexpr qsizetype kMaxAlignedAnswerWords = 20000;

// The tokenizer's token texts (punctuation included), trimmed and lower-cased, blanks dropped.
QStringList articleAlignmentWords(const QString& text, const QStringList& wordSplit = {});

// Longest common subsequence of the two word lists; every answer word once, in order. On a
// tie the answer word is given up before the sentence word.
QList<AlignedAnswerWord> alignAnswerWords(const QStringList& sentenceWords,
                                          const QStringList& answerWords);

// Picks, for each word token's lower-cased text, the first unused entry with that word.
class AlignedAnswerPicker {
public:
    explicit AlignedAnswerPicker(const QList<AlignedAnswerWord>& entries) : m_entries(entries) {
        m_used.resize(entries.size(), false);
    }
    const AlignedAnswerWord* take(const QString& tokenText);

private:
    QList<AlignedAnswerWord> m_entries;
    std::vector<bool> m_used;
};

}  // namespace corvanta
