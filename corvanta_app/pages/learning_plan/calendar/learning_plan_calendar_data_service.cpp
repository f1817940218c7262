/*
 * Builds the calendar's per-day counts by merging three sources: statistics set the words and
 * seconds of a day, while stored progress and practice data add completed sections. Rows are filed
 * by day key in the order the keys first appear, so days with statistics come first and days known
 * only from completions follow. The result pairs that ordered list with a hash of positions for
 * lookups by date, where a missing day reads as all zeros. Statistics come through a loader
 * function installed from outside, and without one the other two sources still count.
 */
#include "learning_plan_calendar_data_service.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "services/practice_data/learning_plan_practice_data.h"
#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/statistics/learning_statistics_storage.h"

namespace corvanta {
namespace {

// The static lives inside the function so that it is constructed on first use, whichever of
// setting or loading comes first.
LearningStatisticsCalendarDaysLoader& calendarDaysLoader() {
    static LearningStatisticsCalendarDaysLoader loader;
    return loader;
}

QCoro::Task<LearningStatisticsCalendarDays> loadCalendarDays(std::optional<QStringList> bookIds) {
    // Copied so that the callable lives as long as the coroutine it starts, even if another loader
    // is installed while this one waits.
    const LearningStatisticsCalendarDaysLoader loader = calendarDaysLoader();
    if (!loader) {
        co_return LearningStatisticsCalendarDays{};
    }
    QCoro::Task<LearningStatisticsCalendarDays> days = loader(std::move(bookIds));
    co_return co_await std::move(days);
}

// corpusBookIds() takes every other top-level key that holds a list for a book id, so a new list
// field that is not a book has to be added here.
constexpr std::array<const char*, 12> kReservedKeys = {
    "corpus_info",       "article_corpus_info",  "online_corpus_info",
    "learning_plans",    "learning_plan_progress", "learning_statistics",
    "dictation_duration", "review_data",          "timestamp",
    "selected_corpus_name", "personal_book_ids",  "review_corpus",
};

// The counts of one load, filed by day key in the order the keys were first used.
class DayAccumulator {
public:
    // The reference holds only until the next at() that adds a key, since the vector may then move
    // its rows. The index stores positions instead of pointers for the same reason.
    LearningPlanCalendarDay& at(const QString& key) {
        const auto found = m_index.constFind(key);
        if (found != m_index.constEnd()) {
            return m_days[*found].second;
        }
        m_index.insert(key, static_cast<qsizetype>(m_days.size()));
        m_days.emplace_back(key, LearningPlanCalendarDay{});
        return m_days.back().second;
    }
    // Call it last: the rows are moved out while the index still refers to them.
    std::vector<std::pair<QString, LearningPlanCalendarDay>> take() { return std::move(m_days); }

private:
    std::vector<std::pair<QString, LearningPlanCalendarDay>> m_days;
    QHash<QString, qsizetype> m_index;
};

}  // namespace

void setLearningStatisticsCalendarDaysLoader(LearningStatisticsCalendarDaysLoader loader) {
    calendarDaysLoader() = std::move(loader);
}

// One shared object, so that dayFor() can return a reference even for a day that has no row.
const LearningPlanCalendarDay& LearningPlanCalendarDay::zero() {
    static const LearningPlanCalendarDay day;
    return day;
}

LearningPlanCalendarData::LearningPlanCalendarData(
    std::vector<std::pair<QString, LearningPlanCalendarDay>> days)
    : m_days(std::move(days)) {
    // Reads m_days, as the parameter has already been moved from. Positions stay right when the
    // whole object is copied or moved, which pointers into the rows would not on a copy.
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_days.size()); ++i) {
        m_index.insert(m_days[i].first, i);
    }
}

const LearningPlanCalendarData& LearningPlanCalendarData::empty() {
    static const LearningPlanCalendarData data;
    return data;
}

// Makes its key with the same dayKey() that load() files rows under, so the two formats cannot
// drift apart. The reference points into this object or to the shared zero day, and one into this
// object ends when the data is replaced.
const LearningPlanCalendarDay& LearningPlanCalendarData::dayFor(const QDate& date) const {
    const auto found = m_index.constFind(LearningStatisticsStorage::dayKey(date.startOfDay()));
    return found == m_index.constEnd() ? LearningPlanCalendarDay::zero() : m_days[*found].second;
}

// Converted to local time before the date is taken: 23:30 UTC belongs to the next day in a zone
// two hours ahead.
const LearningPlanCalendarDay& LearningPlanCalendarData::dayFor(const QDateTime& time) const {
    return dayFor(time.toLocalTime().date());
}

Json LearningPlanCalendarDataService::asMap(const Json& value) {
    return value.is_object() ? value : Json::object();
}

QStringList LearningPlanCalendarDataService::corpusBookIds(const Json& practiceData) {
    QStringList ids;
    if (!practiceData.is_object()) {
        return ids;
    }
    for (auto it = practiceData.begin(); it != practiceData.end(); ++it) {
        // Only lists can be books, and an empty list still counts as one: {"b1": [], "timestamp":
        // 5, "learning_plans": []} yields just "b1".
        if (!it->is_array()) {
            continue;
        }
        const bool reserved = std::find(kReservedKeys.begin(), kReservedKeys.end(), it.key()) !=
                              kReservedKeys.end();
        if (!reserved) {
            ids.append(QString::fromStdString(it.key()));
        }
    }
    return ids;
}

QCoro::Task<LearningPlanCalendarData> LearningPlanCalendarDataService::load(
    std::optional<QStringList> bookIds) {
    // The three reads run at once; the first failure fails the load once all have ended.
    QCoro::Task<std::shared_ptr<const Json>> practiceRead = PracticeDataStorage::readCorpusData();
    QCoro::Task<std::map<QString, LearningPlanBookProgress>> progressRead =
        LearningPlanProgressStorage::loadAll();
    // bookIds is passed as a copy because the choice of books further down still needs it.
    QCoro::Task<LearningStatisticsCalendarDays> statisticsRead = loadCalendarDays(bookIds);
    std::exception_ptr failure;
    std::shared_ptr<const Json> practice;
    std::map<QString, LearningPlanBookProgress> progress;
    LearningStatisticsCalendarDays statistics;
    // Each read gets its own try, so a failure in one does not skip the wait for the others. The
    // handlers only record the exception, as co_await is not allowed inside a catch block.
    try {
        practice = co_await std::move(practiceRead);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        progress = co_await std::move(progressRead);
    } catch (...) {
        // An earlier failure is kept, so the one reported is the first in the order of these
        // waits, not necessarily the first in time.
        failure = failure ? failure : std::current_exception();
    }
    try {
        statistics = co_await std::move(statisticsRead);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }

    // A null pointer or a value that is not an object becomes an empty object, which holds no
    // books.
    const Json data = asMap(practice ? *practice : Json());
    DayAccumulator days;
    for (const auto& [key, day] : statistics) {
        LearningPlanCalendarDay& counts = days.at(key);
        counts.learnedWords = static_cast<int>(day.learnedWords);
        counts.reviewedWords = static_cast<int>(day.reviewedWords);
        counts.practiceSeconds = static_cast<int>(day.practiceSeconds);
    }
    const QStringList books = bookIds ? *bookIds : corpusBookIds(data);
    for (const QString& bookId : books) {
        // Sections completed in the stored progress are counted first and their keys remembered,
        // so the same section in the practice data is not counted twice. One recorded for Monday
        // in the progress and Tuesday in the practice data adds one to Monday only.
        QHash<QString, QDateTime> completedDates;
        if (const auto found = progress.find(bookId); found != progress.end()) {
            for (const auto& [sectionKey, time] : found->second.completedSections()) {
                completedDates.insert(sectionKey, time);
                ++days.at(LearningStatisticsStorage::dayKey(time)).completedSections;
            }
        }
        const QList<LearningPlanSectionPractice> sections =
            LearningPlanPracticeData::sectionPractices(data, bookId, completedDates);
        for (const LearningPlanSectionPractice& section : sections) {
            const QString key = LearningPlanBookProgress::sectionKey(section.chapterIndex,
                                                                     section.sectionIndex);
            // A completed section without a completion time belongs to no day, so it is left out
            // of the counts.
            if (completedDates.contains(key) || !section.completed || !section.completedAt) {
                continue;
            }
            ++days.at(LearningStatisticsStorage::dayKey(*section.completedAt)).completedSections;
        }
    }
    co_return LearningPlanCalendarData(days.take());
}

}  // namespace corvanta
