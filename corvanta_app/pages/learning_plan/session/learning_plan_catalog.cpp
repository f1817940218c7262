/*
 * Fills the learning plan's book lists from two sources: the cached metadata of the corpus book
 * index and the online catalog. The metadata pass walks the plan books, the personal books and, in
 * some cases, the available books, then the current book, and notifies only if a book really
 * changed. The catalog load shows cached rows first and then replaces them with the online list,
 * whose summaries are written back to the cache. The flags m_catalogLoading and m_catalogLoaded
 * decide which of these runs may start and which lists they may touch. The coroutines check after
 * waiting that the controller still exists.
 */
#include "pages/learning_plan/session/learning_plan_controller.h"

#include "l10n/uii18n.h"
#include "pages/learning_plan/learning_plan_catalog_adapter.h"
#include "services/backend/backend_api.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/utils/app_exception.h"
#include "services/utils/background_task.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

PlanBook learningPlanFeatureApplyCachedBookMetadataToBook(const PlanBook& book,
                                                          const CorpusBookIndexMetadata& metadata) {
    PlanBook next = book;
    const QString label = jsTrim(metadata.corpusLabel);
    // A blank label, or one equal to the corpus name once both are trimmed, says nothing new, so
    // the book's own title is kept. The untrimmed label is what gets stored.
    next.label = label.isEmpty() || label == jsTrim(metadata.corpusName) ? book.title()
                                                                         : metadata.corpusLabel;
    if (metadata.hasTags()) {
        next.tags = metadata.tags;
        next.category = metadata.tags.first();
    }
    if (!jsIsBlank(metadata.abstract)) {
        next.abstract = metadata.abstract;
    }
    // Only a book still of the kind "vocabulary" takes the type from the metadata; another kind
    // stays as it is.
    if (book.kind == QLatin1String("vocabulary") && !metadata.type.isEmpty()) {
        next.kind = metadata.type;
    }
    if (jsIsBlank(book.language)) {
        next.language = metadata.language;
    }
    // The three counts only fill gaps: a book with 12 sections keeps 12 whatever the metadata
    // says, one with 0 takes the metadata's number.
    if (book.sectionCount < 1) {
        next.sectionCount = static_cast<int>(metadata.sections);
    }
    if (book.wordCount < 1) {
        next.wordCount = static_cast<int>(metadata.words);
    }
    if (book.charCount < 1) {
        next.charCount = static_cast<int>(metadata.charNumber);
    }
    return next;
}

// The label is compared through title(), the id not at all. A field newly filled from metadata
// must be added here too, or its change is dropped by the caller.
bool learningPlanFeaturePlanBookMetadataDiffers(const PlanBook& a, const PlanBook& b) {
    return a.title() != b.title() || a.category != b.category || a.sectionCount != b.sectionCount ||
           a.wordCount != b.wordCount || a.kind != b.kind || a.language != b.language ||
           a.charCount != b.charCount || a.abstract != b.abstract || a.tags != b.tags;
}

QCoro::Task<> LearningPlanController::learningPlanFeatureApplyCachedBookMetadata(
    bool notify, bool refreshAvailableBooks) {
    if (m_guest) {
        co_return;
    }
    QPointer self(this);
    CorpusBookIndexMetadataCache::ensureLocaleListener();
    const CorpusBookIndexSummaries cache = co_await CorpusBookIndexMetadataCache().readAll();
    if (!self || m_disposed) {
        co_return;
    }
    bool changed = false;
    auto update = [&](PlanBook& book) {
        const CorpusBookIndexMetadata* metadata = cache.find(book.id);
        if (!metadata) {
            return;
        }
        const PlanBook next = learningPlanFeatureApplyCachedBookMetadataToBook(book, *metadata);
        if (learningPlanFeaturePlanBookMetadataDiffers(next, book)) {
            book = next;
            changed = true;
        }
    };
    // The lists may change while this yields: their lengths are read again on every step.
    enum class List { planBooks, personalBooks, availableBooks };
    auto listOf = [this](List list) -> QList<PlanBook>& {
        switch (list) {
            case List::planBooks:
                return planBooks();
            case List::personalBooks:
                return m_state.personalBooks;
            case List::availableBooks:
                break;
        }
        return m_availableBooks;
    };
    QList<List> lists{List::planBooks, List::personalBooks};
    // A running catalog load replaces the available books itself, so they are left alone then.
    // Once loaded, they are touched only on request.
    if (!m_catalogLoading && (refreshAvailableBooks || !m_catalogLoaded)) {
        lists.append(List::availableBooks);
    }
    for (const List list : std::as_const(lists)) {
        for (qsizetype i = 0; self && i < listOf(list).size(); ++i) {
            update(listOf(list)[i]);
            if (list == List::planBooks) {
                // Copied after every book, so both lists agree whenever the walk yields below.
                m_state.books = planBooks();
            }
            // Yields after the books at index 15, 31, 47 and so on.
            if (i % 16 == 15) {
                co_await yieldToUiIdle();
            }
        }
        if (!self) {
            co_return;
        }
    }
    // The current book is a copy of its own, which the walk over the lists does not reach.
    update(m_state.currentBook);
    co_await CorpusBookIndexMetadataCache().syncConfiguredCorpusMetadata(cache);
    if (self && changed && notify && !m_disposed) {
        notifyListeners();
    }
}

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
    // Set before the first wait, so that a second call meanwhile returns at the guard above.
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
        // An empty online list counts as a failure: the throw leads to the catch below, and the
        // books already shown stay.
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
    // The exception ends here; callers learn of it from m_errorMessage. With m_catalogLoaded
    // false, the next loadOnlineCatalog() tries again.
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
    // Without this, loadOnlineCatalog() would return at once for a catalog already loaded.
    m_catalogLoaded = false;
    co_await loadOnlineCatalog();
}

}  // namespace corvanta
