/*
 * Gathers five counts for a learner: online article and book sections, notes, cloud backups and
 * local backups. A load starts all five sources side by side, turns each failure into a missing
 * count, and keeps the finished record under the user's identity for a limited time. The two
 * online counts pass through a second cache, kept per type and calendar day in memory and in the
 * preference store. Calls that arrive while the same work is running join it through a shared
 * task. Both caches register the running task before awaiting it, and an entry is settled only by
 * the task it holds.
 */
#include "pages/home/learning_data/tools_overview_remote_statistics.h"

#include <QPointer>

#include <algorithm>
#include <memory>

#include "preference_store.h"
#include "services/backend/backend_api.h"
#include "services/learning_notes/learning_notes_api.h"
#include "services/storage/app_preferences.h"
#include "services/sync/data_backup_service.h"
#include "services/utils/text_semantics.h"

namespace corvanta {
namespace {

const QString kLanguage = QStringLiteral("english");

// Fractions are cut toward zero, so 7.9 gives 7, and text goes through the integer parser. Null,
// booleans, arrays and objects give no value, which callers treat as "not stated" rather than 0.
std::optional<qint64> readableInteger(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number()) {
        return static_cast<qint64>(value.get<double>());
    }
    if (value.is_string()) {
        return parseIntegerText(QString::fromStdString(value.get<std::string>()));
    }
    return std::nullopt;
}

// A missing or null name gives an empty string, which makes the caller skip the book. Another
// non-string value is named by its JSON text, so the number 12 becomes "12".
QString trimmedName(const Json& book) {
    const auto found = book.find("corpus_name");
    if (found == book.end() || !found->is_string()) {
        return found == book.end() || found->is_null()
                   ? QString()
                   : jsTrim(QString::fromStdString(jsonDump(*found)));
    }
    return jsTrim(QString::fromStdString(found->get<std::string>()));
}

// Only a readable status other than 1 excludes a book. A missing status, a null or text that is no
// number leaves it active.
bool isActive(const Json& book) {
    const auto found = book.find("status");
    if (found == book.end()) {
        return true;
    }
    const std::optional<qint64> status = readableInteger(*found);
    return !status || *status == 1;
}

// A failed source becomes a missing count; a number is raised to 0.
QCoro::Task<std::optional<qint64>> safe(QCoro::Task<qint64> source) {
    try {
        co_return std::max<qint64>(0, co_await std::move(source));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<qint64>> safeOptional(QCoro::Task<std::optional<qint64>> source) {
    try {
        const std::optional<qint64> value = co_await std::move(source);
        if (!value) {
            co_return std::nullopt;
        }
        co_return std::max<qint64>(0, *value);
    } catch (...) {
        co_return std::nullopt;
    }
}

// Gives guests a real 0 in the same task type as the sources, so both branches of the conditional
// match.
QCoro::Task<qint64> zero() { co_return 0; }

}  // namespace

ToolsOverviewFeatureRemoteStatisticsLoader::ToolsOverviewFeatureRemoteStatisticsLoader(
    Sources sources, Clock nowProvider, std::function<PreferenceStore*()> preferences)
    : m_sources(std::move(sources)),
      m_now(nowProvider ? std::move(nowProvider) : systemClock()),
      m_preferences(std::move(preferences)) {}

ToolsOverviewFeatureRemoteStatisticsLoader& ToolsOverviewFeatureRemoteStatisticsLoader::shared() {
    static ToolsOverviewFeatureRemoteStatisticsLoader loader(
        Sources{
            .onlineCorpusBooks = [](QString type, QString language) -> QCoro::Task<Json> {
                // The deleter runs when the coroutine ends, by return or by exception, so the
                // client outlives the awaited request. Deletion itself is left to the event loop.
                const std::unique_ptr<BackendApi, void (*)(BackendApi*)> api(
                    new BackendApi(), [](BackendApi* owned) {
                        owned->dispose();
                        owned->deleteLater();
                    });
                // The source takes type before language, while the backend call takes language
                // first.
                co_return co_await api->getOnlineCorpusBooks(language, type);
            },
            .noteCount = [](LoginUser user) -> QCoro::Task<qint64> {
                LearningNotesApi notes(new BackendApi());
                try {
                    // Only the total is used, so a page of one note is enough.
                    const LearningNotePageData page = co_await notes.getMyNotes(1, 1, user);
                    notes.dispose();
                    co_return page.total;
                } catch (...) {
                    notes.dispose();
                    throw;
                }
            },
            .cloudHistoryCount = [](LoginUser user) -> QCoro::Task<qint64> {
                auto backups = std::make_shared<DataBackupService>();
                try {
                    const auto history = co_await backups->loadCloudHistory(user);
                    backups->dispose();
                    co_return static_cast<qint64>(history.size());
                } catch (...) {
                    backups->dispose();
                    throw;
                }
            },
            .localBackupCount = []() -> QCoro::Task<qint64> {
                auto backups = std::make_shared<DataBackupService>();
                try {
                    const auto rows = co_await backups->loadLocalBackups();
                    backups->dispose();
                    co_return static_cast<qint64>(rows.size());
                } catch (...) {
                    backups->dispose();
                    throw;
                }
            },
        },
        systemClock(), [] { return &appPreferenceStore(); });
    return loader;
}

// Serves a fresh record, joins a running load, or starts a new one. An expired record falls
// through and its entry is replaced by the new pending load.
QCoro::Task<ToolsOverviewFeatureRemoteStatistics> ToolsOverviewFeatureRemoteStatisticsLoader::load(
    LoginUser user) {
    // Trimming and lower-casing let " A7 " and "a7" share one entry. An empty identity has no key
    // of its own, so its result is not cached.
    const QString key = jsToLowerCase(jsTrim(user.accountIdentity()));
    if (key.isEmpty()) {
        co_return co_await loadUncached(std::move(user));
    }
    if (const auto found = m_sharedCache.constFind(key); found != m_sharedCache.constEnd()) {
        if (!found->record) {
            // Copied out of the entry because the hash may change during the await: the call that
            // began the load clears the entry's task or removes the entry.
            const SharedTask<ToolsOverviewFeatureRemoteStatistics> pending = found->pending;
            co_return co_await pending.result();
        }
        if (found->storedAt.secsTo(m_now()) < kCacheSeconds) {
            co_return *found->record;
        }
    }
    const auto pending = SharedTask<ToolsOverviewFeatureRemoteStatistics>::start(loadUncached(user));
    // Inserted before the await, so a second call for this key finds the task instead of starting
    // all five sources again.
    m_sharedCache.insert(key, CacheEntry{pending, std::nullopt, {}});
    std::optional<ToolsOverviewFeatureRemoteStatistics> record;
    try {
        record = co_await pending.result();
    } catch (...) {
        // The loader lives as long as the process, so the cache is still there.
        if (const auto found = m_sharedCache.constFind(key);
            found != m_sharedCache.constEnd() && found->pending.isSameAs(pending)) {
            m_sharedCache.remove(key);
        }
        throw;
    }
    // The entry is looked up again because iterators may not survive the await. The age counts
    // from completion, not from the start of the load.
    if (auto found = m_sharedCache.find(key);
        found != m_sharedCache.end() && !found->record && found->pending.isSameAs(pending)) {
        found->record = record;
        found->storedAt = m_now();
        found->pending = {};
    }
    co_return *record;
}

QCoro::Task<ToolsOverviewFeatureRemoteStatistics>
ToolsOverviewFeatureRemoteStatisticsLoader::loadUncached(LoginUser user) {
    // A user without an email counts as a guest: notes and cloud backups are 0 without a request,
    // while the online and local counts are still loaded.
    const bool guest = jsTrim(user.email).isEmpty();
    // All five start before any is awaited.
    auto article =
        SharedTask<std::optional<qint64>>::start(
            safeOptional(loadOnlineArticleSectionCount(ArticleListeningType::examMaterial)));
    auto book = SharedTask<std::optional<qint64>>::start(
        safeOptional(loadOnlineArticleSectionCount(ArticleListeningType::classicBook)));
    auto notes = SharedTask<std::optional<qint64>>::start(
        safe(guest ? zero() : m_sources.noteCount(user)));
    auto cloud = SharedTask<std::optional<qint64>>::start(
        safe(guest ? zero() : m_sources.cloudHistoryCount(user)));
    auto local = SharedTask<std::optional<qint64>>::start(safe(m_sources.localBackupCount()));
    ToolsOverviewFeatureRemoteStatistics record;
    record.articleCount = co_await article.result();
    record.bookCount = co_await book.result();
    record.noteCount = co_await notes.result();
    record.cloudBackupCount = co_await cloud.result();
    record.localBackupCount = co_await local.result();
    co_return record;
}

// Looks in memory, then in the preferences, then for a running request, and fetches last. The
// requests are keyed by type alone, so loads for different users share one fetch.
QCoro::Task<std::optional<qint64>>
ToolsOverviewFeatureRemoteStatisticsLoader::loadOnlineArticleSectionCount(
    ArticleListeningType type) {
    // Taken once and handed to the fetch, so a request that runs past midnight is stored under the
    // day it began.
    const QString dayKey = formatDayKey(m_now().date());
    const QString typeValue = articleListeningTypeValue(type);
    if (const auto found = m_dailySectionCache.constFind(typeValue);
        found != m_dailySectionCache.constEnd() && found->dayKey == dayKey) {
        co_return found->count;
    }
    std::optional<qint64> staleCount;
    PreferenceStore* store = m_preferences ? m_preferences() : nullptr;
    if (store) {
        const std::optional<QString> storedDay = store->getString(prefDateKey(typeValue));
        // Read whatever the stored day is. If yesterday's entry holds 40, it is not returned here
        // but goes along as the fallback, and 40 is the answer if today's fetch fails.
        staleCount = store->getInt(prefCountKey(typeValue));
        if (storedDay == dayKey && staleCount) {
            m_dailySectionCache.insert(typeValue, DailyEntry{dayKey, *staleCount});
            co_return *staleCount;
        }
    }
    if (const auto found = m_inFlightSectionRequests.constFind(typeValue);
        found != m_inFlightSectionRequests.constEnd()) {
        const SharedTask<qint64> request = *found;
        co_return co_await request.result();
    }
    const auto request = SharedTask<qint64>::start(
        fetchAndCacheOnlineArticleSectionCount(staleCount, store != nullptr, dayKey, typeValue));
    m_inFlightSectionRequests.insert(typeValue, request);
    // A finished request must leave the table, or a call on a later day would join it and get the
    // old count. The identity check keeps a newer request for the type registered.
    const auto unregister = [this, typeValue, request] {
        if (const auto found = m_inFlightSectionRequests.constFind(typeValue);
            found != m_inFlightSectionRequests.constEnd() && found->isSameAs(request)) {
            m_inFlightSectionRequests.remove(typeValue);
        }
    };
    try {
        const qint64 count = co_await request.result();
        unregister();
        co_return count;
    } catch (...) {
        unregister();
        throw;
    }
}

QCoro::Task<qint64> ToolsOverviewFeatureRemoteStatisticsLoader::fetchAndCacheOnlineArticleSectionCount(
    std::optional<qint64> staleCount, bool storeAvailable, QString dayKey, QString type) {
    qint64 count = 0;
    try {
        count = calculateSectionCount(co_await m_sources.onlineCorpusBooks(type, kLanguage));
    } catch (...) {
        // The old count is returned without being written to either cache, so the day stays
        // unfilled and a later call fetches again. With no old count the error goes on, and the
        // caller's wrapper makes it a missing count.
        if (staleCount) {
            co_return *staleCount;
        }
        throw;
    }
    m_dailySectionCache.insert(type, DailyEntry{dayKey, count});
    if (PreferenceStore* store = storeAvailable && m_preferences ? m_preferences() : nullptr) {
        store->setString(prefDateKey(type), dayKey);
        store->setInt(prefCountKey(type), count);
    }
    co_return count;
}

// Active books are grouped by trimmed name, and each group adds one count. Two "A" rows, the first
// stating 12 sections, and two "B" rows stating none give 12 + 2 = 14. Anything but an array gives
// 0.
qint64 ToolsOverviewFeatureRemoteStatisticsLoader::calculateSectionCount(const Json& books) {
    if (!books.is_array()) {
        return 0;
    }
    QStringList order;
    QHash<QString, QList<Json>> groups;
    for (const Json& book : books) {
        if (!book.is_object() || !isActive(book)) {
            continue;
        }
        const QString name = trimmedName(book);
        if (name.isEmpty()) {
            continue;
        }
        if (!groups.contains(name)) {
            order.append(name);
        }
        groups[name].append(book);
    }
    qint64 total = 0;
    for (const QString& name : order) {
        total += sectionCountFromSummary(groups.value(name));
    }
    return total;
}

// The first readable value ends the search, and values are not summed across rows. All four keys
// are tried on one book before the next, so a row with article_number 8 followed by one with
// sections 20 gives 8. A negative value gives 0, and a group without any readable value counts its
// rows.
qint64 ToolsOverviewFeatureRemoteStatisticsLoader::sectionCountFromSummary(
    const QList<Json>& group) {
    for (const Json& book : group) {
        for (const char* key : {"sections", "article_number", "section_number", "sections_number"}) {
            const auto found = book.find(key);
            if (found == book.end()) {
                continue;
            }
            if (const std::optional<qint64> value = readableInteger(*found)) {
                return std::max<qint64>(0, *value);
            }
        }
    }
    return group.size();
}

// Zero padding gives each day one fixed spelling, with month 3 written as "03". Both caches
// compare this text for equality, so changing the format makes stored days stop matching.
QString ToolsOverviewFeatureRemoteStatisticsLoader::formatDayKey(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString ToolsOverviewFeatureRemoteStatisticsLoader::prefDateKey(const QString& type) {
    return QStringLiteral("home_stats_online_sections_date_") + type;
}

QString ToolsOverviewFeatureRemoteStatisticsLoader::prefCountKey(const QString& type) {
    return QStringLiteral("home_stats_online_sections_") + type;
}

}  // namespace corvanta
