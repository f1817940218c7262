#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/login_user.h"
#include "services/article_listening/article_catalog.h"
#include "services/utils/json.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

namespace corvanta {

class PreferenceStore;

// The home's counts that live outside the practice data; a missing count failed or gave nothing.
struct ToolsOverviewFeatureRemoteStatistics {
    std::optional<qint64> articleCount;
    std::optional<qint64> bookCount;
    std::optional<qint64> noteCount;
    std::optional<qint64> cloudBackupCount;
    std::optional<qint64> localBackupCount;

    bool operator==(const ToolsOverviewFeatureRemoteStatistics&) const = default;
};

// Gathers the five remote counts in parallel, each failure only emptying its own count. The
// whole record is kept per account for 15 minutes and shared while in flight; the two online
// section counts are kept per listening type for the local day, in memory and in the
// preferences, and yesterday's count stands in when today's fetch fails. One instance serves
// the process (shared()); tests make their own over their own sources.
class ToolsOverviewFeatureRemoteStatisticsLoader {
public:
    struct Sources {
        // The online books of a listening type ("type", "language").
        std::function<QCoro::Task<Json>(QString type, QString language)> onlineCorpusBooks;
        // The total of the learner's notes on the server.
        std::function<QCoro::Task<qint64>(LoginUser)> noteCount;
        std::function<QCoro::Task<qint64>(LoginUser)> cloudHistoryCount;
        std::function<QCoro::Task<qint64>()> localBackupCount;
    };

    static constexpr qint64 kCacheSeconds = 15 * 60;

    ToolsOverviewFeatureRemoteStatisticsLoader(Sources sources, Clock nowProvider,
                                               std::function<PreferenceStore*()> preferences);

    // Over the backend of AppConfig, the notes API, the backups and the app's preferences.
    static ToolsOverviewFeatureRemoteStatisticsLoader& shared();

    QCoro::Task<ToolsOverviewFeatureRemoteStatistics> load(LoginUser user);

    // The sum over the active books grouped by name (see sectionCountFromSummary).
    static qint64 calculateSectionCount(const Json& books);
    static qint64 sectionCountFromSummary(const QList<Json>& group);
    static QString formatDayKey(const QDate& date);
    static QString prefDateKey(const QString& type);
    static QString prefCountKey(const QString& type);

private:
    struct CacheEntry {
        SharedTask<ToolsOverviewFeatureRemoteStatistics> pending;
        std::optional<ToolsOverviewFeatureRemoteStatistics> record;
        QDateTime storedAt;
    };
    struct DailyEntry {
        QString dayKey;
        qint64 count = 0;
    };

    QCoro::Task<ToolsOverviewFeatureRemoteStatistics> loadUncached(LoginUser user);
    QCoro::Task<std::optional<qint64>> loadOnlineArticleSectionCount(ArticleListeningType type);
    QCoro::Task<qint64> fetchAndCacheOnlineArticleSectionCount(std::optional<qint64> staleCount,
                                                               bool storeAvailable,
                                                               QString dayKey, QString type);

    Sources m_sources;
    Clock m_now;
    std::function<PreferenceStore*()> m_preferences;
    QHash<QString, CacheEntry> m_sharedCache;
    QHash<QString, DailyEntry> m_dailySectionCache;
    QHash<QString, SharedTask<qint64>> m_inFlightSectionRequests;
};

}  // namespace corvanta
