#pragma once

// Shared internals of LearningStatisticsStorage (statistics and practice time); not for other
// callers.

#include "services/practice_data/practice_data_account_scope.h"
#include "services/utils/json.h"
#include "services/utils/serial_queue.h"
#include "services/utils/shared_task.h"

#include "services/utils/timers.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace corvanta::statistics_store {

// Which words were counted before, built once per batch so that the checks of each answer are
// look-ups rather than scans over every day of every book. Never saved.
class WordIndex {
public:
    explicit WordIndex(const Json& statistics);

    bool practicedBefore(const std::string& wordKey) const { return m_practiced.contains(wordKey); }
    void addPracticed(const std::string& wordKey) { m_practiced.insert(wordKey); }
    // The words counted on that day of that book, from the day's lists on first use.
    std::unordered_set<std::string>& dayWords(const std::string& corpusId, const std::string& day,
                                              const Json& dayRecord);

private:
    std::unordered_set<std::string> m_practiced;
    std::unordered_map<std::string, std::unordered_set<std::string>> m_byDay;
};

using BatchUpdate = std::function<void(Json& statistics, WordIndex& index)>;

struct StatisticsState {
    std::vector<BatchUpdate> pendingUpdates;
    int pendingUpdatesScopeRevision = -1;
    TimerFactory timers = qtTimerFactory();
    std::unique_ptr<Timer> timer;
    SharedTask<bool> batchInFlight;
    int interactiveSessionCount = 0;
    SerialQueue writeQueue;
    // Practice seconds waiting for a flush: corpus id ("" for none) → day key → seconds.
    Json pendingSegments = Json::object();
    int pendingSegmentsScopeRevision = -1;
};

StatisticsState& state();

// Reading stored values the tolerant way.
QStringList stringList(const Json& value);
// Each text of a stored list as stringList reads it, trimmed and without blanks, repeats
// included; nothing for anything but a list.
void forEachListText(const Json& value, const std::function<void(QString)>& take);
// One item of such a list as forEachListText reads it, in UTF-8 as the record stores it; false
// for an item it skips.
bool listItemText(const Json& item, std::string& text);
// The item itself when it already is that text (ASCII, no white space at either end), which
// spares the round trip through QString; none otherwise.
std::optional<std::string_view> plainListItem(const Json& item);
// The day record, with `corpora`, the corpus and the day created as maps where needed.
Json& dayForUpdate(Json& statistics, const std::string& corpusId, const std::string& day);
// The record's "corpora" map, made a map (and the record one) when it is not.
Json& corporaForUpdate(Json& statistics);

// The statistics kept before the field existed: an app file, earlier a preference.
QCoro::Task<std::optional<Json>> readLegacyStatistics(PracticeDataScopeToken scope);
QCoro::Task<> removeLegacyStatistics(PracticeDataScopeToken scope);
// A copy of the stored field when it is a map, otherwise the legacy statistics.
QCoro::Task<std::optional<Json>> readStatisticsForUpdate(PracticeDataScopeToken scope);

}  // namespace corvanta::statistics_store
