#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "services/dictation/dictation_corpus_loader.h"

namespace corvanta {

// The navigator's way to the stored books: the corpus loader's calls it uses.
class DictationWordListSource {
public:
    virtual ~DictationWordListSource() = default;
    virtual QCoro::Task<DictationCorpusGroups> loadGroups(bool includeWords) = 0;
    virtual QCoro::Task<std::optional<DictationSelection>> loadSelection(
        QString corpusName, std::optional<int> chapterIndex, std::optional<int> testIndex,
        bool checkOnlineSection) = 0;
    // Drops the process-wide group cache.
    virtual void clearCache() = 0;
    virtual void dispose() = 0;
};

// Over an own DictationCorpusLoader.
std::unique_ptr<DictationWordListSource> makeCorpusLoaderWordListSource();

}  // namespace corvanta
