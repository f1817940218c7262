#pragma once

#include <QString>

#include "services/utils/json.h"

namespace corvanta {

// What a stored value keeps: words lose the keys only the live dictation needs, alias keys are
// folded into canonical ones, language codes are canonical, and the letter snapshot and answer
// history keep only their durable keys. All of these copy and never change their input.

// The whole practice-data map; each top-level value is cleaned with its key as corpus name.
Json sanitizePracticeDataForPersistence(const Json& practiceData);

// A personal chapter (or any value holding one), cleaned as the "personal_corpus" corpus.
Json sanitizePersonalCorpusForPersistence(const Json& value);

// One word; corpusName decides the personal translation step and the corpus-only keys.
Json sanitizePracticeWordForPersistence(const Json& word, const QString& corpusName = {});

// A letter snapshot: a list of maps with only the durable keys, items left empty dropped.
// Anything that is not a list gives an empty list.
Json sanitizePracticeShowWords(const Json& value);

// Any value stored under `corpusName`: sections are found as elements of "chapter_data" lists
// at any depth.
Json sanitizePracticeCorpusValue(const Json& value, const QString& corpusName);

}  // namespace corvanta
