// Learning statistics: how answers, passes and sections are counted, the write-behind flush,
// the dictation gate, dropped batches, legacy migration and the calendar clear.
#include "fake_timers.h"
#include "../storage/practice_store_fixture.h"

#include "services/practice_data/learning_plan_practice_data.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/statistics/learning_statistics_storage.h"

#include "preference_store.h"

#include <QTest>

namespace corvanta::testing {
namespace {

using practice_layout::shardBase;

const QString kEmail = QStringLiteral("learner@example.com");
// No time zone is given, so this is local time, and its day key is the "20240302" that the
// expectations spell out.
const QDateTime kMarch2 = QDateTime(QDate(2024, 3, 2), QTime(9, 30));
const QDateTime kMarch3 = QDateTime(QDate(2024, 3, 3), QTime(9, 30));

// The smallest statistics that pass as initialised. A null argument becomes an empty object, which
// lets a case write {} for "nothing stored yet".
Json initialized(Json corpora = Json::object()) {
    return {{"version", 3},
            {"initialized", true},
            {"corpora", corpora.is_null() ? Json::object() : std::move(corpora)}};
}

// Keeps the key order as written.
Json j(const char* text) {
    return Json::parse(text);
}

// Each test runs on the base fixture's store with kEmail signed in and fake timers, so a scheduled
// flush runs only when a test fires it.
class StatisticsTest : public PracticeStoreTest {
protected:
    void SetUp() override {
        PracticeStoreTest::SetUp();
        PracticeDataStorage::bindAccount(kEmail);
        LearningStatisticsStorage::setTimerFactory(timers.factory());
    }
    // The storage keeps the factory in static state, while the timers belong to this object. It is
    // therefore cleared here, before the member is destroyed.
    void TearDown() override {
        LearningStatisticsStorage::setTimerFactory(nullptr);
        PracticeStoreTest::TearDown();
    }

    // The assertion returns from this helper only, so a failed save marks the test as failed but
    // does not stop it.
    void givenStatistics(const Json& statistics) {
        ASSERT_TRUE(run(PracticeDataStorage().saveField("learning_statistics", statistics, false,
                                                        false, false)));
    }
    // Reads through the storage's public call, so it shows what has been saved and not the updates
    // still pending. Gives null when there are no statistics.
    Json saved() {
        const std::optional<Json> statistics =
            run(LearningStatisticsStorage::readLearningStatistics());
        return statistics ? *statistics : Json();
    }
    int revision() const { return LearningStatisticsStorage::revision().value(); }

    FakeTimers timers;
};

using Record = std::function<QCoro::Task<>()>;

// Returns a deferred call, so a table can list records before its starting state is stored. The
// lambda copies the pointers and not the characters: key, word and corpus must live until the
// record has run.
Record attempt(const char* key, const char* word, bool correct, const QDateTime& at = kMarch2,
               std::optional<QString> reviewDay = std::nullopt, bool isReview = false,
               const char* corpus = "c") {
    return [=] {
        return LearningStatisticsStorage::recordWordAttempt(key, corpus, word, correct, at,
                                                            reviewDay, isReview);
    };
}

// A pass carries no attempt key, which is why it can change the word lists but not the attempt
// counts.
Record pass(const char* word, bool isReview = false,
            std::optional<QString> reviewDay = std::nullopt) {
    return [=] {
        return LearningStatisticsStorage::recordWordPractice("c", word, kMarch2, reviewDay,
                                                             isReview);
    };
}

// With completed false the section is recorded as started, with true as completed.
Record section(const char* key, bool completed, const char* corpus = "c") {
    return [=] {
        return LearningStatisticsStorage::recordSectionActivity(corpus, key, completed, kMarch2);
    };
}

TEST_F(StatisticsTest, CountsAnswersPassesAndSectionsOncePerBookAndDay) {
    std::vector<Record> manyAttempts;
    // Owns the characters that the attempt records point to, so it has to outlive them. Being
    // static it also survives a repeated run, hence the clear.
    static std::vector<std::string> keys;
    keys.clear();
    for (int i = 0; i < 257; ++i) {
        keys.push_back("a" + std::to_string(i));
    }
    // A second loop is needed: adding to keys may move its strings, and pointers taken while it
    // was still growing could be left dangling.
    for (const std::string& key : keys) {
        manyAttempts.push_back(attempt(key.c_str(), "w1", false));
    }
    // Starts at 1 because a0, the oldest of the 257 keys, is the one pushed out; a1 to a256
    // remain.
    Json first256 = Json::array();
    for (int i = 1; i < 257; ++i) {
        first256.push_back(keys[i]);
    }
    const QString due = QStringLiteral("20240302");

    struct Case {
        const char* name;
        Json corpora;  // before
        std::vector<Record> records;
        const char* corpus;
        Json expectedDay;  // of kMarch2 in `corpus`; null: no such day
    };
    // Expected members stand in the order the day gains them, those already stored first, and
    // correct_attempts appears only after a right answer. With 257 attempts the count goes on to
    // 257 while 256 keys stay, so it is not the length of the list. In the tolerant case the lone
    // "w1" is read as a list, null and the repeated a0 are dropped, 7 becomes "7", and "4" plus
    // one attempt gives 5.
    const std::vector<Case> cases = {
        {"the same attempt twice counts once",
         {},
         {attempt(" a1 ", "w1", true), attempt("a1", "w1", true)},
         "c",
         j(R"({"attempt_keys":["a1"],"learned_word_keys":["w1"],"reviewed_word_keys":[],
             "practice_attempts":1,"correct_attempts":1})")},
        {"wrong then right: two attempts, one correct, one word",
         {},
         {attempt("a1", "w1", false), attempt("a2", "w1", true)},
         "c",
         j(R"({"attempt_keys":["a1","a2"],"learned_word_keys":["w1"],"reviewed_word_keys":[],
             "practice_attempts":2,"correct_attempts":1})")},
        {"a word counted yesterday is reviewed today",
         {{"c", {{"20240301", {{"learned_word_keys", {"w1"}}}}}}},
         {attempt("a1", "w1", true)},
         "c",
         j(R"({"attempt_keys":["a1"],"learned_word_keys":[],"reviewed_word_keys":["w1"],
             "practice_attempts":1,"correct_attempts":1})")},
        {"a word counted in another book is reviewed",
         {{"other", {{"20240301", {{"reviewed_word_keys", {"w1"}}}}}}},
         {pass("w1")},
         "c",
         j(R"({"learned_word_keys":[],"reviewed_word_keys":["w1"]})")},
        {"a review word is reviewed, and its due day counts down once, never below 0",
         {{"c", {{"20240302", {{"pending_review_words", "1"}}}}}},
         {attempt("a1", "w1", true, kMarch2, due, true),
          attempt("a2", "w1", true, kMarch2, due, true), pass("w2", true, due)},
         "c",
         j(R"({"pending_review_words":0,"attempt_keys":["a1","a2"],"learned_word_keys":[],
             "reviewed_word_keys":["w1","w2"],"practice_attempts":2,"correct_attempts":2})")},
        {"a review word answered on another day leaves the count",
         {{"c", {{"20240302", {{"pending_review_words", 3}}}}}},
         {attempt("a1", "w1", false, kMarch2, QStringLiteral("20240303"), true)},
         "c",
         j(R"({"pending_review_words":3,"attempt_keys":["a1"],"learned_word_keys":[],
             "reviewed_word_keys":["w1"],"practice_attempts":1})")},
        {"a listen-only pass counts the word but no attempt",
         {},
         {pass("w1"), pass("w1")},
         "c",
         j(R"({"learned_word_keys":["w1"],"reviewed_word_keys":[]})")},
        {"a section started and completed twice is listed once each",
         {},
         {section("0:1", false), section(" 0:1 ", true), section("0:1", true)},
         "c",
         j(R"({"started_section_keys":["0:1"],"completed_section_keys":["0:1"]})")},
        {"the 257th attempt key of a day pushes out the oldest",
         {},
         manyAttempts,
         "c",
         {{"attempt_keys", first256},
          {"learned_word_keys", {"w1"}},
          {"reviewed_word_keys", Json::array()},
          {"practice_attempts", 257}}},
        {"blank ids and keys record nothing",
         {},
         {attempt("", "w1", true), attempt("a1", " ", true),
          attempt("a1", "w1", true, kMarch2, std::nullopt, false, " "), pass(""), section("", true),
          section("0:0", true, "")},
         "c",
         nullptr},
        {"stored lists and counts of the wrong type are read tolerantly",
         {{"c",
           {{"20240302",
             {{"learned_word_keys", "w1"},
              {"attempt_keys", {"a0", nullptr, " a0 ", 7}},
              {"practice_attempts", "4"}}}}}},
         {attempt("a1", "w1", false)},
         "c",
         j(R"({"learned_word_keys":["w1"],"attempt_keys":["a0","7","a1"],"practice_attempts":5,
             "reviewed_word_keys":[]})")},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the whole field, so no case sees what the one before it recorded.
        givenStatistics(initialized(c.corpora));
        for (const Record& record : c.records) {
            run(record());
        }
        // Records are only queued. As no test timer fires by itself, the batch must be flushed
        // before the result is read.
        run(LearningStatisticsStorage::flushPendingUpdates());
        const Json statistics = saved();
        const Json* dayRecord = nullptr;
        // Both levels are checked first because operator[] on a const Json must not be given a
        // missing key.
        if (statistics["corpora"].contains(c.corpus) &&
            statistics["corpora"][c.corpus].contains("20240302")) {
            dayRecord = &statistics["corpora"][c.corpus]["20240302"];
        }
        // Blank input must not even leave an empty book or day behind, so the whole corpora map is
        // compared.
        if (c.expectedDay.is_null()) {
            EXPECT_EQ(statistics["corpora"], Json::object());
        } else {
            ASSERT_TRUE(dayRecord);
            EXPECT_EQ(*dayRecord, c.expectedDay);
        }
    }
}

TEST_F(StatisticsTest, PendingUpdatesAreSavedWhenTheTimerFiresWithoutTouchingTheTimestamp) {
    givenStatistics(initialized());
    const int before = revision();
    // Noted after the set-up save, so that only a change made by the flush would show.
    const int practiceData = PracticeDataStorage::revisions().practiceDataRevision();

    run(section("0:0", false)());
    run(section("0:1", false)());
    ASSERT_TRUE(LearningStatisticsStorage::hasScheduledFlush());
    // The delay is 1500 ms, and two starts on one timer mean that the second record restarted it.
    // Quick successive updates therefore end up in a single flush.
    EXPECT_EQ(timers.latest().intervalMs, 1500);
    EXPECT_EQ(timers.latest().starts, 2);
    EXPECT_EQ(LearningStatisticsStorage::pendingUpdateCount(), 2);

    timers.latest().fire();
    // Firing only starts the flush, so the test runs the event loop until the revision moves. Two
    // updates in one batch raise it by 1, not by 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return revision() == before + 1; }, 5000));
    EXPECT_EQ(LearningStatisticsStorage::pendingUpdateCount(), 0);
    // The timer's flush announces nothing to the practice-data listeners.
    EXPECT_EQ(PracticeDataStorage::revisions().practiceDataRevision(), practiceData);
    // Neither the set-up save nor the flush has written the metadata entry.
    EXPECT_FALSE(stored(practice_layout::kMetadataKey));
    // Both updates are in the saved day, in the order they were recorded.
    EXPECT_EQ(saved()["corpora"]["c"]["20240302"]["started_section_keys"], Json({"0:0", "0:1"}));
}

TEST_F(StatisticsTest, WaitsWhileADictationIsOpenUntilAnAllowedFlush) {
    givenStatistics(initialized());
    // While a session is open, records are queued but no timer is started, so no save can happen
    // in the middle of a dictation.
    LearningStatisticsStorage::beginInteractivePracticeSession();
    run(attempt("a1", "w1", true)());
    EXPECT_FALSE(LearningStatisticsStorage::hasScheduledFlush());

    // An ordinary flush and a read change nothing; the read shows the saved state
    run(LearningStatisticsStorage::flushPendingUpdates());
    EXPECT_EQ(saved(), initialized());
    // The ordinary flush has to keep the update, not drop it: it is still pending and can be saved
    // later.
    EXPECT_EQ(LearningStatisticsStorage::pendingUpdateCount(), 1);

    const int before = revision();
    // The second argument lets the flush through although the session is still open.
    run(LearningStatisticsStorage::flushPendingUpdates(false, true));
    EXPECT_EQ(revision(), before + 1);
    EXPECT_EQ(saved()["corpora"]["c"]["20240302"]["practice_attempts"], 1);

    LearningStatisticsStorage::endInteractivePracticeSession();
    // If the extra call took the count to -1, a later begin would only bring it back to 0 and the
    // gate would stay open during that dictation.
    LearningStatisticsStorage::endInteractivePracticeSession();  // never below 0
    EXPECT_EQ(LearningStatisticsStorage::interactiveSessionCount(), 0);
    // With no session left, a new record schedules a flush again.
    run(attempt("a2", "w1", true)());
    EXPECT_TRUE(LearningStatisticsStorage::hasScheduledFlush());
}

TEST_F(StatisticsTest, DropsBatchesItCannotApply) {
    // Not initialised (version 2): updates are dropped, no revision
    const Json old = {{"version", 2}, {"initialized", true}, {"corpora", Json::object()}};
    givenStatistics(old);
    // The baseline for the whole test. Dropped, failed and throwing batches must all leave the
    // revision here, so the one good batch later on brings it to exactly one more.
    const int before = revision();
    run(attempt("a1", "w1", true)());
    run(LearningStatisticsStorage::flushPendingUpdates());
    EXPECT_EQ(revision(), before);
    // The flush leaves the stored map as it was; it does not upgrade version 2 in order to apply
    // the update.
    EXPECT_EQ(saved(), old);

    // A failed save loses the batch; the statistics service's rebuild recovers the counts
    givenStatistics(initialized());
    // The failure has to be aimed at the key as scoped to the bound account, since that is the
    // name the shard is written under.
    const QString shardKey = PracticeDataAccountScope::keyFor(shardBase("learning_statistics"));
    files->failWrite = [&](const QString& key) { return key == shardKey; };
    run(attempt("a1", "w1", true)());
    run(LearningStatisticsStorage::flushPendingUpdates());
    files->failWrite = nullptr;
    // Writes work again by now, so a batch that had been kept for a retry would be saved here. The
    // unchanged revision and data show that it was not.
    run(LearningStatisticsStorage::flushPendingUpdates());
    EXPECT_EQ(revision(), before);
    EXPECT_EQ(saved(), initialized());

    // An update that throws abandons its batch, and later batches still run
    run(LearningStatisticsStorage::updateLearningStatistics(
        [](Json&) { throw std::runtime_error("broken update"); }));
    // The exception stays inside the flush: this call returns normally and the storage goes on to
    // accept the next record.
    run(LearningStatisticsStorage::flushPendingUpdates());
    run(attempt("a2", "w2", true)());
    run(LearningStatisticsStorage::flushPendingUpdates());
    EXPECT_EQ(revision(), before + 1);
    // Only w2 is there; w1 from the failed save does not come back with a later batch.
    EXPECT_EQ(saved()["corpora"]["c"]["20240302"]["learned_word_keys"], Json({"w2"}));

    // Updates recorded for one account are not applied to the next
    run(attempt("a3", "w3", true)());
    // The switch happens while a3 is still queued for the first account. The new account then gets
    // initialised statistics, so a3 would be applied if the batch did not remember whose it was.
    PracticeDataStorage::bindAccount(QStringLiteral("other@example.com"));
    givenStatistics(initialized());
    run(LearningStatisticsStorage::flushPendingUpdates());
    EXPECT_EQ(saved(), initialized());

    // Nobody signed in: nothing is recorded or read
    PracticeDataStorage::bindAccount(std::nullopt);
    run(attempt("a4", "w4", true)());
    // Without an account the record is discarded at once and not queued, so it cannot end up in
    // the account that signs in next.
    EXPECT_EQ(LearningStatisticsStorage::pendingUpdateCount(), 0);
    EXPECT_FALSE(run(LearningStatisticsStorage::readLearningStatistics()));
}

TEST_F(StatisticsTest, LegacyStatisticsAreMovedIntoTheField) {
    // The legacy entry is looked up under the account's own scoped key, so one account cannot take
    // over another's old statistics.
    const QString key = PracticeDataAccountScope::keyFor("corvanta_learning_statistics");
    const Json legacy = initialized({{"c", {{"20240101", {{"practice_attempts", 2}}}}}});
    appPreferenceStore().setString(key, QString::fromStdString(legacy.dump()));

    // The read already returns the legacy data, while the move into the field may still be
    // writing.
    EXPECT_EQ(run(LearningStatisticsStorage::readLearningStatistics()), legacy);
    // Wait for those writes before checking that the old copies are gone, or the checks would race
    // with the move.
    run(LearningStatisticsStorage::whenWritesIdle());

    EXPECT_FALSE(appPreferenceStore().contains(key));
    EXPECT_FALSE(run(readAppFileString(key)));
    // Forces the next read to come from the store; a cached value would hide a move that never
    // reached it.
    PracticeDataStorage::clearMemoryCacheOnly();
    EXPECT_EQ(run(PracticeDataStorage::readCorpusField("learning_statistics")), legacy);
    // Present but not a map: damage, moved aside, so the account's legacy copy is read again
    ASSERT_TRUE(run(PracticeDataStorage().saveField("learning_statistics", "broken", false)));
    PracticeDataStorage::clearMemoryCacheOnly();
    // The first move removed the legacy copy, so it is put back for the damaged field to fall back
    // on.
    appPreferenceStore().setString(key, QString::fromStdString(legacy.dump()));
    // "broken" is valid JSON but no map. It must not be returned, nor stop the legacy copy from
    // being used.
    EXPECT_EQ(run(LearningStatisticsStorage::readLearningStatistics()), legacy);
}

TEST_F(StatisticsTest, InvalidateDropsTheStampsAndCalendarClearRestampsThroughThePlanData) {
    Json statistics = initialized({{"old",
                                    {{"20240302",
                                      {{"started_section_keys", {"0:0"}},
                                       {"completed_section_keys", {"0:0"}},
                                       {"learned_word_keys", {"w1"}},
                                       {"pending_review_words", 2}}}}},
                                   {"keep", {{"20240302", {{"started_section_keys", {"0:0"}}}}}}});
    // Gives the statistics both stamps, with a timestamp that differs from the one saved below.
    // The later checks can then tell a fresh stamp from one left over.
    statistics["corpus_data_timestamp"] = "5";
    statistics["corpus_data_replacement_revision"] = 0;
    givenStatistics(statistics);
    ASSERT_TRUE(run(PracticeDataStorage().saveField("timestamp", "1700000123", false)));

    const int before = revision();
    run(LearningStatisticsStorage::invalidateCorpusDataSnapshot());
    // Dropping the stamps changes no counts, so the revision stays as it was.
    EXPECT_EQ(revision(), before);
    EXPECT_FALSE(saved().contains("corpus_data_timestamp"));
    EXPECT_FALSE(saved().contains("corpus_data_replacement_revision"));

    // The learning plan's clear reaches this store without any set-up
    run(LearningPlanPracticeData::clearCorpusCalendarData(" old "));
    EXPECT_EQ(revision(), before + 1);
    const Json cleared = saved();
    // The clear empties the section lists and sets the pending count from 2 to 0. The learned
    // words and the day itself stay, so the history of words survives.
    EXPECT_EQ(cleared["corpora"]["old"]["20240302"],
              j(R"({"started_section_keys":[],"completed_section_keys":[],
                  "learned_word_keys":["w1"],"pending_review_words":0})"));
    EXPECT_EQ(cleared["corpora"]["keep"], statistics["corpora"]["keep"]);
    // The stamp is taken from the saved timestamp field, not from the earlier "5".
    EXPECT_EQ(cleared["corpus_data_timestamp"], "1700000123");
    // Compared with the live counter, because its value depends on what else has run in the
    // process.
    EXPECT_EQ(cleared["corpus_data_replacement_revision"],
              PracticeDataStorage::revisions().replacementRevision());
}

TEST(LearningStatisticsDayKeyTest, IsTheLocalDateWithAFourDigitYear) {
    // One minute before midnight still belongs to March 2: the local date is used as it is,
    // without a shift to UTC.
    EXPECT_EQ(LearningStatisticsStorage::dayKey(QDateTime(QDate(2024, 3, 2), QTime(23, 59))),
              "20240302");
    // The year is padded to four digits, 999 to "0999" and 5 to "0005". All keys then have eight
    // characters and sort by date as plain text.
    EXPECT_EQ(LearningStatisticsStorage::dayKey(QDateTime(QDate(999, 1, 2), QTime(0, 0))),
              "09990102");
    EXPECT_EQ(LearningStatisticsStorage::dayKey(QDateTime(QDate(5, 12, 31), QTime(12, 0))),
              "00051231");
}

TEST(LearningStatisticsInitializedTest, NeedsTrueAndAVersionAboveTwo) {
    EXPECT_TRUE(LearningStatisticsStorage::isLearningStatisticsInitialized(initialized()));
    // The version may be a number or numeric text, so "4" passes.
    EXPECT_TRUE(LearningStatisticsStorage::isLearningStatisticsInitialized(
        {{"version", "4"}, {"initialized", true}}));
    // The flag is strict where the version is lenient: the text "true" does not count as true.
    EXPECT_FALSE(LearningStatisticsStorage::isLearningStatisticsInitialized(
        {{"version", 3}, {"initialized", "true"}}));
    EXPECT_FALSE(LearningStatisticsStorage::isLearningStatisticsInitialized(
        {{"version", 2}, {"initialized", true}}));
    // A value that is no object is answered with false and does not throw.
    EXPECT_FALSE(LearningStatisticsStorage::isLearningStatisticsInitialized(Json::array()));
}

}  // namespace
}  // namespace corvanta::testing
