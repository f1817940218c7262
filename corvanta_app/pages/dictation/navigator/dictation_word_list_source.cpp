/*
 * Adapts DictationCorpusLoader to the navigator's source interface: each
 * makeCorpusLoaderWordListSource() call gives a source with its own loader, and both load calls
 * hand back that loader's tasks unchanged.
 */
#include "dictation_word_list_source.h"

namespace corvanta {
namespace {

class CorpusLoaderSource final : public DictationWordListSource {
public:
    QCoro::Task<DictationCorpusGroups> loadGroups(bool includeWords) override {
        return m_loader.loadGroups(includeWords);
    }
    QCoro::Task<std::optional<DictationSelection>> loadSelection(
        QString corpusName, std::optional<int> chapterIndex, std::optional<int> testIndex,
        bool checkOnlineSection) override {
        return m_loader.loadSelection(std::move(corpusName), chapterIndex, testIndex,
                                      checkOnlineSection);
    }
    // A static call, so it reaches beyond this source's own loader, unlike dispose().
    void clearCache() override { DictationCorpusLoader::clearCache(); }
    void dispose() override { m_loader.dispose(); }

private:
    DictationCorpusLoader m_loader;
};

}  // namespace

std::unique_ptr<DictationWordListSource> makeCorpusLoaderWordListSource() {
    return std::make_unique<CorpusLoaderSource>();
}

}  // namespace corvanta
