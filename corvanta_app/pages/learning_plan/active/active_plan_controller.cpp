/*
 * Reads the review state in background coroutines and combines it with the plan into one day's
 * list of sections. A load publishes what the first read gives, and a reload may then start a
 * refresh that replaces it. Loads share one generation counter: a result is stored only if its
 * number is still the current one and the controller is neither destroyed nor disposed. The list
 * builders are const and keep nothing, so a caller has to build the list again after changed().
 * The handlers at the end are static and pass the action on to the page controller found from the
 * context.
 */
#include "pages/learning_plan/active/active_plan_controller.h"

#include <QPointer>

#include <algorithm>
#include <memory>

#include "l10n/uii18n.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "pages/learning_plan/shared/learning_plan_scope.h"
#include "services/practice_data/learning_plan_practice_data.h"
#include "services/utils/detached_task.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

// The three closures share one service object, which therefore lives as long as any copy of this
// source holds one of them.
ActivePlanReviewSource ActivePlanReviewSource::service() {
    auto service = std::make_shared<ReviewPlanService>();
    return ActivePlanReviewSource{
        [service] { return service->loadOnly(false); },
        [service] { return service->loadAndRefresh(); },
        [service](const ReviewPlanState& state, const QString& month, const QString& corpus) {
            return service->buildCalendar(state, month, corpus).rows;
        }};
}

ActivePlanController::ActivePlanController(QObject* parent, ActivePlanReviewSource source)
    : QObject(parent), m_source(std::move(source)) {
    // The first load passes false: it shows what is stored and starts no refresh, even when the
    // review index is stale.
    startReviewStateLoad(false);
}

ActivePlanController::~ActivePlanController() {
    dispose();
}

void ActivePlanController::reloadReviewState() {
    startReviewStateLoad(true);
    // Tells listeners that loading has begun. The previous review state stays readable until the
    // new read ends.
    Q_EMIT changed();
}

void ActivePlanController::startReviewStateLoad(bool refreshDerivedIndex) {
    if (m_disposed) {
        return;
    }
    // A new number makes every load or refresh still running stale. If load 1 is waiting when a
    // reload takes number 2, load 1 later finds 1 != 2 and drops its result.
    const quint64 generation = ++m_loadGeneration;
    m_reviewStateLoading = true;
    startDetached(runReviewStateLoad(generation, refreshDerivedIndex));
}

QCoro::Task<> ActivePlanController::runReviewStateLoad(quint64 generation,
                                                       bool refreshDerivedIndex) {
    // The controller can be destroyed while the coroutine is suspended, so after the co_await
    // members are reached only through this pointer.
    QPointer<ActivePlanController> self(this);
    std::optional<ReviewPlanState> state;
    // An exception from the call itself or from the awaited task ends here and leaves the state
    // empty, so the code below still runs and clears the loading flag.
    try {
        QCoro::Task<ReviewPlanState> read = m_source.loadOnly();
        state = co_await std::move(read);
    } catch (...) {
    }
    // The pointer is tested first because the other two tests read through it. An overtaken load
    // must also leave the loading flag alone, since that now belongs to the newer load.
    if (!self || self->m_disposed || generation != self->m_loadGeneration) {
        co_return;
    }
    // A failed read leaves no state: the cards show the planned sections only.
    self->m_reviewState = state;
    self->m_reviewStateLoading = false;
    Q_EMIT self->changed();
    // The refresh keeps this load's number, so a later reload drops it too. The loading flag stays
    // false meanwhile, and the state just read is shown until the refreshed one replaces it.
    if (state && refreshDerivedIndex && reviewIndexMayBeStale(*state)) {
        startDetached(self->runRefresh(generation));
    }
}

QCoro::Task<> ActivePlanController::runRefresh(quint64 generation) {
    QPointer<ActivePlanController> self(this);
    QCoro::Task<ReviewPlanState> refresh = m_source.loadAndRefresh();
    ReviewPlanState state = co_await std::move(refresh);
    if (!self || self->m_disposed || generation != self->m_loadGeneration) {
        co_return;
    }
    self->m_reviewState = std::move(state);
    Q_EMIT self->changed();
}

void ActivePlanController::selectDate(const QDate& date) {
    // An invalid date is ignored, so a picked day can be changed here but not taken back to none.
    if (!date.isValid() || m_selectedDate == date) {
        return;
    }
    m_selectedDate = date;
    Q_EMIT changed();
}

// Running coroutines are not cancelled: they go on to their next check, see the flag or the new
// number, and return. The flag also keeps new loads from starting.
void ActivePlanController::dispose() {
    m_disposed = true;
    ++m_loadGeneration;
}

namespace {

std::optional<qint64> timestampOf(const Json& map, const char* key) {
    if (!map.is_object()) {
        return std::nullopt;
    }
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) {
        return std::nullopt;
    }
    // toLongLong() gives 0 on failure, which would look like a real timestamp. The flag turns text
    // such as "12.5" or an empty string into none instead.
    bool ok = false;
    const qint64 value = learningPlanFeatureText(&*it).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString trimmedText(const Json& map, const char* key) {
    if (!map.is_object()) {
        return {};
    }
    const auto it = map.find(key);
    return it == map.end() ? QString() : learningPlanFeatureText(&*it).trimmed();
}

int intAt(const Json& map, const char* key) {
    if (!map.is_object()) {
        return 0;
    }
    const auto it = map.find(key);
    return it == map.end() ? 0 : learningPlanFeatureReadInt(*it);
}

}  // namespace

bool ActivePlanController::reviewIndexMayBeStale(const ReviewPlanState& state) {
    const std::optional<qint64> practice = timestampOf(state.corpus, "timestamp");
    if (!practice || *practice <= 0) {
        return false;
    }
    // With practice at 200, a review value of 150 is stale and one of 200 is not. "timestamp" is
    // consulted only if "corpus_timestamp" is missing or unreadable; a readable 0 is used as it
    // is.
    std::optional<qint64> review = timestampOf(state.reviewData, "corpus_timestamp");
    if (!review) {
        review = timestampOf(state.reviewData, "timestamp");
    }
    return !review || *review < *practice;
}

// A section that is both planned and due appears once, as a review. Planned A and B with reviews B
// and C give A, then B and C marked as reviews.
QList<ActivePlanTodayPlanEntry> ActivePlanController::buildTodayPlanEntries(
    const LearningPlanController& plan, const std::optional<ReviewPlanState>& state,
    const std::optional<QDate>& date) const {
    const QList<ActivePlanTodayPlanEntry> reviews =
        state ? buildTodayReviewEntries(plan, date.value_or(clockToday()), *state)
              : QList<ActivePlanTodayPlanEntry>();
    QSet<QString> reviewKeys;
    for (const ActivePlanTodayPlanEntry& entry : reviews) {
        reviewKeys.insert(entry.section.key());
    }
    const LearningPlanTodaySummary summary =
        date ? plan.buildPracticeSummaryForDate(date->startOfDay())
             : plan.buildTodayPracticeSummary();
    const QString bookId = plan.currentBook().id;
    QList<ActivePlanTodayPlanEntry> result;
    for (const LearningPlanTodaySection& section : summary.sections) {
        if (section.book.id == bookId && !reviewKeys.contains(section.key())) {
            result << ActivePlanTodayPlanEntry{section, false};
        }
    }
    result << reviews;
    return result;
}

QList<ActivePlanTodayPlanEntry> ActivePlanController::buildTodayReviewEntries(
    const LearningPlanController& plan, const QDate& date, const ReviewPlanState& state) const {
    // The day key has eight digits and the month key is its first six. The cells are matched by
    // comparing this text, so the format must be the one used in dateKey.
    const QString dayKey = date.toString(QStringLiteral("yyyyMMdd"));
    const QString monthKey = date.toString(QStringLiteral("yyyyMM"));
    QList<ActivePlanTodayPlanEntry> result;
    // Calling an empty std::function throws, so a source without a calendar gives no reviews
    // instead.
    if (!m_source.buildCalendar) {
        return result;
    }
    for (const ReviewCalendarRow& row :
         m_source.buildCalendar(state, monthKey, plan.currentBook().id)) {
        const auto cell = std::find_if(row.cells.begin(), row.cells.end(), [&](const auto& c) {
            return c.dateKey == dayKey && c.scheduled;
        });
        if (cell == row.cells.end()) {
            continue;
        }
        // A due row whose section is not found in the current book's chapters is left out of the
        // list.
        if (std::optional<LearningPlanTodaySection> section = sectionForReviewRow(*cell, plan, row)) {
            result << ActivePlanTodayPlanEntry{*section, true};
        }
    }
    return result;
}

// Walks the raw chapters and sections in order and returns the first section that matches the
// row's record by id or by name. Entries of the wrong JSON type are skipped but still counted, so
// the returned indexes are positions in the raw lists.
std::optional<LearningPlanTodaySection> ActivePlanController::sectionForReviewRow(
    const ReviewCalendarCell& cell, const LearningPlanController& plan,
    const ReviewCalendarRow& row) {
    const LearningPlanState& state = plan.state();
    const PlanBook& book = plan.currentBook();
    const QString recordId = trimmedText(row.record, "id");
    const QString recordName = trimmedText(row.record, "name");
    const QString recordChapter = trimmedText(row.record, "chapter_name");
    const Json* chapters = learningPlanFeatureRawChapterList(state, book.id);
    if (chapters == nullptr || !chapters->is_array()) {
        return std::nullopt;
    }
    for (int i = 0; i < int(chapters->size()); ++i) {
        const Json& chapter = (*chapters)[std::size_t(i)];
        if (!chapter.is_object()) {
            continue;
        }
        const auto sections = chapter.find("chapter_data");
        if (sections == chapter.end() || !sections->is_array()) {
            continue;
        }
        const QString chapterTitle = learningPlanFeatureRawDisplayName(
            &chapter, {QStringLiteral("chapter_name"), QStringLiteral("name")},
            !recordChapter.isEmpty() ? recordChapter
                                     : UiI18n::tr(QStringLiteral("chapter.label"), {i + 1}));
        for (int j = 0; j < int(sections->size()); ++j) {
            const Json& section = (*sections)[std::size_t(j)];
            if (!section.is_object()) {
                continue;
            }
            const QString sectionTitle = learningPlanFeatureRawDisplayName(
                &section,
                {QStringLiteral("name"), QStringLiteral("test_name"), QStringLiteral("section_name")},
                !recordName.isEmpty()
                    ? recordName
                    : UiI18n::tr(QStringLiteral("learningPlan.active.sectionTitle"), {j + 1}));
            // A missing id reads as empty text, so without the emptiness test a record and a
            // section that both lack an id would count as equal.
            const bool byId = !recordId.isEmpty() && recordId == trimmedText(section, "id");
            // The chapter is compared only when the record names one. It tells apart sections of
            // the same name, such as a "Test 1" in two chapters.
            const bool byName = !recordName.isEmpty() && recordName == sectionTitle &&
                                (recordChapter.isEmpty() || recordChapter == chapterTitle);
            if (!byId && !byName) {
                continue;
            }
            const LearningPlanSectionStats stats = LearningPlanPracticeData::sectionStats(section);
            LearningPlanTodaySection result;
            result.book = book;
            result.chapterIndex = i;
            result.sectionIndex = j;
            result.chapterName = chapterTitle;
            result.sectionName = sectionTitle;
            // The first count above 0 wins: the section's statistics, then its own field, then the
            // record's. With 0, a missing field and 40, the result is 40.
            int words = stats.wordCount;
            if (words < 1) {
                words = intAt(section, "words_number");
            }
            if (words < 1) {
                words = intAt(row.record, "words_number");
            }
            result.wordCount = std::max(words, 0);
            result.practicedCount = stats.practicedCount;
            result.accuracy = stats.percent();
            result.lastPracticeAt = stats.lastPracticedAt;
            if (!result.lastPracticeAt) {
                result.lastPracticeAt = parseLenientDateTime(trimmedText(row.record, "record_time"));
            }
            // Completion comes from the day's calendar cell, not from the section's statistics, so
            // a section practised in full before can still be open as a review.
            result.completed = cell.practiced;
            result.completedOnDate = cell.practiced;
            return result;
        }
    }
    return std::nullopt;
}

QString ActivePlanController::todayPlanProgressText(const ActivePlanTodayPlanEntry& entry) {
    // The floor of 0 comes first because std::clamp needs its lower bound not above the upper. 25
    // practised of 20 words gives "20/20", and a count of -1 gives "0/0".
    const int words = std::max(entry.section.wordCount, 0);
    return QString::number(std::clamp(entry.section.practicedCount, 0, words)) +
           QLatin1Char('/') + QString::number(words);
}

void ActivePlanController::handleStart(QObject* context) {
    if (LearningPlanPageController* page = LearningPlanScope::maybeOf(context)) {
        // The task is started and not awaited, so this returns without knowing how it ends.
        startDetached(page->start(context));
    }
}

void ActivePlanController::handleSettings(QObject* context) {
    if (LearningPlanPageController* page = LearningPlanScope::maybeOf(context)) {
        page->go(PlanStage::settings);
    }
}

void ActivePlanController::handleViewBook(QObject* context, const PlanBook& book) {
    if (LearningPlanPageController* page = LearningPlanScope::maybeOf(context)) {
        page->viewBook(context, book);
    }
}

void ActivePlanController::handlePracticeReviewRow(QObject* context, const ReviewCalendarRow& row) {
    if (LearningPlanPageController* page = LearningPlanScope::maybeOf(context)) {
        startDetached(page->startReviewPlanDictation(context, row));
    }
}

}  // namespace corvanta
