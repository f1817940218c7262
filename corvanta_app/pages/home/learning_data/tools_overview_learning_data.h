#pragma once

#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/login_user.h"
#include "pages/home/learning_data/tools_overview_remote_statistics.h"
#include "services/review_plan/review_plan_state.h"
#include "services/statistics/service/learning_statistics_service.h"
#include "services/utils/json.h"
#include "services/utils/timers.h"

namespace corvanta {

// What the home shows of the learner's work so far. The five optional counts are missing until
// something knows them; every other count is a whole number, the ratio a fraction in 0 … 1.
struct ToolsOverviewRedesignFeatureLearningData {
    qint64 allPracticedWordCount = 0;
    qint64 allWordCount = 0;
    qint64 remainingStudyWordCount = 0;
    qint64 studyWordTotal = 0;
    qint64 studyWordCount = 0;
    qint64 practicedStudyWordCount = 0;
    qint64 personalWordCount = 0;
    qint64 practicedArticleSectionCount = 0;
    qint64 articleSectionCount = 0;
    std::optional<qint64> articleCount;
    std::optional<qint64> bookCount;
    qint64 wrongWordCount = 0;
    double wrongWordRatio = 0.0;
    qint64 reviewSectionCount = 0;
    qint64 practicedReviewSectionCount = 0;
    qint64 practicedReviewWordCount = 0;
    qint64 reviewWordCount = 0;
    std::optional<qint64> noteCount;
    std::optional<qint64> cloudBackupCount;
    std::optional<qint64> localBackupCount;

    // Each given count replaces the old one; a missing one keeps it.
    ToolsOverviewRedesignFeatureLearningData copyWith(
        std::optional<qint64> articleCount, std::optional<qint64> bookCount,
        std::optional<qint64> noteCount, std::optional<qint64> cloudBackupCount,
        std::optional<qint64> localBackupCount) const;

    double historyProgress() const;
    double wrongWordsProgress() const;
    double reviewProgress() const;

    // Every field and the three fractions by name; a missing count is null.
    QVariantMap toVariantMap() const;

    bool operator==(const ToolsOverviewRedesignFeatureLearningData&) const = default;
};

// The home's daily summary: today's plan sections, the learning data and the statistics.
struct ToolsOverviewRedesignFeatureDailySummary {
    int completedSectionCount = 0;
    int targetSectionCount = 0;
    ToolsOverviewRedesignFeatureLearningData learningData;
    std::optional<LearningStatisticsState> statisticsState;
    // Today's plan sections as (completed, total) when the page has a plan controller.
    std::optional<std::pair<int, int>> todaySummary;

    int targetSections() const;
    int completedSections() const;
    double progress() const;
};

// Counts the learning data from the bound account's practice data, keeps the last count for as
// long as the data's timestamp and revisions stay the same, and lays the remote counts over it.
// One instance serves the process (shared()); tests make their own.
class ToolsOverviewRedesignFeatureLearningDataLoader {
public:
    using RemoteLoad = std::function<QCoro::Task<ToolsOverviewFeatureRemoteStatistics>(LoginUser)>;
    using ReviewStateLoad = std::function<QCoro::Task<ReviewPlanState>()>;

    // The remote counts are awaited at most this long; a slower load goes on filling its cache.
    static constexpr int kRemoteWaitMs = 200;

    ToolsOverviewRedesignFeatureLearningDataLoader(RemoteLoad remote, TimerFactory timers,
                                                   ReviewStateLoad reviewState);

    static ToolsOverviewRedesignFeatureLearningDataLoader& shared();

    // Never fails: unreadable data counts as empty, missing remote counts stay missing.
    QCoro::Task<ToolsOverviewRedesignFeatureLearningData> load(bool noLearner,
                                                               std::optional<LoginUser> user);

    static ToolsOverviewRedesignFeatureLearningData fromStoredData(
        qint64 practicedPersonalWords, qint64 personalWords,
        const std::optional<ReviewPlanState>& reviewState, const Json& data);
    // The same with the wrong words already counted: what a worker runs over the stored data.
    static ToolsOverviewRedesignFeatureLearningData fromStoredData(
        qint64 practicedPersonalWords, qint64 personalWords,
        const std::optional<ReviewPlanState>& reviewState, const Json& data,
        qint64 wrongWordCount);
    static ToolsOverviewRedesignFeatureLearningData applyRemote(
        const ToolsOverviewRedesignFeatureLearningData& data,
        const std::optional<ToolsOverviewFeatureRemoteStatistics>& remote);
    // (total, practised) of the personal vocabulary's stored value.
    static std::pair<qint64, qint64> personalWordProgressFromRaw(const Json& personalCorpus);

    // How often load() counted afresh, for tests of the cache.
    int computeCount() const { return m_computeCount; }

private:
    struct CacheEntry {
        ToolsOverviewRedesignFeatureLearningData data;
        QString timestamp;
        int replacementRevision = 0;
        int scopeRevision = 0;
    };

    QCoro::Task<std::optional<ToolsOverviewFeatureRemoteStatistics>> awaitRemote(
        QCoro::Task<std::optional<ToolsOverviewFeatureRemoteStatistics>> remote);

    RemoteLoad m_remote;
    TimerFactory m_timers;
    ReviewStateLoad m_reviewState;
    std::optional<CacheEntry> m_cache;
    int m_computeCount = 0;
};

}  // namespace corvanta
