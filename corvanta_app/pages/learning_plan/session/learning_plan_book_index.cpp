/*
 * Fetches the index of an online book, keeps its rows in memory and turns them into the book's
 * catalog entry and its chapter lists. prefetchBookIndex takes cached rows or loads them, then
 * hands them to learningPlanFeatureApplyBookIndex, which updates the shared book list, the state
 * and the online corpus data. Loads of the same id share one running request, and a serial tells a
 * request whether its map entry is still its own. The controller can be destroyed while a request
 * runs, so code that touches members after a wait checks the guarded pointer first.
 */
#include "pages/learning_plan/session/learning_plan_controller.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "pages/learning_plan/learning_plan_catalog_adapter.h"
#include "pages/learning_plan/learning_plan_json.h"
#include "services/backend/backend_api.h"
#include "services/dictation/corpus_metadata_localization.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Held in its own frame: the controller may drop its API while the request runs.
QCoro::Task<Json> bookIndexFromBackend(std::shared_ptr<BackendApi> api, QString id, QString type,
                                       QString language) {
    // The call passes language before type, the reverse of this function's own parameters. All of
    // them are QString, so a swap would still compile.
    co_return co_await api->getOnlineCorpusBookIndex(id, language, type);
}

// A stored section of an online book. Its id and index follow the stored builder of the word
// books, so the section matches the online index later; no interface text goes into the data.
Json onlineSection(const Json& localized, std::size_t position) {
    Json section = localized;
    section["id"] =
        jsTrim(learningPlanFeatureText(corpusFirstValue(localized, {"corpus_id", "id"})))
            .toStdString();
    // A row without a usable index is numbered from its position, counted from 1: position 2 gives
    // index 3.
    section["index"] =
        jsonIntOrNull(jsonValueAt(localized, "index")).value_or(static_cast<qint64>(position) + 1);
    section["name"] =
        learningPlanFeatureText(jsonFirstPresent(localized, {"test_name", "name"})).toStdString();
    section["selected"] = false;
    section["practice"] = false;
    section["editing"] = false;
    section["record_time"] = "";
    // Anything but an array becomes an empty one, so readers of the section can iterate over its
    // words without a type check.
    const Json* words = jsonFind(localized, "words_data");
    section["words_data"] = words && words->is_array() ? *words : Json::array();
    return section;
}

}  // namespace

QCoro::Task<Json> LearningPlanController::loadOnlineBookIndex(QString id, QString type,
                                                              QString language, bool forceRefresh) {
    const QString key = jsTrim(id);
    if (m_guest || key.isEmpty()) {
        co_return Json::array();
    }
    // Only the cached rows are dropped. A request already running for this id is joined below
    // whatever its type and language, because requests are keyed by the id alone.
    if (forceRefresh) {
        m_bookIndexRows.remove(key);
    }
    if (const auto cached = m_bookIndexRows.constFind(key); cached != m_bookIndexRows.constEnd()) {
        Json rows = *cached;
        co_return rows;
    }
    if (!m_bookIndexRequests.contains(key)) {
        const quint64 serial = ++m_bookIndexSerial;
        // The entry goes in before the request starts, since the request looks for its own serial
        // there and may finish before start returns.
        m_bookIndexRequests.insert(key, BookIndexRequest{serial, {}});
        const SharedTask<Json> started =
            SharedTask<Json>::start(requestBookIndex(QPointer(this), key, type, language, serial));
        // A request that has already finished has removed its entry, and another may have replaced
        // it, so the task is stored only in an entry with this serial.
        if (const auto it = m_bookIndexRequests.find(key);
            it != m_bookIndexRequests.end() && it->serial == serial) {
            it->task = started;
        }
        co_return co_await started.result();
    }
    const SharedTask<Json> pending = m_bookIndexRequests.value(key).task;
    co_return co_await pending.result();
}

QCoro::Task<Json> LearningPlanController::requestBookIndex(QPointer<LearningPlanController> self,
                                                           QString key, QString type,
                                                           QString language, quint64 serial) {
    // True while the map entry belongs to this request. If request 4 runs while the book is
    // removed and loaded again as request 5, the key is present but 5 is not 4, so request 4
    // answers its own waiters and leaves the cache and the newer entry alone.
    auto stillKept = [&] {
        return self && self->m_bookIndexRequests.contains(key) &&
               self->m_bookIndexRequests.value(key).serial == serial;
    };
    Json rows;
    try {
        if (self && self->m_fetchBookIndex) {
            // Copied into this frame, so the callable outlives the controller or a replacement of
            // the member during the wait.
            BookIndexFetch fetch = self->m_fetchBookIndex;
            rows = co_await fetch(key, type, language);
        } else if (self) {
            self->learningPlanFeatureBackendApi();
            std::shared_ptr<BackendApi> api = self->m_backendApi;
            rows = co_await bookIndexFromBackend(api, key, type, language);
        } else {
            co_return Json::array();
        }
    } catch (...) {
        // Dropping the entry lets the next load start a new request instead of joining the failed
        // one. The rethrow passes the failure to those waiting now.
        if (stillKept()) {
            self->m_bookIndexRequests.remove(key);
        }
        throw;
    }
    if (!rows.is_array()) {
        rows = Json::array();
    }
    // A forced refresh that started later keeps its own answer.
    if (stillKept()) {
        self->m_bookIndexRows.insert(key, rows);
        self->m_bookIndexRequests.remove(key);
    }
    co_return rows;
}

QCoro::Task<bool> LearningPlanController::prefetchBookIndex(PlanBook book) {
    QPointer self(this);
    const QString id = jsTrim(book.id);
    if (m_state.deletedCorpusIds.contains(id)) {
        co_return false;
    }
    if (const auto cached = m_bookIndexRows.constFind(id); cached != m_bookIndexRows.constEnd()) {
        // A copy, because applying the rows writes to m_bookIndexRows and could invalidate a
        // reference into it.
        const Json rows = *cached;
        if (!rows.empty() && learningPlanFeatureApplyBookIndex(id, rows, false, book)) {
            co_return true;
        }
        // Cached rows that are empty or lack this book are discarded, otherwise the load below
        // would return them again without a request.
        m_bookIndexRows.remove(id);
    }
    if (jsTrim(m_state.currentBook.id) == id) {
        m_bookIndexLoading = true;
        m_bookIndexError.reset();
        notifyListeners();
    }
    bool applied = false;
    try {
        Json rows = co_await loadOnlineBookIndex(id, book.kind, book.language);
        if (!self) {
            co_return false;
        }
        // An empty answer may come from a type or language that does not fit, so the index is
        // asked for once more by id alone. The refresh must be forced: the first load has just
        // cached its empty array under the same id.
        if (rows.empty() && (!book.kind.isEmpty() || !book.language.isEmpty())) {
            rows = co_await loadOnlineBookIndex(id, QString(), QString(), true);
            if (!self) {
                co_return false;
            }
        }
        // The book may have been deleted during the wait, and applying the rows would bring it
        // back into the shared list.
        if (m_state.deletedCorpusIds.contains(id)) {
            co_return false;
        }
        applied = learningPlanFeatureApplyBookIndex(id, rows, true, book);
    } catch (...) {
        applied = false;
    }
    if (!self) {
        co_return false;
    }
    if (applied) {
        co_return true;
    }
    if (jsTrim(m_state.currentBook.id) == id) {
        const QString message = UiI18n::tr(QStringLiteral("common.dictionary.chapter.indexRetry"));
        m_bookIndexLoading = false;
        m_bookIndexError = message;
        m_errorMessage = message;
        notifyListeners();
    }
    co_return false;
}

bool LearningPlanController::learningPlanFeatureApplyBookIndex(
    const QString& id, const Json& rows, bool notify,
    const std::optional<PlanBook>& metadataFallback) {
    const QString key = jsTrim(id);
    if (m_state.deletedCorpusIds.contains(key)) {
        return false;
    }
    const QList<PlanBook> built = LearningPlanCatalogAdapter::buildBooks(rows);
    const auto indexed =
        std::find_if(built.begin(), built.end(), [&](const PlanBook& b) { return b.id == key; });
    // Rows that do not describe this id are refused before any state is changed.
    if (indexed == built.end()) {
        return false;
    }
    QList<PlanBook>& shared = planBooks();
    const auto known =
        std::find_if(shared.begin(), shared.end(), [&](const PlanBook& b) { return b.id == key; });
    // The caller's metadata comes first, then the entry already in the shared list. It is copied
    // here because that entry is overwritten below.
    std::optional<PlanBook> fallback = metadataFallback;
    if (!fallback && known != shared.end()) {
        fallback = *known;
    }
    const PlanBook merged = learningPlanFeatureMergeIndexedBookMetadata(*indexed, fallback);
    m_bookIndexRows.insert(key, rows);
    if (known != shared.end()) {
        *known = merged;
    } else {
        shared.append(merged);
    }
    // The state's list mirrors the shared one.
    m_state.books = shared;
    // Only an entry that is already there is replaced; applying an index does not make a book
    // personal.
    for (PlanBook& book : m_state.personalBooks) {
        if (book.id == key) {
            book = merged;
            break;
        }
    }
    learningPlanFeaturePrepareOnlineCorpusData(rows);
    if (m_state.currentBook.id == key) {
        m_state.currentBook = merged;
        m_bookIndexLoading = false;
        m_bookIndexError.reset();
        m_errorMessage.reset();
    }
    if (notify) {
        notifyListeners();
    }
    return true;
}

// Groups the rows by corpus name, then by chapter name, both in order of first appearance, and
// stores one chapter list per corpus name. Rows with a blank corpus name are skipped.
void LearningPlanController::learningPlanFeaturePrepareOnlineCorpusData(const Json& rows) {
    if (!rows.is_array()) {
        return;
    }
    struct Chapter {
        QString name;
        Json sections = Json::array();
        qint64 words = 0;
    };
    struct Group {
        QString corpusName;
        QList<Json> rows;
    };
    QList<Group> groups;
    for (const Json& row : rows) {
        const QString name = learningPlanFeatureText(learningPlanMember(&row, "corpus_name"));
        if (jsIsBlank(name)) {
            continue;
        }
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const Group& g) { return g.corpusName == name; });
        if (group == groups.end()) {
            groups.append(Group{name, {row}});
        } else {
            group->rows.append(row);
        }
    }
    const QString defaultChapter = UiI18n::tr(QStringLiteral("default.chapter"));
    for (const Group& group : std::as_const(groups)) {
        QList<Chapter> chapters;
        for (qsizetype position = 0; position < group.rows.size(); ++position) {
            const Json localized = localizedCorpusRow(group.rows[position], defaultChapter);
            QString chapterName =
                learningPlanFeatureText(learningPlanMember(&localized, "chapter_name"));
            if (chapterName.isEmpty()) {
                chapterName = defaultChapter;
            }
            // The position counts within the corpus, not the chapter, so fallback indexes run on
            // across chapters: the third row gets 3 even when it opens a new chapter.
            Json section = onlineSection(localized, static_cast<std::size_t>(position));
            auto chapter = std::find_if(chapters.begin(), chapters.end(),
                                        [&](const Chapter& c) { return c.name == chapterName; });
            if (chapter == chapters.end()) {
                chapters.append(Chapter{chapterName});
                // Appending may reallocate the list, so the iterator is taken again and pointed at
                // the new last element.
                chapter = chapters.end() - 1;
            }
            // The word count has to be read before the section is moved into the chapter.
            chapter->words +=
                LearningPlanCatalogAdapter::intValue(jsonFind(section, "words_number"));
            chapter->sections.push_back(std::move(section));
        }
        Json list = Json::array();
        for (const Chapter& chapter : std::as_const(chapters)) {
            Json map = Json::object();
            map["chapter_name"] = chapter.name.toStdString();
            map["chapter_data"] = chapter.sections;
            map["chapter_correct_rate"] = 0;
            map["chapter_words_number"] = chapter.words;
            list.push_back(std::move(map));
        }
        // Replaces the whole list of this name, so sections missing from the new index do not
        // linger.
        m_state.onlineCorpusData[group.corpusName.toStdString()] = std::move(list);
    }
}

}  // namespace corvanta
