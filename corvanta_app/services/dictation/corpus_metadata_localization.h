#pragma once

#include <QString>

#include <optional>

#include "models/corpus_localized_metadata.h"
#include "services/utils/json.h"

namespace corvanta {

// The locale the corpus rows are localised for: the interface locale's tag with its country,
// "en" while none is chosen.
QString corpusDisplayLocale();

// A copy of a book, chapter or section row with its label, section name, chapter name, tags and
// abstract localised, followed by its metadata's keys. The row is not changed.
Json localizedCorpusRow(const Json& row, const QString& defaultChapter = QString(),
                        const std::optional<QString>& locale = std::nullopt);
// A copy of a book's chapter list, each chapter carrying the union of its sections' metadata.
// An empty list for anything but a list.
Json localizedCorpusChapterTree(const Json& chapters);

}  // namespace corvanta
