/*
 * Adds books to the learner's plan, deletes them and clears their practice records. The public
 * calls queue a mutation body and wait for it; results travel back through a shared value that the
 * body sets as its last step. Each body changes the lists in memory, saves them, and falls back on
 * a snapshot taken beforehand when the save fails. Deleting and clearing also compare the account
 * binding, so data read under one account is not written under another. The controller may go away
 * at a wait, so a guarded pointer is checked before members are used again.
 */
#include "pages/learning_plan/session/learning_plan_controller.h"

#include <vector>

#include "l10n/uii18n.h"
#include "models/test_data.h"
#include "pages/learning_plan/session/learning_plan_statistics_refresh.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/app_exception.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

// A function-local static, built on first use and empty until setLearningPlanStatisticsRefresh
// fills it.
LearningPlanStatisticsRefresh& statisticsRefresh() {
    static LearningPlanStatisticsRefresh refresh;
    return refresh;
}

// A cleared section: no answer state on it or its words, and none of the marks a clear drops.
Json clearedSection(const Json& section) {
    Json next = section;
    const Json written = TestData::fromJson(section).clearPracticeState().toJson();
    // The cleared fields are laid over the raw section, so keys that TestData does not write are
    // kept. Keys that the cleared form leaves out would also survive this way, which is why the
    // practice marks are erased separately afterwards.
    for (auto it = written.begin(); it != written.end(); ++it) {
        next[it.key()] = *it;
    }
    learningPlanFeatureDropPracticeMarks(next);
    return next;
}

}  // namespace

// Edits the section in place and leaves a value that is not an object untouched. Missing keys do
// no harm, since erasing an absent key does nothing.
void learningPlanFeatureDropPracticeMarks(Json& section) {
    if (!section.is_object()) {
        return;
    }
    for (const char* key : {"review_cycle_month", "review_cycle_start_second",
                            "learning_plan_completion_override", "practiced_index"}) {
        section.erase(key);
    }
    // The words' answer flags survive the written list through their source maps.
    if (section.contains("words_data") && section["words_data"].is_array()) {
        for (Json& word : section["words_data"]) {
            if (word.is_object()) {
                word.erase("is_practiced");
                word.erase("is_correct");
            }
        }
    }
}

// The indexed book wins field by field, and the fallback fills only what the index leaves empty or
// unspecific. Without a fallback the indexed book is returned unchanged.
PlanBook learningPlanFeatureMergeIndexedBookMetadata(const PlanBook& indexed,
                                                     const std::optional<PlanBook>& fallback) {
    if (!fallback) {
        return indexed;
    }
    PlanBook merged = indexed;
    const QString indexedKind = jsToLowerCase(jsTrim(indexed.kind));
    const QString fallbackKind = jsToLowerCase(jsTrim(fallback->kind));
    // An indexed kind of "vocabulary" gives way to a fallback of "article" or "book". Other pairs
    // keep the indexed kind; the comparison ignores case and outer spaces.
    if (indexedKind == QLatin1String("vocabulary") &&
        (fallbackKind == QLatin1String("article") || fallbackKind == QLatin1String("book"))) {
        merged.kind = fallback->kind;
    }
    // A title equal to the id means the index brought no real title, so a non-empty fallback title
    // is preferred.
    merged.label = indexed.title() == indexed.id && !fallback->title().isEmpty() ? fallback->title()
                                                                                 : indexed.title();
    // Counts below 1 are taken as unknown: an indexed 0 with a fallback of 1200 gives 1200, while
    // an indexed 900 stays 900.
    merged.wordCount = indexed.wordCount >= 1 ? indexed.wordCount : fallback->wordCount;
    merged.charCount = indexed.charCount >= 1 ? indexed.charCount : fallback->charCount;
    merged.language =
        jsToLowerCase(jsTrim(jsIsBlank(indexed.language) ? fallback->language : indexed.language));
    merged.tags = indexed.tags.isEmpty() ? fallback->tags : indexed.tags;
    merged.abstract = indexed.abstract.isEmpty() ? fallback->abstract : indexed.abstract;
    return merged;
}

namespace {

// A stack rather than a single value, so an inner scope hides the outer callback and uncovers it
// again when it ends.
QList<LearningPlanBookAdditionProgress>& additionProgressStack() {
    static QList<LearningPlanBookAdditionProgress> stack;
    return stack;
}

}  // namespace

LearningPlanBookAdditionProgressScope::LearningPlanBookAdditionProgressScope(
    LearningPlanBookAdditionProgress progress) {
    additionProgressStack().append(std::move(progress));
}

// Removes the last entry without checking whose it is, so scopes must end in the reverse order of
// their creation.
LearningPlanBookAdditionProgressScope::~LearningPlanBookAdditionProgressScope() {
    additionProgressStack().removeLast();
}

// Returns an empty callback when no scope is active; callers test it before use.
LearningPlanBookAdditionProgress LearningPlanBookAdditionProgressScope::current() {
    return additionProgressStack().isEmpty() ? nullptr : additionProgressStack().last();
}

void setLearningPlanStatisticsRefresh(LearningPlanStatisticsRefresh refresh) {
    statisticsRefresh() = std::move(refresh);
}

QCoro::Task<> refreshLearningStatisticsForCorpora(QStringList corpusIds) {
    // Copied before the wait, so installing another refresh meanwhile does not destroy the
    // callable that is running.
    LearningPlanStatisticsRefresh refresh = statisticsRefresh();
    if (refresh) {
        co_await refresh(std::move(corpusIds));
    }
}

// Drops what is kept for the book besides its plan, its personal entry and its place in the order,
// which the caller removes. With the request entry gone, an index fetch still running fails its
// serial check and does not cache its rows for the removed book.
void LearningPlanController::forgetRemovedBook(const QString& id) {
    const std::string key = id.toStdString();
    planBooks().removeIf([&](const PlanBook& b) { return b.id == id; });
    m_state.books.removeIf([&](const PlanBook& b) { return b.id == id; });
    m_state.onlineCorpusData.erase(key);
    m_bookIndexRows.remove(id);
    m_bookIndexRequests.remove(id);
    if (m_state.corpusData->contains(key)) {
        m_state.corpusData.edit().erase(key);
    }
    m_state.progressByBook.erase(id);
    m_state.sectionPracticesByBook.remove(id);
    m_state.accuracyByBook.remove(id);
}

// Puts the edit values back to their defaults with today as the start date, so nothing from the
// previous plan carries over.
void LearningPlanController::resetEditValuesForNewPlan() {
    m_planSettingsEditPending = false;
    m_edit = LearningPlanEditValues();
    m_edit.startDate = clockToday().startOfDay();
}

// Adding.

QCoro::Task<> LearningPlanController::addBooksToPersonalData(QList<PlanBook> books) {
    // Looked up now: the caller installs it only while it waits for this call.
    LearningPlanBookAdditionProgress progress = LearningPlanBookAdditionProgressScope::current();
    // The body may run after this point in the queue, so it holds its own copies of the books and
    // the callback.
    MutationBody body = [books, progress](LearningPlanController& c) {
        return c.addBooksNow(books, progress);
    };
    co_await enqueueMutation(std::move(body));
}

QCoro::Task<> LearningPlanController::addBooksNow(QList<PlanBook> books,
                                                  LearningPlanBookAdditionProgress progress) {
    QPointer self(this);
    auto report = [&progress](double fraction, const char* key) {
        if (progress) {
            progress(std::clamp(fraction, 0.0, 1.0), UiI18n::tr(QString::fromLatin1(key)));
        }
    };
    QList<PlanBook> kept;
    QSet<QString> ids;
    // Ids are trimmed before the checks, so " a" and "a" count as one book and the first of them
    // is kept.
    for (PlanBook book : books) {
        book.id = jsTrim(book.id);
        // A reserved id would overwrite a field of the practice data with a chapter list.
        if (learningPlanFeatureIsReservedCorpusId(book.id) || ids.contains(book.id)) {
            continue;
        }
        ids.insert(book.id);
        kept.append(book);
    }
    if (kept.isEmpty()) {
        co_return;
    }
    report(0, "common.fetch.book.index");
    // The deletion marks must go before the prefetches start: prefetchBookIndex gives up at once
    // on an id that is still marked as deleted.
    for (const PlanBook& book : std::as_const(kept)) {
        m_state.deletedCorpusIds.remove(book.id);
    }
    const int count = static_cast<int>(kept.size());
    auto ended = std::make_shared<int>(0);
    std::vector<QCoro::Task<>> prefetches;
    for (const PlanBook& book : std::as_const(kept)) {
        struct Prefetch {
            // A static function with parameters by value, because a coroutine copies its
            // parameters into its frame, whereas the captures of a lambda would die with the
            // lambda at the end of the loop pass.
            static QCoro::Task<> run(QPointer<LearningPlanController> self, PlanBook book,
                                     std::shared_ptr<int> ended, int count,
                                     LearningPlanBookAdditionProgress progress) {
                try {
                    if (self) {
                        co_await self->prefetchBookIndex(book);
                    }
                } catch (...) {
                    // A book whose index cannot be fetched is still added.
                }
                // Failed fetches count too, so the progress reaches the end of this phase. The
                // fraction runs from 0.1 to 0.75: with 4 books, the second to finish reports 0.1 +
                // 0.65 * 2 / 4 = 0.425.
                ++*ended;
                if (progress) {
                    progress(std::clamp(0.1 + 0.65 * *ended / count, 0.0, 1.0),
                             UiI18n::tr(QStringLiteral("common.fetch.book.index")));
                }
            }
        };
        prefetches.push_back(Prefetch::run(self, book, ended, count, progress));
    }
    // QCoro tasks start when they are called, so the fetches already overlap; this loop only waits
    // until the last has ended.
    for (QCoro::Task<>& prefetch : prefetches) {
        co_await std::move(prefetch);
    }
    if (!self) {
        co_return;
    }
    // Taken after the prefetches and before the lists change, so a failed save undoes the
    // additions below but not the index data already applied.
    PlanListSnapshot snapshot = snapshotPlanLists();
    for (int k = 0; k < count; ++k) {
        const PlanBook& added = kept[k];
        PlanBook entry = added;
        QList<PlanBook>& shared = planBooks();
        const auto known = std::find_if(shared.begin(), shared.end(),
                                        [&](const PlanBook& b) { return b.id == added.id; });
        // A known entry may have just been filled by the prefetch. It is passed as the indexed
        // side, so its metadata wins and the caller's book only fills gaps.
        if (known != shared.end()) {
            entry = learningPlanFeatureMergeIndexedBookMetadata(*known, added);
            *known = entry;
        } else {
            shared.append(entry);
        }
        m_state.books = shared;
        const auto personal =
            std::find_if(m_state.personalBooks.begin(), m_state.personalBooks.end(),
                         [&](const PlanBook& b) { return b.id == added.id; });
        if (personal != m_state.personalBooks.end()) {
            *personal = entry;
        } else {
            m_state.personalBooks.append(entry);
        }
        // Special ids get no place in the book order, and a book added again keeps the place it
        // had.
        if (!learningPlanFeatureIsSpecialCorpusId(entry.id) &&
            !m_state.bookOrder.contains(entry.id)) {
            m_state.bookOrder.append(entry.id);
        }
        // This phase covers 0.75 to 0.9: with 2 books the steps are 0.825 and 0.9.
        report(0.75 + 0.15 * (k + 1) / count, "common.processing");
    }
    beginMutation();
    report(0.92, "common.preservation");
    co_await savePlanListsOrRestore(std::move(snapshot), true, QStringList());
    if (!self) {
        co_return;
    }
    report(1, "common.completed");
    notifyListeners();
}

// Deletion.

QCoro::Task<bool> LearningPlanController::deletePersonalBookAndPracticeData(QString id,
                                                                            bool returnToHub) {
    // Stays false when the id is blank or unknown, the account changed during the reads, or the
    // controller went away before the last step.
    auto result = std::make_shared<bool>(false);
    MutationBody body = [id, returnToHub, result](LearningPlanController& c) {
        return c.deleteBookNow(id, returnToHub, result);
    };
    co_await enqueueMutation(std::move(body));
    co_return bool(*result);
}

QCoro::Task<> LearningPlanController::deleteBookNow(QString rawId, bool returnToHub,
                                                    std::shared_ptr<bool> result) {
    QPointer self(this);
    const QString id = jsTrim(rawId);
    if (id.isEmpty()) {
        co_return;
    }
    // The binding is noted before the first wait and compared after each read step, so the
    // deletion stops if the account changes in between.
    const int binding = PracticeDataAccountScope::revision();
    // Pending saves are waited for first, so the read below does not miss a change that was still
    // on its way to storage.
    co_await m_saves.whenIdle();
    if (!self || PracticeDataAccountScope::revision() != binding) {
        co_return;
    }
    const SharedJson data = co_await learningPlanFeatureReadCorpusData();
    if (!self || PracticeDataAccountScope::revision() != binding) {
        co_return;
    }
    const QList<SavedPlan> storedPlans = learningPlanFeaturePlansFromCorpusData(data);
    const QStringList storedIds = learningPlanFeatureReadPersonalBookIdList(data);
    auto hasId = [&](const auto& list, auto idOf) {
        return std::any_of(list.begin(), list.end(), [&](const auto& x) { return idOf(x) == id; });
    };
    const auto planId = [](const SavedPlan& p) { return p.bookId(); };
    const auto bookId = [](const PlanBook& b) { return b.id; };
    const bool inMemory = hasId(m_state.plans, planId) || hasId(m_state.personalBooks, bookId);
    const bool inStorage = hasId(storedPlans, planId) || storedIds.contains(id);
    // The book may exist in memory only or in storage only; either is enough to go on.
    if (!inMemory && !inStorage) {
        co_return;
    }
    // The stored order and plans are merged into memory before the rewrite. Plans known only to
    // storage would otherwise be lost when the shortened list is saved.
    learningPlanFeatureRestoreBookOrder(m_state, data);
    learningPlanFeatureEnsureCurrentBookOrder(m_state);
    const QList<SavedPlan> merged =
        learningPlanFeatureMergePlans(m_state, data, [](const QString&) { return true; });
    const bool wasCurrent = m_state.currentBook.id == id;
    PlanListSnapshot snapshot = snapshotPlanLists();
    // Kept beside the snapshot because the failure path below puts the current book back by
    // itself.
    const PlanBook currentBefore = m_state.currentBook;
    beginMutation(id);
    m_mutationBinding = binding;
    m_state.plans.clear();
    for (const SavedPlan& plan : merged) {
        if (plan.bookId() != id) {
            m_state.plans.append(plan);
        }
    }
    m_state.personalBooks.removeIf([&](const PlanBook& b) { return b.id == id; });
    m_state.bookOrder.removeAll(id);
    forgetRemovedBook(id);
    // Sorted before a successor is picked, so the first match below is the first in the learner's
    // order.
    learningPlanFeatureSortListsByBookOrder(m_state);
    if (wasCurrent) {
        bool applied = false;
        // When the current book is the one deleted, the first plan whose book can be found takes
        // over. If there is none, the first personal book does, and with no books left the loading
        // placeholder.
        for (const SavedPlan& plan : std::as_const(m_state.plans)) {
            if (learningPlanFeatureBookById(plan.bookId())) {
                learningPlanFeatureApplyPlanValues(plan, false);
                applied = true;
                break;
            }
        }
        if (!applied) {
            m_edit.completedSections = 0;
            m_state.currentBook = m_state.personalBooks.isEmpty() ? learningPlanLoadingBook()
                                                                  : m_state.personalBooks.first();
        }
    }
    QStringList removed{id};
    try {
        co_await savePlanListsOrRestore(std::move(snapshot), true, std::move(removed));
    } catch (...) {
        // Not deleted: later saves must keep the book.
        if (self) {
            m_state.deletedCorpusIds.remove(id);
            m_state.currentBook = currentBefore;
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    try {
        co_await LearningPlanProgressStorage::deleteCorpus(id);
    } catch (...) {
        // The book is gone; a progress entry left behind is never read for it again.
    }
    if (!self) {
        co_return;
    }
    if (returnToHub) {
        m_stage = PlanStage::hub;
    }
    notifyListeners();
    *result = true;
}

// Clearing.

QCoro::Task<int> LearningPlanController::clearCurrentBookPracticeRecords() {
    // Receives the number of cleared sections. It stays 0 unless the body runs to its end.
    auto result = std::make_shared<int>(0);
    MutationBody body = [result](LearningPlanController& c) { return c.clearBookNow(result); };
    co_await enqueueMutation(std::move(body));
    co_return int(*result);
}

QCoro::Task<> LearningPlanController::clearBookNow(std::shared_ptr<int> result) {
    QPointer self(this);
    const QString id = jsTrim(m_state.currentBook.id);
    if (id.isEmpty()) {
        co_return;
    }
    const std::string key = id.toStdString();
    beginMutation();
    const int binding = m_mutationBinding;
    co_await m_saves.whenIdle();
    // This read only proves that practice data exists. The clear itself works on the data handed
    // to the job below.
    const std::shared_ptr<const Json> first = co_await PracticeDataStorage::readCorpusData();
    if (!self) {
        co_return;
    }
    if (!first) {
        throw AppException(UiI18n::tr(QStringLiteral("local.practice.data.doesExist")));
    }
    QStringList statisticsCorpora{id};
    // Runs while the practice records are still stored. An exception from it ends the clear before
    // anything is changed.
    co_await refreshLearningStatisticsForCorpora(std::move(statisticsCorpora));
    if (!self) {
        co_return;
    }
    // The clear is laid over the data as the store's write queue reads it, so a save that landed
    // since the reads above (the statistics refresh's among them) is written back with it.
    struct Clear {
        QPointer<LearningPlanController> self;
        QString id;
        std::string key;
        int binding;
        bool accountChanged = false;
        int cleared = 0;
        Json saved;
    } clear{self, id, key, binding};
    // The job changes the plan in memory before the write is known to have succeeded, so both the
    // lists and the edit values are kept for undoing.
    const PlanListSnapshot snapshot = snapshotPlanLists();
    const LearningPlanEditValues editBefore = m_edit;
    PracticeDataSaveOptions options;
    options.touchTimestamp = true;
    // The sync notice is held back here and given by notifyLocalMutation below, once the separate
    // progress and calendar data have been dealt with as well.
    options.notifyCloudSync = false;
    // Only a pointer is captured: the job runs while this frame waits for it.
    QCoro::Task<bool> saving = PracticeDataStorage().updateCorpusData(
        [context = &clear](Json data) -> std::optional<Json> {
            LearningPlanController* plan = context->self.data();
            if (!plan) {
                return std::nullopt;
            }
            // Written under another account's binding, the map would replace that account's data.
            if (PracticeDataAccountScope::revision() != context->binding) {
                context->accountChanged = true;
                return std::nullopt;
            }
            // Reset on entry, so a repeated run of the job would not add its sections to an
            // earlier count.
            context->cleared = 0;
            const QString& id = context->id;
            const std::string& key = context->key;
            if (!data.is_object()) {
                data = Json::object();
            }
            // The contains check matters because operator[] on a missing key would insert a null
            // entry into the data.
            const std::optional<Json> chapters =
                learningPlanFeatureRawList(data.contains(key) ? &data[key] : nullptr);
            if (!chapters) {
                throw AppException(UiI18n::tr(QStringLiteral("common.i.t.findWordUpdated")));
            }
            Json nextChapters = *chapters;
            for (Json& chapter : nextChapters) {
                if (!chapter.is_object()) {
                    continue;
                }
                const Json* listValue = nullptr;
                // The first of these names that is present supplies the sections. The result is
                // written back under "chapter_data" whichever name it came from.
                for (const char* name : {"chapter_data", "chapterData", "chapters"}) {
                    if (chapter.contains(name)) {
                        listValue = &chapter[name];
                        break;
                    }
                }
                std::optional<Json> sections = learningPlanFeatureRawList(listValue);
                if (!sections) {
                    continue;
                }
                // A chapter without any object among its sections is left exactly as it was
                // stored.
                bool replaced = false;
                for (Json& section : *sections) {
                    if (section.is_object()) {
                        section = clearedSection(section);
                        replaced = true;
                        // Counts sections, not chapters or words: chapters with 3 and 2 object
                        // sections give 5.
                        ++context->cleared;
                    }
                }
                if (replaced) {
                    chapter["chapter_data"] = std::move(*sections);
                }
            }
            LearningPlanPracticeData::clearCorpusPracticeData(data, id);
            data[key] = std::move(nextChapters);

            learningPlanFeatureEnsureCurrentBookOrder(plan->m_state);
            // The filter turns down the cleared book's id, unlike the one used for deletion, which
            // accepts all ids.
            plan->m_state.plans = learningPlanFeatureMergePlans(
                plan->m_state, data, [&](const QString& bookId) { return bookId != id; });
            // The book itself must stay in the learner's list after its plan is reset, so it is
            // added when missing, from the catalog if known there, else from the current book.
            if (!learningPlanFeatureIsSpecialCorpusId(id) &&
                std::none_of(plan->m_state.personalBooks.begin(), plan->m_state.personalBooks.end(),
                             [&](const PlanBook& b) { return b.id == id; })) {
                const std::optional<PlanBook> book = plan->learningPlanFeatureBookById(id);
                plan->m_state.personalBooks.append(book ? *book : plan->m_state.currentBook);
            }
            const QStringList personalIds = learningPlanFeatureCollectPersonalBookIds(
                plan->m_state, data, [](const QString&) { return true; });
            learningPlanFeatureSortListsByBookOrder(plan->m_state);
            plan->resetEditValuesForNewPlan();
            plan->m_state.progressByBook.erase(id);
            // Both summaries are computed from the data after the clear, so memory agrees with
            // what is about to be written.
            plan->m_state.sectionPracticesByBook.insert(
                id, LearningPlanPracticeData::sectionPractices(data, id));
            plan->m_state.accuracyByBook.insert(
                id, LearningPlanPracticeData::dictationAccuracy(data, id));
            // The state is written into the data last, after the merge, the sorting and the
            // personal list have settled.
            learningPlanFeatureWriteLearningPlans(plan->m_state, data);
            learningPlanFeatureWritePersonalBookIds(data, personalIds);
            learningPlanFeatureWriteVueCorpusConfiguration(plan->m_state, data, {});

            // A copy stays behind for the case that storage cannot be read back after the save.
            context->saved = data;
            return data;
        },
        options);
    const bool saved = co_await std::move(saving);
    if (!self) {
        co_return;
    }
    // Separates a changed account from an ordinary failed save, so each gets its own message.
    // Memory is restored in both cases, since the job may already have changed it.
    if (clear.accountChanged || (!saved && PracticeDataAccountScope::revision() != binding)) {
        m_edit = editBefore;
        restorePlanLists(snapshot, false);
        throw std::runtime_error("the account changed before the cleared book was saved");
    }
    if (!saved) {
        // Nothing was cleared on disk: memory keeps the plan it had.
        m_edit = editBefore;
        restorePlanLists(snapshot, false);
        throw std::runtime_error("the cleared book could not be saved");
    }
    const int cleared = clear.cleared;
    Json data = std::move(clear.saved);
    // Held rather than thrown at once: the cleared sections are already saved, so the state has to
    // be reloaded and the listeners told before the failure reaches the caller.
    std::exception_ptr cleanupFailure;
    try {
        co_await LearningPlanProgressStorage::deleteCorpus(id);
        co_await LearningPlanPracticeData::clearCorpusCalendarData(id);
    } catch (...) {
        cleanupFailure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // A failed cleanup above still leaves the saved data announced and reloaded.
    PracticeDataStorage::notifyLocalMutation();
    const std::shared_ptr<const Json> reread = co_await PracticeDataStorage::readCorpusData();
    if (!self) {
        co_return;
    }
    // Storage is preferred, as it may hold later changes; the job's own copy serves when the read
    // returns nothing.
    m_state.corpusData = reread ? SharedJson(reread) : SharedJson(std::move(data));
    // Cached corpora could still carry the old answer marks, so the next load has to start afresh.
    DictationCorpusLoader::clearCache();
    ++m_planDataRevision;
    m_stage = PlanStage::target;
    notifyListeners();
    // Throwing here leaves the result unset, so the caller sees the cleanup failure and not a
    // count, although the sections are cleared.
    if (cleanupFailure) {
        std::rethrow_exception(cleanupFailure);
    }
    *result = cleared;
}

}  // namespace corvanta
