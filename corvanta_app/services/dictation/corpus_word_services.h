#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "models/word_data.h"
#include "services/utils/json.h"

namespace corvanta {

// What the loader needs from the tokenizer, the word-image links and the row localiser, in one
// place, so that a test can replace one of them. By default the real services.
struct CorpusWordServices {
    std::function<bool(const QString& text)> containsCjkLikeText;
    // The words with their image references resolved.
    std::function<QList<WordData>(const QList<WordData>& words)> attachToWords;
    // An index row with its display texts (chapter, section and book names) chosen for the
    // interface locale; `defaultChapter` names a row without a chapter.
    std::function<Json(const Json& row, const QString& defaultChapter)> localizedCorpusRow;

    static const CorpusWordServices& current();
    // Unset members keep the current ones.
    static void install(CorpusWordServices services);
};

}  // namespace corvanta
