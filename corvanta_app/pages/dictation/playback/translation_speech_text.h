#pragma once

#include "models/vocabulary_language.h"
#include "models/word_data.h"

#include <QList>
#include <QString>

namespace corvanta {

// The text of a translation as it is read out: markup, entities, part-of-speech marks, brackets
// and symbols turned into pauses ("；") or dropped, labels and leading abbreviations removed.
QString cleanTranslationForSpeech(const QString& text);

// The translations to read out: the first of each canonical language, at most three languages,
// each cleaned and cut to 30 code points.
QList<WordTranslation> translationItemsForSpeech(const WordData& word);

// The voice that reads a translation language.
VocabularySpeaker translationSpeakerForLanguage(const QString& language);

}  // namespace corvanta
