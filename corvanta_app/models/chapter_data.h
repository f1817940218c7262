#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/corpus_localized_metadata.h"
#include "models/test_data.h"
#include "models/word_data.h"
#include "services/utils/json.h"

namespace corvanta {

struct ChapterDataChanges {
    std::optional<Json> chapterCorrectRate = std::nullopt;
    std::optional<QList<TestData>> chapterData = std::nullopt;
    std::optional<CorpusLocalizedMetadata> localizedMetadata = std::nullopt;
};

// One chapter of a word book: a list of sections.
struct ChapterData {
    QString chapterName;
    QList<TestData> chapterData;
    Json chapterCorrectRate = 0;  // kept exactly as stored
    qint64 chapterWordsNumber = 0;
    CorpusLocalizedMetadata localizedMetadata;
    SourceJson sourceJson = nullptr;

    // Throws only where WordData::fromJson does.
    static ChapterData fromJson(const Json& object);
    Json toJson() const;
    ChapterData copyWith(const ChapterDataChanges& changes) const;

    qint64 totalWordsCount() const;
    double calculatedCorrectRate() const;
    double displayCorrectRate() const;
};

}  // namespace corvanta
