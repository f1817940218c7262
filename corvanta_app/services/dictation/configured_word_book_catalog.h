#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <tuple>

#include "models/dictation_catalog.h"
#include "models/dictation_selection.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/utils/json.h"

namespace corvanta {

using DictationCorpusCatalogList = std::shared_ptr<const QList<DictationCorpusCatalog>>;

// The learner's configured word books (corpus_info, then article_corpus_info) as catalogue
// trees, for the screens that pick a section outside a dictation. The last result is kept for
// the process while the practice data's time stamp, its replacement, the account and the locale
// stay the same.
class ConfiguredWordBookCatalog {
public:
    struct ConfiguredCorpus {
        QString corpusName;
        QString label;
        bool isArticle = false;

        bool operator==(const ConfiguredCorpus&) const = default;
    };

    // The list object itself is the memo: callers must not expect a copy of their own.
    QCoro::Task<DictationCorpusCatalogList> loadCatalog();
    QCoro::Task<std::optional<DictationSelection>> loadSelection(QString corpusName,
                                                                 int chapterIndex, int testIndex);

    DictationCorpusLoader& loader() { return m_loader; }

    // Pure rules, public for their tests.
    static QList<ConfiguredCorpus> configuredCorpusInfo(const Json& data,
                                                        const QHash<QString, QString>& cachedLabels);
    static QList<DictationCorpusCatalog> applyCachedLabels(
        const QList<DictationCorpusCatalog>& catalogue, const QHash<QString, QString>& cachedLabels);

private:
    DictationCorpusLoader m_loader;
};

// Loads through a shared catalogue that the running call holds, so an owner gone meanwhile
// takes nothing with it.
QCoro::Task<DictationCorpusCatalogList> loadCatalogOf(
    std::shared_ptr<ConfiguredWordBookCatalog> catalog);
QCoro::Task<std::optional<DictationSelection>> loadSelectionOf(
    std::shared_ptr<ConfiguredWordBookCatalog> catalog, QString corpusName, int chapterIndex,
    int testIndex);

// Gives a page's catalogue and selection reads that are not set one configured catalogue to
// share.
template <typename Dependencies>
void readThroughConfiguredCatalog(Dependencies& deps) {
    if (deps.loadCatalog && deps.loadSelection) {
        return;
    }
    auto catalog = std::make_shared<ConfiguredWordBookCatalog>();
    if (!deps.loadCatalog) {
        deps.loadCatalog = [catalog] { return loadCatalogOf(catalog); };
    }
    if (!deps.loadSelection) {
        deps.loadSelection = [catalog](QString corpusName, int chapterIndex, int testIndex) {
            return loadSelectionOf(catalog, std::move(corpusName), chapterIndex, testIndex);
        };
    }
}

}  // namespace corvanta
