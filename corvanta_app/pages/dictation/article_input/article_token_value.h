#pragma once

#include <QString>

#include <optional>

namespace corvanta {

namespace ArticleTokenClass {
inline const QString letter = QStringLiteral("letter");
inline const QString wrong = QStringLiteral("wrong");
inline const QString noLineLetter = QStringLiteral("no-line-letter");
inline const QString punctuation = QStringLiteral("punctuation");
}  // namespace ArticleTokenClass

struct ArticleTokenValue {
    QString tokenClass = ArticleTokenClass::noLineLetter;
    QString inputLetter;
    bool correct = false;
    bool filledFromAnswer = false;
    // Set by the learner's answer toggle; when set it alone decides whether the answer shows.
    std::optional<bool> answerOverride;

    bool operator==(const ArticleTokenValue&) const = default;
};

// Both trimmed (ECMAScript white space) and lower-cased.
bool equalsIgnoreCase(const QString& a, const QString& b);
// "letter" when equal; "wrong" when not and the input is non-empty and at least as long as the
// expected text (UTF-16 units); "no-line-letter" otherwise.
QString classForInput(const QString& input, const QString& expected);

}  // namespace corvanta
