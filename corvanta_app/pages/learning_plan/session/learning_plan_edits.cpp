/*
 * Applies a learner's changes to study plans and to the stored data of one section, and writes
 * them to storage. The setters change only the values under edit, while plan creation, settings,
 * section order and section data each go through enqueueMutation, whose queued body does the work.
 * For plan changes that body builds a new SavedPlan and hands a step to underOverlay, which passes
 * on the account revision it captured. The step snapshots the lists, calls beginMutation, changes
 * m_state and saves, and a save that throws puts the snapshot back. Coroutines here check a
 * QPointer before they touch the controller again after a wait, since it can be destroyed
 * meanwhile.
 */
#include "pages/learning_plan/session/learning_plan_controller.h"

#include "l10n/uii18n.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/app_exception.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

namespace {

// Blank keys are dropped, and with once set a key that repeats after trimming is dropped too, so
// the first occurrence fixes the position. For example " a", "a", "" gives just "a" with once and
// "a", "a" without it.
QStringList trimmedKeys(const QStringList& keys, bool once) {
    QStringList result;
    for (const QString& key : keys) {
        const QString trimmed = jsTrim(key);
        if (!trimmed.isEmpty() && !(once && result.contains(trimmed))) {
            result.append(trimmed);
        }
    }
    return result;
}

}  // namespace

bool learningPlanFeatureSameDate(const QDateTime& a, const QDateTime& b) {
    return learningPlanFeatureSamePlanDate(a, b);
}

// Decides whether a save is needed at all. Start dates count as equal when they fall on the same
// local day, so a change of time within the day is no difference. Section order is compared
// position by position.
bool learningPlanFeatureSameSavedPlan(const SavedPlan& a, const SavedPlan& b) {
    if (a.bookId() != b.bookId() || a.dailySections() != b.dailySections() ||
        a.completedSections() != b.completedSections() ||
        !learningPlanFeatureSameDate(a.startDate(), b.startDate()) ||
        a.startSectionKey() != b.startSectionKey() || a.sectionOrder() != b.sectionOrder() ||
        a.filteredSectionKeys().size() != b.filteredSectionKeys().size()) {
        return false;
    }
    // Filtered keys are compared as a set: with equal sizes and no repeats, finding every key of
    // one list in the other means both hold the same keys, in whatever order.
    return std::all_of(a.filteredSectionKeys().begin(), a.filteredSectionKeys().end(),
                       [&](const QString& key) { return b.filteredSectionKeys().contains(key); });
}

void LearningPlanController::setProcessingController(AppProcessingController* processing) {
    m_processing = processing;
}

// Falls back to the shared instance while no controller has been set, so runProcessing needs no
// check of its own.
AppProcessingController* LearningPlanController::processingController() const {
    return m_processing ? m_processing.data() : AppProcessingController::instance();
}

QCoro::Task<> LearningPlanController::runProcessing(Action action) {
    AppProcessingOptions options;
    options.blocksInteraction = true;
    options.crossesRoutes = true;
    options.owner = this;
    // A plain lambda that returns the task of action and is not a coroutine itself, so no
    // suspended frame depends on this lambda's own captures.
    auto step = [action = std::move(action)](AppProcessingTaskPtr) -> QCoro::Task<> {
        return action();
    };
    QString message = UiI18n::tr(QStringLiteral("common.processing"));
    co_await processingController()->run(std::move(message), std::move(step), std::move(options));
}

// Takes everything but the book id from the values under edit, including a pending target and
// start date. A save that must leave those out, such as savePlanSectionOrderNow, has to build its
// plan from the stored one instead.
SavedPlan LearningPlanController::planFromEditValues(const QString& bookId) const {
    return SavedPlan(bookId, m_edit.dailySections, m_edit.completedSections, m_edit.startDate,
                     m_edit.sectionOrder, m_edit.startSectionKey, m_edit.filteredSectionKeys);
}

// The index holds only until m_state.plans changes, so callers use it before they wait for
// anything and look it up again afterwards. No value means the current book has no plan.
std::optional<int> LearningPlanController::currentPlanPosition() const {
    for (int i = 0; i < m_state.plans.size(); ++i) {
        if (m_state.plans[i].bookId() == m_state.currentBook.id) {
            return i;
        }
    }
    return std::nullopt;
}

LearningPlanController::PlanListSnapshot LearningPlanController::snapshotPlanLists() const {
    return {m_state.plans, m_state.personalBooks, m_state.bookOrder, planBooks()};
}

// The plan books are put back only on request, and then into both planBooks() and m_state.books,
// so that the two lists agree again.
void LearningPlanController::restorePlanLists(const PlanListSnapshot& snapshot,
                                              bool withPlanBooks) {
    m_state.plans = snapshot.plans;
    m_state.personalBooks = snapshot.personalBooks;
    m_state.bookOrder = snapshot.bookOrder;
    if (withPlanBooks) {
        planBooks() = snapshot.planBooks;
        m_state.books = snapshot.planBooks;
    }
    notifyListeners();
}

// Turns every result other than saved into an exception, which is what lets savePlanListsOrRestore
// roll back. A skipped save gets one more try, and a second skip counts as a failure.
QCoro::Task<> LearningPlanController::saveOrThrow(QStringList removedCorpusIds) {
    QPointer self(this);
    LearningPlanSaveResult result = co_await learningPlanFeatureSave(removedCorpusIds);
    // The controller can be destroyed while the save runs. The second save is a member call, so
    // the coroutine must end here, without an error.
    if (!self) {
        co_return;
    }
    if (result == LearningPlanSaveResult::skipped) {
        // Superseded by an edit: one more save behind it writes this state.
        result = co_await learningPlanFeatureSave(std::move(removedCorpusIds));
    }
    if (result != LearningPlanSaveResult::saved) {
        throw std::runtime_error("the plan was not saved");
    }
}

QCoro::Task<> LearningPlanController::savePlanListsOrRestore(PlanListSnapshot snapshot,
                                                             bool withPlanBooks,
                                                             QStringList removedCorpusIds) {
    QPointer self(this);
    try {
        co_await saveOrThrow(std::move(removedCorpusIds));
    } catch (...) {
        // Memory never keeps state the store refused, so no later save writes it.
        if (self) {
            self->restorePlanLists(snapshot, withPlanBooks);
        }
        // The restore does not swallow the failure: it goes on to whoever awaits this save.
        throw;
    }
}

// The order matters: flushDeferredProgressRefresh does nothing while an edit is pending or the
// stage is an editing one, so both must be reset before it is called. Otherwise a refresh held
// back during the edit would stay held back.
void LearningPlanController::finishPlanSettingsSave() {
    m_planSettingsEditPending = false;
    m_stage = PlanStage::active;
    flushDeferredProgressRefresh();
    notifyListeners();
}

// Values under edit.

void LearningPlanController::setDailySections(double value) {
    const double normalized = LearningPlanDailyTargets::normalize(value);
    // The comparison uses the normalized value, so input that normalizes to the target already in
    // use opens no edit and notifies nobody.
    if (normalized == m_edit.dailySections) {
        return;
    }
    learningPlanFeatureBeginPlanSettingsEdit();
    m_edit.dailySections = normalized;
    notifyListeners();
}

void LearningPlanController::setStartDate(const QDateTime& date) {
    // Two QDateTime values are equal when they name the same moment, even in different time specs.
    // 08:00 UTC equals 09:00 local time in a UTC+1 zone, so the spec is compared as well to notice
    // that change.
    if (date == m_edit.startDate && date.timeSpec() == m_edit.startDate.timeSpec()) {
        return;
    }
    learningPlanFeatureBeginPlanSettingsEdit();
    m_edit.startDate = date;
    notifyListeners();
}

// Plan creation and saves.

namespace {

// An empty task for the lambdas below, whose conditional expression needs a task in both branches
// even when the controller is gone.
QCoro::Task<> nothing() {
    co_return;
}

}  // namespace

// The body runs when its turn in the queue comes, and gets the controller only if it still exists
// then. It therefore sees the state left by the mutations before it, not the state at the time of
// the call.
QCoro::Task<> LearningPlanController::enqueueMutation(MutationBody body) {
    QPointer self(this);
    Action action = [self, body = std::move(body)]() -> QCoro::Task<> {
        return self ? body(*self) : nothing();
    };
    co_await runSerializedMutation(std::move(action));
}

QCoro::Task<> LearningPlanController::underOverlay(OverlayStep step) {
    // The state was taken under this binding; a save after an account switch writes nothing.
    const int binding = PracticeDataAccountScope::revision();
    QPointer self(this);
    // The step receives the revision captured above rather than reading it again, and
    // insertPlanAndSave and replacePlanAndSave hand it to beginMutation.
    Action action = [self, binding, step = std::move(step)]() -> QCoro::Task<> {
        return self ? step(*self, binding) : nothing();
    };
    co_await runProcessing(std::move(action));
}

// Nothing is captured: createPlanNow reads the current book and the values under edit when the
// queue reaches it.
QCoro::Task<> LearningPlanController::createPlan() {
    MutationBody body = [](LearningPlanController& c) { return c.createPlanNow(); };
    co_await enqueueMutation(std::move(body));
}

QCoro::Task<> LearningPlanController::createPlanNow() {
    QPointer self(this);
    // A plan needs a loaded book index and a book with at least one section. Otherwise the index
    // error is shown if there is one, or else the loading text, and the edit stays open.
    if (m_bookIndexLoading || m_state.currentBook.sectionCount < 1) {
        m_errorMessage =
            m_bookIndexError ? *m_bookIndexError : UiI18n::tr(QStringLiteral("loading.page.data"));
        notifyListeners();
        co_return;
    }
    // Book and plan are copied here and carried by the step, so changes to the values under edit
    // while the overlay starts do not reach this save.
    const PlanBook book = m_state.currentBook;
    const SavedPlan plan = planFromEditValues(book.id);
    OverlayStep step = [book, plan](LearningPlanController& c, int binding) {
        return c.insertPlanAndSave(book, plan, binding);
    };
    co_await underOverlay(std::move(step));
    // Reached only when the overlay call ended without an exception, so an error that comes
    // through leaves the edit open.
    if (self) {
        finishPlanSettingsSave();
    }
}

QCoro::Task<> LearningPlanController::insertPlanAndSave(PlanBook book, SavedPlan plan,
                                                        int binding) {
    // Taken before the first change, since a restore can only go back to what the snapshot holds.
    PlanListSnapshot snapshot = snapshotPlanLists();
    beginMutation(binding);
    // A book that gets a plan again must no longer count as deleted.
    m_state.deletedCorpusIds.remove(book.id);
    learningPlanFeatureEnsureCurrentBookOrder(m_state);
    // Special corpus ids get no place in the book order here, and an id already listed keeps its
    // position.
    if (!learningPlanFeatureIsSpecialCorpusId(book.id) && !m_state.bookOrder.contains(book.id)) {
        m_state.bookOrder.append(book.id);
    }
    // An existing plan for the current book is overwritten in place, so creating a plan twice does
    // not leave two entries.
    if (const std::optional<int> position = currentPlanPosition()) {
        m_state.plans[*position] = plan;
    } else {
        m_state.plans.append(plan);
    }
    // A book with a plan leaves the personal list, so it is not held in both lists. Sorting comes
    // after this, when both lists have their final members.
    m_state.personalBooks.removeIf([&](const PlanBook& b) { return b.id == book.id; });
    learningPlanFeatureSortListsByBookOrder(m_state);
    co_await savePlanListsOrRestore(std::move(snapshot), false, {});
}

QCoro::Task<> LearningPlanController::saveCurrentPlanSettings() {
    MutationBody body = [](LearningPlanController& c) { return c.saveCurrentPlanSettingsNow(); };
    co_await enqueueMutation(std::move(body));
}

// Without a plan for the current book nothing is saved and the edit is not closed. With an
// unchanged plan the overlay and the save are left out, but the edit is still closed by
// finishPlanSettingsSave.
QCoro::Task<> LearningPlanController::saveCurrentPlanSettingsNow() {
    QPointer self(this);
    const std::optional<int> position = currentPlanPosition();
    if (!position) {
        co_return;
    }
    const SavedPlan plan = planFromEditValues(m_state.currentBook.id);
    if (!learningPlanFeatureSameSavedPlan(plan, m_state.plans[*position])) {
        OverlayStep step = [plan](LearningPlanController& c, int binding) {
            return c.replacePlanAndSave(plan, binding);
        };
        co_await underOverlay(std::move(step));
        if (!self) {
            co_return;
        }
    }
    finishPlanSettingsSave();
}

// The plan is searched again by book id, because an index found before the overlay started may no
// longer fit. It comes by value, so the coroutine frame keeps its own copy across the save.
QCoro::Task<> LearningPlanController::replacePlanAndSave(SavedPlan plan, int binding) {
    PlanListSnapshot snapshot = snapshotPlanLists();
    beginMutation(binding);
    bool replaced = false;
    for (SavedPlan& existing : m_state.plans) {
        if (existing.bookId() == plan.bookId()) {
            existing = plan;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        // The plan went away while this edit waited in the queue: nothing to replace.
        co_return;
    }
    co_await savePlanListsOrRestore(std::move(snapshot), false, {});
}

QCoro::Task<> LearningPlanController::savePlanSectionOrder(QStringList filteredKeys,
                                                           QStringList orderedKeys,
                                                           std::optional<QString> startKey) {
    // The arguments are copied into the body because it runs later, when the caller's values may
    // be gone.
    MutationBody body = [filteredKeys, orderedKeys, startKey](LearningPlanController& c) {
        return c.savePlanSectionOrderNow(filteredKeys, orderedKeys, startKey);
    };
    co_await enqueueMutation(std::move(body));
}

QCoro::Task<> LearningPlanController::savePlanSectionOrderNow(QStringList filteredKeys,
                                                              QStringList orderedKeys,
                                                              std::optional<QString> startKey) {
    QPointer self(this);
    // The cleaned keys go into the values under edit even when the book has no plan yet, so that a
    // later createPlanNow picks them up through planFromEditValues.
    m_edit.sectionOrder = trimmedKeys(orderedKeys, true);
    // A missing start key and one made only of blanks both end up as no start key.
    const QString start = startKey ? jsTrim(*startKey) : QString();
    m_edit.startSectionKey = start.isEmpty() ? std::nullopt : std::optional<QString>(start);
    m_edit.filteredSectionKeys = trimmedKeys(filteredKeys, true);
    const std::optional<int> position = currentPlanPosition();
    if (!position) {
        notifyListeners();
        co_return;
    }
    const SavedPlan& stored = m_state.plans[*position];
    // A pending target or start date is not part of this save.
    const SavedPlan plan(stored.bookId(), stored.dailySections(), stored.completedSections(),
                         stored.startDate(), m_edit.sectionOrder, m_edit.startSectionKey,
                         m_edit.filteredSectionKeys);
    if (learningPlanFeatureSameSavedPlan(plan, stored)) {
        co_return;
    }
    OverlayStep step = [plan](LearningPlanController& c, int binding) {
        return c.replacePlanAndSave(plan, binding);
    };
    co_await underOverlay(std::move(step));
    if (self) {
        notifyListeners();
    }
}

QCoro::Task<> LearningPlanController::saveTodaySection(LearningPlanTodaySection section,
                                                       TestData testData,
                                                       LearningPlanSectionWrite write) {
    MutationBody body = [section, testData, write](LearningPlanController& c) {
        return c.saveTodaySectionNow(section, testData, write);
    };
    co_await enqueueMutation(std::move(body));
}

// Reads the book's chapters, merges the new section data into that copy, saves the whole book and
// only then updates m_state. Taken by value, the arguments stay valid across the waits.
QCoro::Task<> LearningPlanController::saveTodaySectionNow(LearningPlanTodaySection section,
                                                          TestData testData,
                                                          LearningPlanSectionWrite write) {
    QPointer self(this);
    // Read before the first wait, so that an account switch during the reads is noticed just
    // before the write.
    const int binding = PracticeDataAccountScope::revision();
    const QString bookId = section.book.id;
    const std::string key = bookId.toStdString();
    std::optional<Json> chapters;
    std::optional<Json> shard = co_await PracticeDataStorage::readCorpusBookShard(bookId);
    // A shard that is missing or not an array is passed over, and the book is looked up in the
    // full corpus data instead. No corpus data at all is an error.
    if (shard && shard->is_array()) {
        chapters = std::move(shard);
    } else {
        const std::shared_ptr<const Json> data = co_await PracticeDataStorage::readCorpusData();
        if (!data) {
            throw AppException(UiI18n::tr(QStringLiteral("local.practice.data.doesExist")));
        }
        if (data->is_object() && data->contains(key) && data->at(key).is_array()) {
            chapters = data->at(key);
        }
    }
    if (!self) {
        co_return;
    }
    // The indices come from a row built earlier, while the chapters were read just now, so they
    // are checked against the fresh data before use.
    if (!chapters || section.chapterIndex < 0 ||
        section.chapterIndex >= static_cast<int>(chapters->size())) {
        throw AppException(UiI18n::tr(QStringLiteral("common.i.t.findWordUpdated")));
    }
    Json& chapter = (*chapters)[section.chapterIndex];
    if (!chapter.is_object()) {
        throw AppException(UiI18n::tr(QStringLiteral("data.section.invalid")));
    }
    // The contains check must come first: indexing a non-const JSON object with a missing key
    // would add that key.
    if (!chapter.contains("chapter_data") || !chapter["chapter_data"].is_array() ||
        section.sectionIndex < 0 ||
        section.sectionIndex >= static_cast<int>(chapter["chapter_data"].size())) {
        throw AppException(UiI18n::tr(QStringLiteral("common.i.t.findSmallUpdate")));
    }
    // A reference into chapters, so assigning to it below changes the copy that is saved, while
    // m_state stays as it was.
    Json& old = chapter["chapter_data"][section.sectionIndex];
    const Json written = testData.toJson();
    // Keys the section data does not know survive.
    Json next = old.is_object() ? old : Json::object();
    // Written keys replace old ones and the others stay. An old section {"name": "A", "note": 1}
    // with written {"name": "B"} becomes {"name": "B", "note": 1}.
    for (auto it = written.begin(); it != written.end(); ++it) {
        next[it.key()] = *it;
    }
    // Done after the merge, because old marks that the written data does not mention would
    // otherwise survive in a cleared section.
    if (write == LearningPlanSectionWrite::cleared) {
        learningPlanFeatureDropPracticeMarks(next);
    }
    old = std::move(next);
    // Under another account's binding the write would land in that account's data.
    if (PracticeDataAccountScope::revision() != binding) {
        throw std::runtime_error("the account changed before the section was saved");
    }
    const bool saved = co_await PracticeDataStorage().saveField(bookId, *chapters, true);
    // A refused save leaves m_state as it was and raises no error here.
    if (!self || !saved) {
        co_return;
    }
    // The chapters can be moved only now, as the save above still needed them.
    m_state.corpusData.edit()[key] = std::move(*chapters);
    notifyListeners();
}

}  // namespace corvanta
