// The statistics service: the corpus filter, how days of several corpora merge, the day windows
// and their labels, the calendar days, and the loads that rebuild the stored record. The tests
// run under TZ=Europe/Berlin.
#include <gtest/gtest.h>

#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "practice_account_fixture.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/statistics/service/learning_statistics_rebuild.h"
#include "services/statistics/service/learning_statistics_service.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"

#include <QSignalSpy>

namespace corvanta {
namespace {

using test::awaitOutcome;
using Service = LearningStatisticsService;

// The expected labels are looked up from this key through UiI18n::tr when a test runs, so they
// hold for whatever language is active.
const QString kToday = QStringLiteral("common.today");

// Wraps the corpora in a version 3, initialized header. It sets neither corpus_data_timestamp nor
// corpus_data_replacement_revision, so a test whose load should accept the record as current has
// to add both stamps itself.
Json record(Json corpora) {
    return {{"version", 3}, {"initialized", true}, {"corpora", std::move(corpora)}};
}

// startOfDay works in the local zone, so the result depends on the TZ the tests run under.
QDateTime midnight(int year, int month, int day) {
    return QDate(year, month, day).startOfDay();
}

TEST(StatisticsAggregation, theFilterCountsItsCorporaAndTheLegacyOne) {
    // The seconds are distinct powers of ten, so the sum shows which corpora went into it: 111 is
    // every one of them, and 101 is a together with __legacy__.
    const Json statistics = record({
        {"a", {{"20240302", {{"practice_duration_seconds", 1}}}}},
        {"b", {{"20240302", {{"practice_duration_seconds", 10}}}}},
        {"__legacy__", {{"20240302", {{"practice_duration_seconds", 100}}}}},
    });
    // A filter that holds no usable name behaves like no filter and gives 111. Once a real name is
    // left, the legacy corpus is still added: " a " is trimmed and gives 1 + 100, and the unknown
    // "c" matches nothing but still gives 100.
    const struct {
        const char* name;
        LearningStatisticsCorpusFilter filter;
        qint64 seconds;
    } cases[] = {
        {"no filter", std::nullopt, 111},
        {"an empty set", QSet<QString>{}, 111},
        {"only blank names", QSet<QString>{" ", "\u3000"}, 111},
        {"one name, trimmed", QSet<QString>{" a "}, 101},
        {"an unknown name", QSet<QString>{"c"}, 100},
    };
    for (const auto& c : cases) {
        const DailyPracticeAggregates aggregates =
            Service::aggregatesFromStatistics(statistics, Service::normalizeCorpusIds(c.filter));
        // The pointer can be dereferenced without a check because the legacy corpus has an entry
        // for this day under each of the filters above.
        EXPECT_EQ(*aggregates.practiceSeconds.find("20240302"), c.seconds) << c.name;
    }
}

TEST(StatisticsAggregation, wordKeysMergeAcrossCorporaWhileNumbersAdd) {
    // The values mix usable and unusable forms on purpose: a negative number, numbers stored as
    // text, a fraction, a string where a list or a day belongs, and an array in place of a corpus.
    // A bad value must drop out alone, without taking the rest of its day or corpus with it.
    const Json statistics = record({
        {"a",
         {{"20240302",
           {{"learned_word_keys", {"k1", "k2", " k1 ", ""}},
            {"pending_review_words", -3},
            {"practice_attempts", "7"},
            {"correct_attempts", "7.5"},
            {"completed_section_keys", {"0:0"}}}},
          {"20240303", "not a day"}}},
        {"b",
         {{"20240302",
           {{"learned_word_keys", {"k1"}},
            {"pending_review_words", 2},
            {"practice_attempts", 7.5},
            {"reviewed_word_keys", "not a list"}}}}},
        {"c", Json::array()},
    });
    const DailyPracticeAggregates aggregates = Service::aggregatesFromStatistics(statistics, {});
    const LearningStatisticsDay day =
        Service::dayFrom(aggregates, midnight(2024, 3, 2), midnight(2024, 3, 2));
    // Corpus a holds k1 and k2 once " k1 " is trimmed and the blank is dropped, and b repeats k1,
    // so the union has 2 keys where adding per-corpus counts would give 3.
    EXPECT_EQ(day.learnedWords, 2);
    EXPECT_EQ(day.reviewedWords, 0);
    // The -3 counts as nothing. Added as it stands, it would give -3 + 2 = -1.
    EXPECT_EQ(day.pendingReviewWords, 2);
    // The text "7" is read as a number and added to 7.5, and the fraction is rounded up rather
    // than cut: 15, not 14. The text "7.5" is no whole number, so the correct attempts below stay
    // at 0.
    EXPECT_EQ(day.practiceAttempts, 15);
    EXPECT_EQ(day.correctAttempts, 0);
    EXPECT_EQ(*aggregates.completedSections.find("20240302"), 1);
    // A day whose value is no object leaves no entry at all, which is why the result is a null
    // pointer and not a zero.
    EXPECT_EQ(aggregates.learnedWords.find("20240303"), nullptr);
}

// The counts read every item as its trimmed text, whether it is stored as that text or needs
// trimming, is no text, lies outside ASCII or is broken UTF-8; the same text in two corpora
// counts once, and the keys the counts stand for are those texts.
TEST(StatisticsAggregation, wordKeysCountAsTheirTrimmedTexts) {
    // Trimming covers the tab and the ideographic space as well as the plain one. Accents are kept
    // apart, so "wort" and "wört" count as 2. The lone byte ff decodes to U+FFFD, the same
    // character that the bytes ef bf bd spell, so the two corpora share one key there.
    const struct {
        const char* name;
        Json a, b;
        qint64 count;
        QStringList keys;
    } cases[] = {
        {"padded and plain", {"k1", " k1"}, {"k1\t"}, 1, {"k1"}},
        {"a number and its text", {5, " 5 "}, {"5"}, 1, {"5"}},
        {"non-ASCII, padded with an ideographic space",
         {"wört", "\u3000wört"},
         {"wort"},
         2,
         {"wort", "wört"}},
        {"broken UTF-8 and its replacement", {"\xff"}, {"\xef\xbf\xbd"}, 1, {"\ufffd"}},
        {"nulls and blanks only", {nullptr, " ", ""}, Json::array(), 0, {}},
    };
    for (const auto& c : cases) {
        const Json statistics = record({
            {"a", {{"20240302", {{"reviewed_word_keys", c.a}}}}},
            {"b", {{"20240302", {{"reviewed_word_keys", c.b}}}}},
        });
        // Counts and key sets come from two separate functions over the same record. Checking both
        // against one table keeps them from drifting apart.
        const DailyPracticeAggregates aggregates =
            Service::aggregatesFromStatistics(statistics, {});
        const DailyWordKeys keys = Service::wordKeysFromStatistics(statistics, {});
        const qint64* count = aggregates.reviewedWords.find("20240302");
        const QSet<QString>* set = keys.reviewed.find("20240302");
        EXPECT_EQ(count ? *count : 0, c.count) << c.name;
        QStringList listed = set ? QStringList(set->begin(), set->end()) : QStringList();
        // A QSet iterates in no fixed order, so the list is sorted before it is compared with the
        // expected one.
        listed.sort();
        EXPECT_EQ(listed, c.keys) << c.name;
        // A day without any usable key must be absent from the map, not present with a zero.
        EXPECT_EQ(count == nullptr, c.count == 0) << c.name;
    }
}

TEST(StatisticsDays, accuracyIsAClampedPercentage) {
    // With 0 attempts the result is 0 whatever the correct count is, so nothing is divided by
    // zero. Otherwise it is correct / attempts * 100 held within 0 to 100: 3 of 4 gives 75, 5 of 4
    // is capped at 100 and -1 of 4 is raised to 0.
    const struct {
        qint64 attempts, correct;
        double percent;
    } cases[] = {{0, 0, 0}, {0, 3, 0}, {4, 3, 75.0}, {4, 5, 100.0}, {4, -1, 0}};
    for (const auto& c : cases) {
        LearningStatisticsDay day;
        day.practiceAttempts = c.attempts;
        day.correctAttempts = c.correct;
        EXPECT_DOUBLE_EQ(day.accuracyPercent(), c.percent) << c.attempts << "/" << c.correct;
    }
}

TEST(StatisticsDays, keysNameRealDatesOnly) {
    // "2024-3-1" and "2024 301" are eight characters long, as is the key with full-width digits,
    // so a length check would let them through: each character has to be an ASCII digit. The dates
    // 20230229, 20241301 and 20240230 have the right form but do not exist in the calendar.
    const struct {
        const char* key;
        std::optional<QDate> date;
    } cases[] = {
        {"20240229", QDate(2024, 2, 29)}, {"20230229", std::nullopt},
        {"20241301", std::nullopt},       {"20240230", std::nullopt},
        {"2024031", std::nullopt},        {"2024-3-1", std::nullopt},
        {"202403011", std::nullopt},      {"2024 301", std::nullopt},
        {"２０２４0301", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> date = Service::dateFromKey(QString::fromUtf8(c.key));
        EXPECT_EQ(date ? std::optional<QDate>(date->date()) : std::nullopt, c.date) << c.key;
        if (date) {
            EXPECT_EQ(date->time(), QTime(0, 0)) << c.key;
        }
    }
}

TEST(StatisticsDays, windowsRunOldestFirstAndLabelTodayOnly) {
    const QDateTime today = midnight(2024, 3, 5);
    const LearningStatisticsState state = Service::stateFrom({}, today);
    // These checks are fatal because first() and last() below must not be called on an empty list.
    ASSERT_EQ(state.daysAroundToday.size(), 7);
    ASSERT_EQ(state.lastSevenDays.size(), 7);
    ASSERT_EQ(state.lastThirtyDays.size(), 30);
    // The window around today reaches three days to each side, while the other two end today.
    // Thirty days ending on 5 March start 29 days earlier, which is 5 February as 2024 has a 29
    // February.
    EXPECT_EQ(state.daysAroundToday.first().date, midnight(2024, 3, 2));
    EXPECT_EQ(state.daysAroundToday.last().date, midnight(2024, 3, 8));
    EXPECT_EQ(state.lastSevenDays.last().date, today);
    EXPECT_EQ(state.lastThirtyDays.first().date, midnight(2024, 2, 5));
    QStringList labels;
    for (const LearningStatisticsDay& day : state.daysAroundToday) {
        labels.append(day.label);
    }
    const QString todayText = UiI18n::tr(kToday);
    EXPECT_EQ(labels, (QStringList{"02", "03", "04", todayText, "06", "07", "08"}));
    EXPECT_EQ(state.lastThirtyDays.last().label, todayText);
}

TEST(StatisticsDays, stepsAreExactly24HoursAcrossDaylightSavingChanges) {
    // Known limitation (docs/decisions): the 23-hour spring day makes the next step land at
    // 01:00, the 25-hour autumn day makes one land at 23:00 of the same date.
    const LearningStatisticsState spring = Service::stateFrom({}, midnight(2024, 3, 30));
    // Index 3 is today, so index 5 is 48 hours after midnight on 30 March. The clock skips an hour
    // on 31 March, which puts that step at 01:00 on 1 April.
    EXPECT_EQ(spring.daysAroundToday[5].date, QDateTime(QDate(2024, 4, 1), QTime(1, 0)));
    EXPECT_EQ(spring.daysAroundToday[5].label, "01");
    const LearningStatisticsState autumn = Service::stateFrom({}, midnight(2024, 10, 27));
    QStringList keys;
    for (const LearningStatisticsDay& day : autumn.daysAroundToday) {
        keys.append(LearningStatisticsStorage::dayKey(day.date));
    }
    // 24 hours after midnight on 27 October is 23:00 on the same date, so that key appears twice,
    // and the later steps stay at 23:00. The window therefore ends on the 29th and not on the
    // 30th.
    EXPECT_EQ(keys, (QStringList{"20241024", "20241025", "20241026", "20241027", "20241027",
                                 "20241028", "20241029"}));
}

TEST(StatisticsDays, aStateFromYesterdayStillFindsToday) {
    const QDateTime now = QDateTime::currentDateTime();
    // today() goes by the current clock and not by the day the state was built for. Built for
    // yesterday, the window still reaches two days past now. Built for five days ago, it ends two
    // days before now, so there is nothing to find.
    const LearningStatisticsState state =
        Service::stateFrom({}, Service::dateOnly(now).addDays(-1));
    ASSERT_TRUE(state.today());
    EXPECT_EQ(state.today()->date.date(), now.date());
    EXPECT_FALSE(Service::stateFrom({}, Service::dateOnly(now).addDays(-5)).today());
}

TEST(StatisticsDays, calendarDaysCoverEveryDayWithSomething) {
    // The days stand out of order, one key has dashes and one day holds only a zero, so the result
    // shows both the order of the list and what is left out of it.
    const Json statistics = record({
        {"a",
         {{"20240303", {{"reviewed_word_keys", {"k"}}}},
          {"20240302", {{"learned_word_keys", {"k"}}, {"practice_duration_seconds", 90}}},
          {"20240229", {{"completed_section_keys", {"0:1"}}}},
          {"2024-03-01", {{"learned_word_keys", {"x"}}}},
          {"20240304", {{"practice_attempts", 0}}}}},
    });
    const DailyPracticeAggregates aggregates = Service::aggregatesFromStatistics(statistics, {});
    const LearningStatisticsCalendarDays days =
        Service::calendarDaysFrom(aggregates, midnight(2024, 3, 2));
    QStringList keys;
    for (const auto& [key, day] : days) {
        keys.append(key);
    }
    // Learned keys first, then the new keys of the other maps; no entry for invalid keys or days
    // without anything.
    EXPECT_EQ(keys, (QStringList{"20240302", "20240303", "20240229"}));
    EXPECT_EQ(days[0].second.label, UiI18n::tr(kToday));
    EXPECT_EQ(days[0].second.practiceSeconds, 90);
    // This day is listed because of its completed section alone. That count is no part of the
    // day's own values, so the entry equals one with just a date and a label.
    EXPECT_EQ(days[2].second, (LearningStatisticsDay{midnight(2024, 2, 29), "29"}));
    const LearningStatisticsState state = Service::stateFrom(aggregates, midnight(2024, 3, 2));
    // The totals are not limited to valid days: the word stored under "2024-03-01" counts here
    // although the calendar leaves that key out, which makes 2 with the one from 20240302.
    EXPECT_EQ(state.totalLearnedWords, 2);
    EXPECT_EQ(state.totalReviewedWords, 1);
}

// Loads against the practice data store of a signed-in account.
class StatisticsLoad : public ::testing::Test {
protected:
    // A fatal assertion ends only this helper and not the test that called it. value_or(false)
    // makes a save that ended without a value fail just like one that returned false.
    void givenPracticeData(Json data) {
        PracticeDataSaveOptions options;
        options.notifyCloudSync = false;
        ASSERT_TRUE(awaitOutcome(PracticeDataStorage().saveCorpusData(std::move(data), options))
                        .value.value_or(false));
    }
    void givenStatistics(const Json& statistics) {
        testing::PracticeAccountFixture::givenStored("learning_statistics", statistics);
    }
    Json stored() { return testing::PracticeAccountFixture::stored("learning_statistics"); }
    // Each call uses a new Service, so whatever a second load knows of the first must come from
    // storage or shared state. A failed load is reported here and yields a default state, so that
    // the caller gets a value either way.
    LearningStatisticsState load(bool nonBlocking = false) {
        Service service({}, {}, nonBlocking);
        auto outcome = awaitOutcome(service.load());
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(LearningStatisticsState{});
    }
    // Today's practice data: one word answered right now.
    static Json todaysPractice(const char* timestamp) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        Json data = Json::object();
        data["book"] = Json::array({Json{
            {"chapter_data",
             Json::array({Json{
                 {"id", "s"},
                 {"words_data",
                  Json::array({Json{
                      {"id", "w"},
                      {"word", "apple"},
                      {"input_history",
                       Json::array({Json{{"t", now}, {"v", "apple"}, {"r", true}}})}}})}}})}}});
        if (timestamp) {
            data["timestamp"] = timestamp;
        }
        return data;
    }
    // Comparing this counter before and after a load shows whether the load wrote a record.
    static int revision() { return LearningStatisticsStorage::revision().value(); }

    // GoogleTest creates a new fixture object for each test, so the account is set up afresh every
    // time.
    testing::PracticeAccountFixture account{"statistics@example.com"};
};

TEST_F(StatisticsLoad, aMissingRecordIsRebuiltStampedAndStored) {
    givenPracticeData(todaysPractice("1700000000"));
    const LearningStatisticsState state = load();
    ASSERT_TRUE(state.today());
    EXPECT_EQ(state.today()->learnedWords, 1);
    EXPECT_EQ(state.today()->correctAttempts, 1);
    const Json saved = stored();
    // The rebuilt record carries the timestamp and replacement revision of the practice data it
    // was built from. A later load compares these two to decide whether the record is still
    // current.
    EXPECT_EQ(saved["corpus_data_timestamp"], "1700000000");
    EXPECT_EQ(saved["corpus_data_replacement_revision"],
              PracticeDataRevisions::instance().replacementRevision());
}

TEST_F(StatisticsLoad, aCurrentRecordIsReadAsStored) {
    givenPracticeData(todaysPractice("1700000000"));
    const QString today = LearningStatisticsStorage::dayKey(QDateTime::currentDateTime());
    // The content differs from the practice data on purpose. A rebuild would answer 1 learned and
    // 0 reviewed words, so 0 learned and 2 reviewed can only come from the stored record.
    Json statistics =
        record({{"other", {{today.toStdString(), {{"reviewed_word_keys", {"x", "y"}}}}}}});
    // The padding shows that timestamps are compared trimmed. If they were not, this record would
    // count as stale and be rebuilt.
    statistics["corpus_data_timestamp"] = " 1700000000 ";
    statistics["corpus_data_replacement_revision"] =
        PracticeDataRevisions::instance().replacementRevision();
    givenStatistics(statistics);
    // Taken after givenStatistics, so that the test's own write is not mistaken for one made by
    // the load.
    const int before = revision();
    const LearningStatisticsState state = load();
    EXPECT_EQ(state.today()->reviewedWords, 2);
    EXPECT_EQ(state.today()->learnedWords, 0);
    EXPECT_EQ(revision(), before);
}

TEST_F(StatisticsLoad, staleOrUnbuiltRecordsAreRebuilt) {
    // Each record differs from a current one in a single respect, so a failure names the check
    // that broke. The corpora are empty, so a record used without a rebuild would answer 0 words
    // instead of 1.
    const struct {
        const char* name;
        const char* practiceTimestamp;
        Json statistics;
        // How far the record's replacement revision is behind the practice data's.
        int revisionsBehind = 0;
    } cases[] = {
        {"version 2",
         "1700000000",
         {{"version", 2},
          {"initialized", true},
          {"corpora", Json::object()},
          {"corpus_data_timestamp", "1700000000"},
          {"corpus_data_replacement_revision", 0}}},
        {"another timestamp",
         "1700000000",
         {{"version", 3},
          {"initialized", true},
          {"corpora", Json::object()},
          {"corpus_data_timestamp", "1600000000"},
          {"corpus_data_replacement_revision", 0}}},
        // The same timestamp, but the practice data was replaced (a restore) since.
        {"another replacement revision",
         "1700000000",
         {{"version", 3},
          {"initialized", true},
          {"corpora", Json::object()},
          {"corpus_data_timestamp", "1700000000"}},
         1},
        // Rebuilt on every load while the practice data has no timestamp (kept as designed).
        {"no practice timestamp",
         nullptr,
         {{"version", 3},
          {"initialized", true},
          {"corpora", Json::object()},
          {"corpus_data_replacement_revision", 0}}},
    };
    for (const auto& c : cases) {
        givenPracticeData(todaysPractice(c.practiceTimestamp));
        // The revision is read after the practice data is saved, so any change the save makes to
        // it is included. It replaces the value from the table, which leaves revisionsBehind alone
        // to decide whether the revisions differ.
        Json statistics = c.statistics;
        statistics["corpus_data_replacement_revision"] =
            PracticeDataRevisions::instance().replacementRevision() - c.revisionsBehind;
        givenStatistics(statistics);
        EXPECT_EQ(load().today()->learnedWords, 1) << c.name;
        // The second load has to give the same answer whether it reads the record the first one
        // stored or, without a practice timestamp, rebuilds it again.
        EXPECT_EQ(load().today()->learnedWords, 1) << c.name;
    }
}

TEST_F(StatisticsLoad, aNonBlockingLoadAnswersTheStoredRecordAndRebuildsBehind) {
    givenPracticeData(todaysPractice("1700000000"));
    // The spy has to exist before the load starts, or a write made while the load is awaited would
    // go unseen.
    QSignalSpy written(&LearningStatisticsStorage::revision(), &RevisionCounter::valueChanged);
    EXPECT_EQ(load(true).today()->learnedWords, 0);
    // The count is checked first because wait() returns true only for a further signal. If the
    // write has already happened, waiting for another would run into the timeout.
    ASSERT_TRUE(written.count() > 0 || written.wait(5000));
    EXPECT_EQ(load(true).today()->learnedWords, 1);
}

// Reads the legacy practice-time preference through a store that runs a step on that read,
// which only the rebuild makes.
class WatchedPreferences final : public PreferenceStore {
public:
    std::function<void()> onDurationRead;
    // Runs once on a load's read of the old record, which happens on the UI thread.
    std::function<void()> onStatisticsRead;
    // How often the rebuild's reads came by.
    mutable int durationReads = 0;
    // The hooks run before the value is fetched, so the caller sees whatever they changed in the
    // store. std::exchange empties a hook before calling it, so a load started inside the hook can
    // read the same key without running it again.
    std::optional<QString> getString(const QString& key) const override {
        const bool duration =
            key.startsWith(QLatin1String(LearningStatisticsStorage::kLegacyDurationKey));
        durationReads += duration ? 1 : 0;
        // The hook members have to be cleared from a const method. The cast is valid because the
        // tests create the object as non-const.
        auto* self = const_cast<WatchedPreferences*>(this);
        if (duration && onDurationRead) {
            std::exchange(self->onDurationRead, nullptr)();
        }
        if (key.contains(QLatin1String(LearningStatisticsStorage::kLegacyStatisticsKey)) &&
            onStatisticsRead) {
            std::exchange(self->onStatisticsRead, nullptr)();
        }
        return m_store.getString(key);
    }
    std::optional<bool> getBool(const QString& key) const override { return m_store.getBool(key); }
    std::optional<qint64> getInt(const QString& key) const override { return m_store.getInt(key); }
    std::optional<double> getDouble(const QString& key) const override {
        return m_store.getDouble(key);
    }
    std::optional<QStringList> getStringList(const QString& key) const override {
        return m_store.getStringList(key);
    }
    bool contains(const QString& key) const override { return m_store.contains(key); }
    QStringList keys() const override { return m_store.keys(); }
    bool setString(const QString& key, const QString& value) override {
        return m_store.setString(key, value);
    }
    bool setBool(const QString& key, bool value) override { return m_store.setBool(key, value); }
    bool setInt(const QString& key, qint64 value) override { return m_store.setInt(key, value); }
    bool setDouble(const QString& key, double value) override {
        return m_store.setDouble(key, value);
    }
    bool setStringList(const QString& key, const QStringList& value) override {
        return m_store.setStringList(key, value);
    }
    bool remove(const QString& key) override { return m_store.remove(key); }
    bool clear() override { return m_store.clear(); }
    bool reload() override { return true; }

private:
    MemoryPreferenceStore m_store;
};

TEST_F(StatisticsLoad, anAccountSwitchDuringTheRebuildStoresNothing) {
    // GIVEN stale statistics, and another account signing in while the rebuild reads
    givenPracticeData(todaysPractice("1700000000"));
    auto preferences = std::make_unique<WatchedPreferences>();
    // The hook fires on a read that the rebuild makes, so the account changes after the rebuild
    // has begun and before its record could be saved.
    preferences->onDurationRead = [] {
        PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    };
    installAppPreferenceStore(std::move(preferences));
    // WHEN the load ends
    const LearningStatisticsState state = load();
    // THEN it still answers what it built, and neither account received the record
    EXPECT_EQ(state.today()->learnedWords, 1);
    // Waiting for pending writes matters here: a save that was merely late would otherwise escape
    // the two null checks, first for the new account and then for the original one.
    awaitOutcome(LearningStatisticsStorage::whenWritesIdle());
    EXPECT_TRUE(stored().is_null());
    PracticeDataStorage::bindAccount(QStringLiteral("statistics@example.com"));
    EXPECT_TRUE(stored().is_null());
}

TEST_F(StatisticsLoad, loadsThatMeetARebuildUnderWayAwaitIt) {
    // GIVEN stale statistics, and loads of several filters and modes starting together
    givenPracticeData(todaysPractice("1700000000"));
    auto owned = std::make_unique<WatchedPreferences>();
    // The raw pointer stays usable after the move because the installed store keeps the same
    // object alive. The test needs it to read the counter later.
    WatchedPreferences* preferences = owned.get();
    installAppPreferenceStore(std::move(owned));
    // The tasks are taken by value, so the coroutine's own frame keeps them alive while it is
    // suspended. Awaiting them in turn does not make them run in turn, as a QCoro task starts when
    // it is called.
    auto all = [](std::vector<QCoro::Task<LearningStatisticsState>> loads)
        -> QCoro::Task<std::vector<LearningStatisticsState>> {
        std::vector<LearningStatisticsState> states;
        for (auto& load : loads) {
            states.push_back(co_await std::move(load));
        }
        co_return states;
    };
    std::vector<QCoro::Task<LearningStatisticsState>> loads;
    // Each Service here is a temporary that is gone at the end of its statement while its load may
    // still be running, so a load must not rely on the object that started it.
    loads.push_back(Service().load());
    loads.push_back(Service({}, {}, true).load());
    loads.push_back(Service().load(QSet<QString>{"other"}));
    loads.push_back(Service().load(QSet<QString>{"book"}));
    loads.push_back(Service().load());
    // WHEN they end
    auto outcome = awaitOutcome(all(std::move(loads)));
    ASSERT_FALSE(outcome.error);
    awaitOutcome(LearningStatisticsStorage::whenWritesIdle());
    const int sharedReads = preferences->durationReads;
    // THEN each load answers the rebuilt record under its own filter
    const std::vector<LearningStatisticsState>& states = *outcome.value;
    ASSERT_EQ(states.size(), 5u);
    // The practice data lies in the corpus "book". The second load is non-blocking and answers
    // from before the rebuild, and the third filters for a corpus without data, so both see 0.
    const qint64 expected[] = {1, 0, 0, 1, 1};
    for (std::size_t i = 0; i < states.size(); ++i) {
        ASSERT_TRUE(states[i].today()) << i;
        EXPECT_EQ(states[i].today()->learnedWords, expected[i]) << i;
    }
    // AND a later stale load rebuilds again rather than finding the finished one, reading what
    // all five read together: they made one rebuild
    givenPracticeData(todaysPractice("1700000001"));
    EXPECT_EQ(load().today()->learnedWords, 1);
    // Without this check the comparison below would also hold for 0 reads, when the hook key was
    // not read at all.
    EXPECT_GT(sharedReads, 0);
    // If one rebuild makes n reads, the later load adds n. Had the five loads made two rebuilds,
    // sharedReads would be 2n and the two sides would differ.
    EXPECT_EQ(preferences->durationReads - sharedReads, sharedReads);
    EXPECT_EQ(stored()["corpus_data_timestamp"], "1700000001");
}

TEST_F(StatisticsLoad, aLoadThatReadTheRecordBeforeARebuildEndedTakesItsResult) {
    // GIVEN stale statistics, and a load that has read them when another load's rebuild runs
    // and ends, record saved, before the first load goes on
    givenPracticeData(todaysPractice("1700000000"));
    auto owned = std::make_unique<WatchedPreferences>();
    WatchedPreferences* preferences = owned.get();
    installAppPreferenceStore(std::move(owned));
    std::optional<LearningStatisticsState> other;
    // The inner load runs to its end inside the first load's read. The hook is already cleared by
    // then, so the inner load's own read of that key does not start a third one.
    preferences->onStatisticsRead = [&] { other = load(); };
    // WHEN the first load ends
    const LearningStatisticsState first = load();
    // An empty value here means the hook did not run, and then the loads did not overlap in the
    // way this test is about.
    ASSERT_TRUE(other && other->today());
    awaitOutcome(LearningStatisticsStorage::whenWritesIdle());
    const int sharedReads = preferences->durationReads;
    // THEN it answers the other's rebuilt record, which was the only rebuild: a later stale
    // load, rebuilding alone, reads as often as both together
    EXPECT_EQ(other->today()->learnedWords, 1);
    ASSERT_TRUE(first.today());
    EXPECT_EQ(first.today()->learnedWords, 1);
    givenPracticeData(todaysPractice("1700000001"));
    EXPECT_EQ(load().today()->learnedWords, 1);
    EXPECT_GT(sharedReads, 0);
    EXPECT_EQ(preferences->durationReads - sharedReads, sharedReads);
    EXPECT_EQ(stored()["corpus_data_timestamp"], "1700000001");
}

// A record of 200 000 keys (one corpus with a day for every key) is read at the start like any
// other: finding each key must not walk the ones before it.
TEST_F(StatisticsLoad, aRecordOf200000DaysIsReadAsStored) {
    givenPracticeData(todaysPractice("1700000000"));
    const QString today = LearningStatisticsStorage::dayKey(QDateTime::currentDateTime());
    Json days = Json::object();
    for (int i = 0; i < 200000; ++i) {
        // The keys run from "11000000" to "11199999", so each has eight digits, none repeats and
        // none can be today's. With today's entry added below, the corpus has 200001 days.
        days["1" + std::to_string(1000000 + i)] = {{"practice_attempts", 1}};
    }
    days[today.toStdString()] = {{"reviewed_word_keys", {"x", "y"}}};
    Json statistics = record({{"other", std::move(days)}});
    statistics["corpus_data_timestamp"] = "1700000000";
    statistics["corpus_data_replacement_revision"] =
        PracticeDataRevisions::instance().replacementRevision();
    givenStatistics(statistics);
    // Cleared so that the load has to take the large record from storage rather than from a copy
    // left in memory by the setup above.
    PracticeDataStorage::clearMemoryCacheOnly();

    const LearningStatisticsState state = load();

    ASSERT_TRUE(state.today());
    EXPECT_EQ(state.today()->reviewedWords, 2);
    // The corpus "other" still has its full size, so the load did not replace the record with one
    // rebuilt from the practice data, which knows only "book".
    EXPECT_EQ(stored()["corpora"]["other"].size(), 200001u);
}

TEST_F(StatisticsLoad, aGuestSeesZeros) {
    givenPracticeData(todaysPractice("1700000000"));
    // The practice data is saved while the account is still bound, so there is something that
    // could wrongly show up once nobody is signed in.
    PracticeDataStorage::bindAccount(std::nullopt);
    const LearningStatisticsState state = load();
    EXPECT_EQ(state.totalLearnedWords, 0);
}

}  // namespace
}  // namespace corvanta
