#pragma once

#include "models/word_data.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace corvanta {

// The icon (a Material icon name) and accent of a word card; shared with the learning notes.
struct WrongWordCardVisuals {
    QString icon;
    QColor color;
};
WrongWordCardVisuals wrongWordsFeatureCardVisuals(const QString& keyword, int seed);

struct WrongWordCardTag {
    QString text;
    QColor color;
};
// None when the card has no tag.
std::optional<QList<WrongWordCardTag>> wrongWordsFeatureWrongWordCardTags(
    const QString& languageCode, int mistakeCount, const std::optional<QColor>& accent,
    const QColor& fallback);

// "/ ipa /" with inner slashes as spaces; empty for a blank phonetic.
QString wrongWordDisplayPhonetic(const QString& phonetic);
// Full-width punctuation of a meaning as its ASCII form.
QString wrongWordNormalizeMeaning(const QString& meaning);

// The learner's wrong answers, joined and cut to 100 characters; none when there are none.
std::optional<QString> wrongWordInputSummary(const WordData& word);

struct WrongWordNumberTileColors {
    QColor fill;
    QColor text;
};
WrongWordNumberTileColors wrongWordNumberTileColors(int index);

// Point size of the word title before the app's font scale.
int wrongWordTitleSize(const QString& word, bool compact);

// The wave in the card's corner, in a w × h box: start, two control points, end. The same seed
// always gives the same wave.
struct WrongWordWaveShape {
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF end;
};
WrongWordWaveShape wrongWordWaveShape(int seed, qreal width, qreal height);

}  // namespace corvanta
