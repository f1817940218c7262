#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// One token the learner types: a word (or a server segment of one) or a punctuation mark.
struct LongSentenceToken {
    QString text;
    bool isPunctuation = false;
    // Start offset in UTF-16 units over the text's length (1 for an empty text): 0 <= value < 1.
    double relativeStart = 0;
    // White space lies between the previous token and this one; never set on punctuation.
    bool precededBySpace = false;

    bool operator==(const LongSentenceToken&) const = default;
};

// Cuts word, phrase, sentence and paragraph texts into tokens and answers questions about their
// script. Code points above U+FFFF are never CJK-like or Korean.
class DictationTextTokenizer {
public:
    // `wordSplit` is the server's segmentation; it is used only when it re-spells the text's
    // words whole. Never empty.
    static QList<LongSentenceToken> tokenize(const QString& text,
                                             const QStringList& wordSplit = {});
    static bool hasLongCjkRun(const QString& text);
    static bool containsCjkLikeText(const QString& text);
    static bool containsKoreanText(const QString& text);

    static bool isCjkLikeRune(char32_t rune);
    static bool isKoreanRune(char32_t rune);

private:
    DictationTextTokenizer() = delete;
};

}  // namespace corvanta
