#pragma once

#include "models/word_data.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace corvanta {

// The favourite dialog for wrong words of the signed-in learner; true only when it stored them.
QCoro::Task<bool> collectWrongWordsIntoPersonalVocabulary(QList<WordData> words);

}  // namespace corvanta
