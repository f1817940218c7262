// Practice time: cutting intervals at local midnights (Europe/Berlin, over both daylight-saving
// changes), the copy into the statistics days, the dictation gate, failed saves and migration.
#include "../storage/practice_store_fixture.h"

#include "services/practice_data/practice_data_layout.h"
#include "services/statistics/learning_statistics_storage.h"

#include "preference_store.h"

#include <QtGlobal>

#include <ctime>

namespace corvanta::testing {
namespace {

using practice_layout::kMetadataKey;
using practice_layout::parseJsonText;

// Day keys are local dates: a fixed zone with daylight saving, set before Qt reads the zone.
const bool kBerlinTime = [] {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

const QString kEmail = QStringLiteral("learner@example.com");

QDateTime at(int year, int month, int day, int hour, int minute = 0, int second = 0, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

class DurationTest : public PracticeStoreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kBerlinTime);
        PracticeStoreTest::SetUp();
        PracticeDataStorage::bindAccount(kEmail);
    }

    // Bounded, so that a cut at midnight that never ends fails here instead of hanging.
    void add(const QDateTime& start, const QDateTime& end, const QString& corpus = "b1") {
        const test::Outcome<bool> outcome = test::awaitOutcome(
            LearningStatisticsStorage::addPracticeInterval(start, end, corpus),
            std::chrono::seconds(5));
        EXPECT_TRUE(outcome.value && !outcome.error)
            << "interval " << start.toString(Qt::ISODateWithMs).toStdString() << " to "
            << end.toString(Qt::ISODateWithMs).toStdString();
    }
    // The field in the metadata file; null when it is not there.
    Json storedDuration() {
        const std::optional<QString> text = stored(kMetadataKey);
        const Json metadata = text ? parseJsonText(*text) : Json::object();
        return metadata.contains("dictation_duration") ? metadata["dictation_duration"] : Json();
    }
    DailyDurationSeconds daily() {
        return run(LearningStatisticsStorage::readDailyDurationSeconds());
    }
    int revision() const { return LearningStatisticsStorage::revision().value(); }
};

TEST_F(DurationTest, CutsIntervalsAtLocalMidnightsIntoWholeSecondsPerDay) {
    struct Case {
        const char* name;
        QDateTime start;
        QDateTime end;
        QString corpus;
        const char* expected;  // the stored field; "" for none
    };
    const std::vector<Case> cases = {
        {"across one midnight", at(2024, 1, 10, 23, 59, 30), at(2024, 1, 11, 0, 0, 45), "b1",
         R"({"global":{"20240110":30,"20240111":45},)"
         R"("by_corpus":{"b1":{"20240110":30,"20240111":45}}})"},
        {"three midnights: full days of 86400 s", at(2024, 1, 10, 22), at(2024, 1, 13, 1), " b1 ",
         R"({"global":{"20240110":7200,"20240111":86400,"20240112":86400,"20240113":3600},)"
         R"("by_corpus":{"b1":{"20240110":7200,"20240111":86400,"20240112":86400,)"
         R"("20240113":3600}}})"},
        {"the March change gives a day of 23 hours", at(2024, 3, 30, 12), at(2024, 4, 1, 0), "b1",
         R"({"global":{"20240330":43200,"20240331":82800},)"
         R"("by_corpus":{"b1":{"20240330":43200,"20240331":82800}}})"},
        {"the October change gives a day of 25 hours", at(2024, 10, 27, 0), at(2024, 10, 28, 0),
         "b1", R"({"global":{"20241027":90000},"by_corpus":{"b1":{"20241027":90000}}})"},
        {"each segment is truncated on its own", at(2024, 1, 10, 23, 59, 59, 500),
         at(2024, 1, 11, 0, 0, 1, 200), "", R"({"global":{"20240111":1},"by_corpus":{}})"},
        {"under a second changes nothing", at(2024, 1, 10, 8), at(2024, 1, 10, 8, 0, 0, 999), "b1",
         ""},
        {"an end before the start changes nothing", at(2024, 1, 10, 8), at(2024, 1, 10, 7), "b1",
         ""},
    };
    int account = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeDataStorage::bindAccount(QStringLiteral("case%1@example.com").arg(++account));
        add(c.start, c.end, c.corpus);
        if (*c.expected == '\0') {
            EXPECT_TRUE(storedDuration().is_null());
        } else {
            EXPECT_EQ(storedDuration(), Json::parse(c.expected));
        }
    }
}

TEST_F(DurationTest, AddsUpAndMirrorsIntoInitialisedStatisticsWithoutALocalChange) {
    // Not initialised: only the duration field changes
    const Json old = {{"version", 2}, {"initialized", true}};
    ASSERT_TRUE(run(PracticeDataStorage().saveField("learning_statistics", old, false)));
    const int before = revision();
    add(at(2024, 1, 10, 8), at(2024, 1, 10, 8, 1));
    EXPECT_EQ(revision(), before + 1);
    EXPECT_EQ(run(PracticeDataStorage::readCorpusField("learning_statistics")), old);

    // Initialised: the seconds also land in the day records, "__legacy__" for no book
    const Json statistics = {{"version", 3}, {"initialized", true}, {"corpora", Json::object()}};
    ASSERT_TRUE(run(PracticeDataStorage().saveField("learning_statistics", statistics, false)));
    add(at(2024, 1, 10, 23, 59), at(2024, 1, 11, 0, 1));
    add(at(2024, 1, 11, 9), at(2024, 1, 11, 9, 0, 10), "  ");

    EXPECT_EQ(storedDuration(),
              Json::parse(R"({"global":{"20240110":120,"20240111":70},)"
                          R"("by_corpus":{"b1":{"20240110":120,"20240111":60}}})"));
    const std::optional<Json> days = run(LearningStatisticsStorage::readLearningStatistics());
    ASSERT_TRUE(days);
    EXPECT_EQ((*days)["corpora"],
              Json::parse(R"({"b1":{"20240110":{"practice_duration_seconds":60},)"
                          R"("20240111":{"practice_duration_seconds":60}},)"
                          R"("__legacy__":{"20240111":{"practice_duration_seconds":10}}})"));
    EXPECT_EQ(revision(), before + 3);
    // No local change: no timestamp, no upload
    EXPECT_FALSE(parseJsonText(*stored(kMetadataKey)).contains("timestamp"));
    EXPECT_EQ(run(LearningStatisticsStorage::readDailyDurationSecondsByCorpus()).value("b1"),
              (DailyDurationSeconds{{"20240110", 120}, {"20240111", 60}}));
}

TEST_F(DurationTest, QueuesDuringADictationAndDropsSecondsOfAnotherAccount) {
    LearningStatisticsStorage::beginInteractivePracticeSession();
    add(at(2024, 1, 10, 8), at(2024, 1, 10, 8, 0, 30));
    add(at(2024, 1, 10, 9), at(2024, 1, 10, 9, 0, 15), "b2");
    add(at(2024, 1, 10, 10), at(2024, 1, 10, 10, 0, 5));
    EXPECT_TRUE(daily().isEmpty());

    run(LearningStatisticsStorage::flushPendingPracticeIntervals(false));
    EXPECT_TRUE(daily().isEmpty());
    run(LearningStatisticsStorage::flushPendingPracticeIntervals(true));
    EXPECT_EQ(daily(), (DailyDurationSeconds{{"20240110", 50}}));
    EXPECT_EQ(storedDuration()["by_corpus"],
              Json::parse(R"({"b1":{"20240110":35},"b2":{"20240110":15}})"));

    // Seconds queued for this account are not written into the next one
    add(at(2024, 1, 11, 8), at(2024, 1, 11, 8, 1));
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    run(LearningStatisticsStorage::flushPendingPracticeIntervals(true));
    EXPECT_TRUE(storedDuration().is_null());
    PracticeDataStorage::bindAccount(kEmail);
    run(LearningStatisticsStorage::flushPendingPracticeIntervals(true));
    EXPECT_EQ(daily(), (DailyDurationSeconds{{"20240110", 50}}));
    LearningStatisticsStorage::endInteractivePracticeSession();
}

TEST_F(DurationTest, AFailedSaveKeepsItsSecondsQueuedForItsOwnAccount) {
    const QString metadataKey = PracticeDataAccountScope::keyFor(kMetadataKey);
    files->failWrite = [&](const QString& key) { return key == metadataKey; };
    const int before = revision();

    // WHEN the save of an interval fails
    add(at(2024, 1, 10, 8), at(2024, 1, 10, 8, 0, 40));
    EXPECT_EQ(revision(), before);
    EXPECT_TRUE(daily().isEmpty());

    // THEN its seconds wait with newer ones and the next flush writes them all
    LearningStatisticsStorage::beginInteractivePracticeSession();
    add(at(2024, 1, 10, 9), at(2024, 1, 10, 9, 0, 2));
    files->failWrite = nullptr;
    run(LearningStatisticsStorage::flushPendingPracticeIntervals(true));
    EXPECT_EQ(daily(), (DailyDurationSeconds{{"20240110", 42}}));
    EXPECT_EQ(revision(), before + 1);

    // AND seconds of a failed flush are not handed to the account bound afterwards
    add(at(2024, 1, 11, 9), at(2024, 1, 11, 9, 0, 7));
    files->failWrite = [&](const QString& key) { return key == metadataKey; };
    run(LearningStatisticsStorage::flushPendingPracticeIntervals(true));
    files->failWrite = nullptr;
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    run(LearningStatisticsStorage::flushPendingPracticeIntervals(true));
    EXPECT_TRUE(storedDuration().is_null());
    PracticeDataStorage::bindAccount(kEmail);
    run(LearningStatisticsStorage::flushPendingPracticeIntervals(true));
    EXPECT_EQ(daily(), (DailyDurationSeconds{{"20240110", 42}}));
    LearningStatisticsStorage::endInteractivePracticeSession();
}

TEST_F(DurationTest, ASaveWhoseSecondWriteFailsCountsItsSecondsOnceWhenRetried) {
    // GIVEN initialised statistics, so that a save writes their shard and the metadata
    const Json statistics = {{"version", 3}, {"initialized", true}, {"corpora", Json::object()}};
    ASSERT_TRUE(run(PracticeDataStorage().saveField("learning_statistics", statistics, false)));
    const QString metadataKey = PracticeDataAccountScope::keyFor(kMetadataKey);

    // WHEN 40 seconds are saved while the metadata cannot be written, then flushed again
    files->failWrite = [&](const QString& key) { return key == metadataKey; };
    add(at(2024, 1, 10, 8), at(2024, 1, 10, 8, 0, 40));
    files->failWrite = nullptr;
    run(LearningStatisticsStorage::flushPendingPracticeIntervals(true));

    // THEN both records hold the 40 seconds once
    EXPECT_EQ(daily(), (DailyDurationSeconds{{"20240110", 40}}));
    PracticeDataStorage::clearMemoryCacheOnly();
    const std::optional<Json> days = run(LearningStatisticsStorage::readLearningStatistics());
    ASSERT_TRUE(days);
    EXPECT_EQ((*days)["corpora"]["b1"]["20240110"]["practice_duration_seconds"], 40);
}

TEST_F(DurationTest, LegacyPreferencesAreReadMigratedAndRemoved) {
    const QString globalKey = PracticeDataAccountScope::keyFor("corvanta_daily_dictation_duration");
    const QString byCorpusKey =
        PracticeDataAccountScope::keyFor("corvanta_daily_dictation_duration_by_corpus");
    appPreferenceStore().setString(globalKey, R"({"20240101":"120","20240102":120.4,"x":"y"})");
    appPreferenceStore().setString(byCorpusKey, R"({"b1":{"20240101":120},"b2":"bad"})");

    EXPECT_EQ(daily(), (DailyDurationSeconds{{"20240101", 120}, {"20240102", 120}, {"x", 0}}));
    // The read does not wait for its migration, which runs on the write queue.
    run(LearningStatisticsStorage::whenWritesIdle());
    EXPECT_EQ(storedDuration(), Json::parse(R"({"global":{"20240101":120,"20240102":120,"x":0},)"
                                            R"("by_corpus":{"b1":{"20240101":120},"b2":{}}})"));
    EXPECT_FALSE(appPreferenceStore().contains(globalKey));
    EXPECT_FALSE(appPreferenceStore().contains(byCorpusKey));

    // A stored field that is no map reads as empty and is not replaced by legacy data
    ASSERT_TRUE(run(PracticeDataStorage().saveField("dictation_duration", "broken", false)));
    appPreferenceStore().setString(globalKey, R"({"20240101":5})");
    EXPECT_TRUE(daily().isEmpty());
    EXPECT_EQ(storedDuration(), "broken");
    // The first save replaces it
    add(at(2024, 1, 3, 8), at(2024, 1, 3, 8, 0, 9), "");
    EXPECT_EQ(daily(), (DailyDurationSeconds{{"20240103", 9}}));
}

TEST_F(DurationTest, TheFirstSaveStartsFromLegacySecondsAndNobodySignedInRecordsNothing) {
    const QString globalKey = PracticeDataAccountScope::keyFor("corvanta_daily_dictation_duration");
    appPreferenceStore().setString(globalKey, R"({"20240101":100})");
    add(at(2024, 1, 1, 8), at(2024, 1, 1, 8, 0, 5));
    EXPECT_EQ(daily(), (DailyDurationSeconds{{"20240101", 105}}));
    EXPECT_FALSE(appPreferenceStore().contains(globalKey));

    PracticeDataStorage::bindAccount(std::nullopt);
    add(at(2024, 1, 1, 8), at(2024, 1, 1, 9));
    EXPECT_TRUE(daily().isEmpty());
}

}  // namespace
}  // namespace corvanta::testing
