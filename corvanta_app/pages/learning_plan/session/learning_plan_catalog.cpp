#include "pages/learning_plan/session/learning_plan_controller.h"

#include "l10n/uii18n.h"
#include "pages/learning_plan/learning_plan_catalog_adapter.h"
#include "services/backend/backend_api.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/utils/app_exception.h"

namespace corvanta {

BackendApi& LearningPlanController::learningPlanFeatureBackendApi() {
    if (!m_backendApi) {
        m_backendApi = std::make_shared<BackendApi>();
    }
    return *m_backendApi;
}

QCoro::Task<> LearningPlanController::loadOnlineCatalog() {
    if (m_catalogLoading || m_catalogLoaded) {
        co_return;
    }
    m_availableBooks.removeIf(
        [](const PlanBook& book) { return learningPlanFeatureIsArticleLikeBook(book); });
    // The list already shown counts as loaded while it refreshes.
    if (!m_availableBooks.isEmpty()) {
        m_catalogLoaded = true;
    }
    m_catalogLoading = true;
    m_errorMessage.reset();
    notifyListeners();
    co_await loadOnlineCatalogNow();
}

QCoro::Task<> LearningPlanController::loadOnlineCatalogNow() {
    QPointer self(this);
    bool failed = false;
    try {
        if (!m_guest) {
            CorpusBookIndexMetadataCache::ensureLocaleListener();
            const CorpusBookIndexSummaries cached =
                co_await CorpusBookIndexMetadataCache().readAll();
            if (!self) {
                co_return;
            }
            Json rows = Json::array();
            for (const auto& entry : cached.entries()) {
                rows.push_back(entry.second.toSummaryJson());
            }
            const QList<PlanBook> books = LearningPlanCatalogAdapter::buildBooks(rows);
            if (!books.isEmpty()) {
                m_availableBooks = books;
            }
        }
        const Json online = co_await CorpusBookIndexCatalogLoader::load();
        if (!self) {
            co_return;
        }
        const QList<PlanBook> books = LearningPlanCatalogAdapter::buildBooks(online);
        if (books.isEmpty()) {
            throw AppException(QStringLiteral("the online book list gave no book"));
        }
        m_availableBooks = books;
        CorpusBookIndexSummaries summaries = CorpusBookIndexSummaries::fromRows(online);
        if (!summaries.isEmpty()) {
            co_await CorpusBookIndexMetadataCache().replaceAll(std::move(summaries));
            if (!self) {
                co_return;
            }
        }
        m_catalogLoaded = true;
    } catch (...) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    if (failed) {
        m_errorMessage = UiI18n::tr(QStringLiteral("client.list.load.failed"));
        m_catalogLoaded = false;
    }
    m_catalogLoading = false;
    notifyListeners();
}

QCoro::Task<> LearningPlanController::reloadCatalog() {
    if (m_catalogLoading) {
        co_return;
    }
    m_catalogLoaded = false;
    co_await loadOnlineCatalog();
}

}  // namespace corvanta
