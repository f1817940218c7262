// Plan progress: write-behind by time and by count, merging, the dictation gate, deletion,
// legacy migration and failed writes.
#include "fake_timers.h"
#include "../storage/practice_store_fixture.h"

#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/practice_data/practice_data_flush_scheduler.h"
#include "services/practice_data/practice_data_layout.h"

#include "preference_store.h"

#include <QTest>

namespace corvanta::testing {
namespace {

using practice_layout::kMetadataKey;
using practice_layout::parseJsonText;

const QString kEmail = QStringLiteral("learner@example.com");
const QString kLegacyKey = QString::fromLatin1(LearningPlanProgressStorage::kLegacyPreferenceKey);

QDateTime day(int d, int hour = 10) {
    return QDateTime(QDate(2024, 3, d), QTime(hour, 0));
}

qint64 ms(const QDateTime& time) {
    return time.toMSecsSinceEpoch();
}

class PlanProgressTest : public PracticeStoreTest {
protected:
    void SetUp() override {
        PracticeStoreTest::SetUp();
        PracticeDataStorage::bindAccount(kEmail);
        LearningPlanProgressStorage::setTimerFactory(timers.factory());
        LearningPlanProgressStorage::setClock([this] { return clock; });
    }
    void TearDown() override {
        LearningPlanProgressStorage::setTimerFactory(nullptr);
        LearningPlanProgressStorage::setClock(nullptr);
        PracticeStoreTest::TearDown();
    }

    void record(const QString& book, int chapter, int test, int word, bool completed = false) {
        run(LearningPlanProgressStorage::recordPosition(book, chapter, test, word, completed));
    }
    // The field as the metadata file holds it; null when it is not there.
    Json storedField() {
        const std::optional<QString> text = stored(kMetadataKey);
        if (!text) {
            return nullptr;
        }
        const Json metadata = parseJsonText(*text);
        return metadata.contains("learning_plan_progress") ? metadata["learning_plan_progress"]
                                                           : Json();
    }
    int revision() const { return LearningPlanProgressStorage::revision().value(); }
    void awaitRevision(int expected) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return revision() >= expected; }, 5000));
        run(PracticeDataStorage::whenWritesIdle());
    }

    FakeTimers timers;
    QDateTime clock = day(1);
};

TEST_F(PlanProgressTest, WritesTwoSecondsAfterTheLastRecordOrAtOnceAtTheEighth) {
    // GIVEN seven records: each restarts the 2 s timer and nothing is written yet
    for (int word = 0; word < 7; ++word) {
        record("b1", 0, 1, word);
    }
    ASSERT_TRUE(LearningPlanProgressStorage::hasScheduledFlush());
    EXPECT_EQ(timers.latest().intervalMs, 2000);
    EXPECT_EQ(timers.latest().starts, 7);
    EXPECT_TRUE(storedField().is_null());

    // WHEN the timer fires THEN one write holds the last position, times in milliseconds
    const int before = revision();
    timers.latest().fire();
    awaitRevision(before + 1);
    EXPECT_EQ(storedField(),
              Json::parse(R"({"b1":{"chapter_index":0,"test_index":1,)"
                          R"("word_index":6,"last_practiced_at":)" +
                          std::to_string(ms(day(1))) + R"(,"entered_sections":{"0:1":)" +
                          std::to_string(ms(day(1))) + R"(},"completed_sections":{}}})"));

    // AND the eighth record since that write, of any book, writes without the timer
    for (int word = 0; word < 7; ++word) {
        record(word % 2 ? "b1" : "b2", 0, 2, word);
    }
    EXPECT_EQ(LearningPlanProgressStorage::pendingCount(), 7);
    record("b3", 1, 0, 0, true);
    EXPECT_FALSE(LearningPlanProgressStorage::hasScheduledFlush());
    awaitRevision(before + 2);
    const Json field = storedField();
    EXPECT_EQ(field["b1"]["word_index"], 5);
    EXPECT_EQ(field["b2"]["word_index"], 6);
    EXPECT_EQ(field["b3"]["completed_sections"], Json({{"1:0", ms(day(1))}}));
    EXPECT_EQ(field["b3"]["entered_sections"], Json({{"1:0", ms(day(1))}}));
}

TEST_F(PlanProgressTest, KeepsFirstTimesAndLoadAllMergesPendingOverStored) {
    record("b1", 0, 1, 4);
    run(LearningPlanProgressStorage::flushPending());
    clock = day(3);
    record("b1", 0, 1, 0);
    record("b1", 0, 2, 7, true);
    record("   ", 5, 5, 5);  // ignored

    // WHEN loading before the pending records are written
    const auto all = run(LearningPlanProgressStorage::loadAll());

    // THEN the pending position shows over the stored one; first times stay
    ASSERT_EQ(all.size(), 1u);
    const LearningPlanBookProgress& progress = all.at("b1");
    EXPECT_EQ(progress.testIndex(), 2);
    EXPECT_EQ(progress.wordIndex(), 7);
    EXPECT_EQ(progress.lastPracticedAt(), day(3));
    EXPECT_EQ(progress.enteredSections(),
              (LearningPlanSectionTimes{{"0:1", day(1)}, {"0:2", day(3)}}));
    EXPECT_EQ(progress.completedSections(), (LearningPlanSectionTimes{{"0:2", day(3)}}));
    EXPECT_EQ(storedField()["b1"]["word_index"], 4);  // loading wrote nothing

    run(LearningPlanProgressStorage::flushPending());
    EXPECT_EQ(LearningPlanBookProgress::fromJson(storedField()["b1"]), progress);
}

TEST_F(PlanProgressTest, WaitsWhileADictationIsOpenUnlessTheFlushIsAllowed) {
    PracticeDataFlushScheduler::instance().beginInteractivePracticeSession();
    for (int word = 0; word < 9; ++word) {
        record("b1", 0, 0, word);
    }
    EXPECT_FALSE(LearningPlanProgressStorage::hasScheduledFlush());
    run(LearningPlanProgressStorage::flushPending());
    run(PracticeDataStorage::whenWritesIdle());
    EXPECT_TRUE(storedField().is_null());

    const int before = revision();
    run(LearningPlanProgressStorage::flushPending(false, true));
    EXPECT_EQ(revision(), before + 1);
    EXPECT_EQ(storedField()["b1"]["word_index"], 8);
    PracticeDataFlushScheduler::instance().endInteractivePracticeSession();

    // After the session a record schedules again.
    record("b1", 0, 0, 9);
    EXPECT_TRUE(LearningPlanProgressStorage::hasScheduledFlush());
}

TEST_F(PlanProgressTest, FlushIsALocalChangeAndDeleteCorpusOnlyWritesWhatItRemoves) {
    record("b1", 0, 0, 1);
    record("b2", 0, 0, 2);
    run(LearningPlanProgressStorage::flushPending(true));
    const Json metadata = parseJsonText(*stored(kMetadataKey));
    EXPECT_EQ(metadata["timestamp"], std::to_string(now));

    // A book without progress: nothing is written
    const int before = revision();
    const int localChanges = PracticeDataStorage::revisions().localMutationRevision();
    files->writes.clear();
    run(LearningPlanProgressStorage::deleteCorpus("b9"));
    EXPECT_EQ(revision(), before);
    EXPECT_TRUE(files->writes.isEmpty());

    // A stored book, with a pending record of its own that is dropped first
    record("b1", 3, 3, 3);
    run(LearningPlanProgressStorage::deleteCorpus("b1"));
    EXPECT_EQ(revision(), before + 1);
    EXPECT_EQ(PracticeDataStorage::revisions().localMutationRevision(), localChanges + 1);
    EXPECT_EQ(storedField().size(), 1u);
    EXPECT_TRUE(storedField().contains("b2"));
}

TEST_F(PlanProgressTest, LegacyPreferenceIsMigratedOnceAndThenIgnored) {
    // GIVEN only the legacy preference, with one unreadable record
    const QString key = PracticeDataAccountScope::keyFor(kLegacyKey);
    const Json legacy = {{"b1",
                          {{"chapter_index", "2"},
                           {"test_index", "x"},
                           {"last_practiced_at", std::to_string(ms(day(2)))},
                           {"entered_sections", {{"2:0", ms(day(2))}, {"2:1", "later"}}}}},
                         {"b2", {{"chapter_index", 1}}}};
    appPreferenceStore().setString(key, QString::fromStdString(legacy.dump()));
    const int before = revision();

    const auto all = run(LearningPlanProgressStorage::loadAll());

    // THEN the readable record is returned, written as the field, and the preference is gone
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.at("b1"), LearningPlanBookProgress(2, 0, 0, day(2), {{"2:0", day(2)}}, {}));
    EXPECT_EQ(storedField(), Json({{"b1", all.at("b1").toJson()}}));
    EXPECT_FALSE(appPreferenceStore().contains(key));
    EXPECT_EQ(revision(), before + 1);
    // The migration is no local change.
    EXPECT_FALSE(parseJsonText(*stored(kMetadataKey)).contains("timestamp"));

    // WHEN a legacy preference shows up again beside the field THEN it is removed and ignored
    appPreferenceStore().setString(key, R"({"b3":{"last_practiced_at":1}})");
    PracticeDataStorage::clearMemoryCacheOnly();
    const auto again = run(LearningPlanProgressStorage::loadAll());
    EXPECT_EQ(again.size(), 1u);
    EXPECT_FALSE(appPreferenceStore().contains(key));
}

TEST_F(PlanProgressTest, FailedWriteGoesBackUnderNewerRecordsOfTheSameAccount) {
    const QString metadataKey = PracticeDataAccountScope::keyFor(kMetadataKey);
    record("b1", 0, 1, 5);

    // WHEN the write fails while a newer record arrives
    files->holdWrites = true;
    files->failWrite = [&](const QString& key) { return key == metadataKey; };
    QCoro::Task<> flushing = LearningPlanProgressStorage::flushPending();
    EXPECT_EQ(LearningPlanProgressStorage::pendingCount(), 0);
    clock = day(2);
    record("b1", 0, 2, 0);
    files->holdWrites = false;
    const test::Outcome<bool> failed = test::awaitOutcome(std::move(flushing));

    // THEN the caller sees the error, no revision rises, and the entries wait under the newer one
    const int before = revision();
    EXPECT_TRUE(test::errorAs<PracticeDataStorageException>(failed));
    files->failWrite = nullptr;
    run(LearningPlanProgressStorage::flushPending());
    EXPECT_EQ(revision(), before + 1);
    const auto progress = LearningPlanBookProgress::fromJson(storedField()["b1"]);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->testIndex(), 2);
    EXPECT_EQ(progress->lastPracticedAt(), day(2));
    EXPECT_EQ(progress->enteredSections(),
              (LearningPlanSectionTimes{{"0:1", day(2)}, {"0:2", day(2)}}));
}

TEST_F(PlanProgressTest, ABookDeletedWhileItsWriteFailsDoesNotComeBack) {
    const QString metadataKey = PracticeDataAccountScope::keyFor(kMetadataKey);
    record("b1", 0, 0, 1);
    record("b2", 0, 0, 2);
    run(LearningPlanProgressStorage::flushPending());
    record("b1", 0, 1, 3);

    // GIVEN a write of b1 under way that will fail
    files->holdWrites = true;
    files->failWrite = [&](const QString& key) { return key == metadataKey; };
    QCoro::Task<> flushing = LearningPlanProgressStorage::flushPending();
    // WHEN b1 is deleted meanwhile (its removal waits for that write)
    QCoro::Task<> deleting = LearningPlanProgressStorage::deleteCorpus("b1");
    files->holdWrites = false;
    EXPECT_TRUE(test::awaitOutcome(std::move(flushing)).error);
    files->failWrite = nullptr;
    EXPECT_FALSE(test::awaitOutcome(std::move(deleting)).error);

    // THEN the failed entry is not pending any more and the book stays removed
    run(LearningPlanProgressStorage::flushPending());
    EXPECT_EQ(storedField().size(), 1u);
    EXPECT_FALSE(run(LearningPlanProgressStorage::loadAll()).contains("b1"));
}

TEST_F(PlanProgressTest, AnAccountSwitchDropsUnwrittenPositions) {
    record("b1", 0, 1, 5);
    files->failWrite = [](const QString&) { return true; };
    EXPECT_TRUE(test::awaitOutcome(LearningPlanProgressStorage::flushPending()).error);

    // The failed entries belong to the first account: the second one never sees them
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    files->failWrite = nullptr;
    EXPECT_TRUE(run(LearningPlanProgressStorage::loadAll()).empty());
    run(LearningPlanProgressStorage::flushPending());
    EXPECT_TRUE(storedField().is_null());

    // Nobody signed in: nothing is recorded
    PracticeDataStorage::bindAccount(std::nullopt);
    record("b1", 0, 0, 0);
    EXPECT_EQ(LearningPlanProgressStorage::pendingCount(), 0);
}

TEST(LearningPlanBookProgressTest, ReadsStoredRecordsTolerantly) {
    const qint64 at = ms(day(5));
    struct Case {
        const char* name;
        Json stored;
        std::optional<LearningPlanBookProgress> expected;
    };
    const std::vector<Case> cases = {
        {"canonical",
         {{"chapter_index", 1},
          {"test_index", 2},
          {"word_index", 3},
          {"last_practiced_at", at},
          {"entered_sections", {{"1:2", at}}},
          {"completed_sections", {{"1:2", at}}}},
         LearningPlanBookProgress(1, 2, 3, day(5), {{"1:2", day(5)}}, {{"1:2", day(5)}})},
        {"texts and reals",
         {{"chapter_index", "4"}, {"word_index", 2.6}, {"last_practiced_at", std::to_string(at)}},
         LearningPlanBookProgress(4, 0, 3, day(5), {}, {})},
        {"unreadable indexes and section values",
         {{"chapter_index", "x"},
          {"last_practiced_at", at},
          {"entered_sections", {{"0:0", "soon"}, {"0:1", at}}},
          {"completed_sections", "0:0"}},
         LearningPlanBookProgress(0, 0, 0, day(5), {{"0:1", day(5)}}, {})},
        {"no time", {{"chapter_index", 1}}, std::nullopt},
        {"unreadable time", {{"last_practiced_at", "yesterday"}}, std::nullopt},
        {"time beyond any date", {{"last_practiced_at", 9'000'000'000'000'000LL}}, std::nullopt},
        {"not a map", Json::array(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LearningPlanBookProgress::fromJson(c.stored), c.expected) << c.name;
    }
    EXPECT_EQ(LearningPlanBookProgress::sectionKey(3, 12), "3:12");
}

}  // namespace
}  // namespace corvanta::testing
