#pragma once

#include "services/dictation/dictation_text_tokenizer.h"
#include "services/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvanta {

// One entry of the show-words snapshot, keys in their stored order.
Json articleShowWordEntry(const QString& letter, const QString& tokenClass,
                          const QString& inputLetter, bool correct);

// "correct" as readers take it: a bool, a number (non-zero) or a text "true" in any case.
// "yes" and a missing value read false.
bool readShowWordCorrect(const Json& entry);

// What restoring a stored entry gives one word token.
struct RestoredShowWord {
    int index = 0;
    QString input;
    bool correct = false;
    QString tokenClass;

    bool operator==(const RestoredShowWord&) const = default;
};

// The entries of `showWords` that apply to word tokens: an entry whose non-empty "letter"
// names another word is skipped; the entry's own "class" is not used.
QList<RestoredShowWord> restoreShowWords(const QList<LongSentenceToken>& tokens,
                                         const QList<Json>& showWords);

// A snapshot straight from a voice transcript: the sentence with its word split, the
// transcript without.
QList<Json> buildTokenizedShowWords(const QString& transcript, const QString& sentence,
                                    const QStringList& wordSplit);

}  // namespace corvanta
