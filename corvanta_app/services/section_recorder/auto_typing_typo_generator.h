#pragma once

#include <QList>
#include <QString>

#include "models/word_data.h"

class QRandomGenerator;

namespace corvanta {

// One word of a typing run: typed right (textToType is the word's text) or as a planned typo.
struct TypingPlanWord {
    WordData word;
    bool isCorrect = true;
    QString textToType;
};

// Believable misspellings for the recorder's typing runs: a neighbouring key, a doubled or
// dropped letter, two swapped letters or a letter without its accent, kept close to the word.
// Texts are sequences of UTF-16 units; every comparison of results ignores case.
class AutoTypingTypoGenerator {
public:
    // A change of a word of 4 letters or more is kept only up to this edit ratio: one edit from
    // 4 letters, two from 7 (the extra ten-thousandth keeps 2/7 and 3/10 from rounding out).
    static constexpr double kMaxErrorRatio = 0.3001;

    // Draws from the process-wide generator.
    static QList<TypingPlanWord> planSectionTyping(const QList<WordData>& words,
                                                   double targetAccuracy);
    static QList<TypingPlanWord> planSectionTyping(const QList<WordData>& words,
                                                   double targetAccuracy, QRandomGenerator& random);
    // n × (1 − accuracy) in double, halves away from zero, clamped to 0–n; none at accuracy 1.
    static int plannedTypoCount(int wordCount, double targetAccuracy);

    static QString generateTypo(const QString& text, QRandomGenerator& random);
    static double calculateErrorRatio(const QString& original, const QString& typed);
    static qint64 levenshteinDistance(const QString& a, const QString& b);

    // The unseeded generator plans draw from.
    static QRandomGenerator& sharedRandom();

private:
    static QString _generateSingleWordTypo(const QString& s, QRandomGenerator& random);
    static QString _replaceSingleInteriorChar(const QString& s, QRandomGenerator& random);
    static QString _omitInteriorCharacter(const QString& s, QRandomGenerator& random);
    static QString _insertInteriorCharacter(const QString& s, QRandomGenerator& random);
    static QString _transposeInteriorCharacters(const QString& s, QRandomGenerator& random);
    static QString _simplifyAccents(const QString& s);
    static bool _hasAccents(const QString& s);
    static bool _canTransposeInterior(const QString& s);
};

}  // namespace corvanta
