#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "fake_timers.h"
#include "memory_preference_store.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_draft_journal.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing::FakeTimers;

constexpr const char* kBook = "book";

class DraftStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto preferences = std::make_unique<MemoryPreferenceStore>();
        m_preferences = preferences.get();
        installAppPreferenceStore(std::move(preferences));
        PracticeDataDraftStore::setTimerFactory(m_timers.factory());
        bindAccount("learner");
    }
    void TearDown() override { PracticeDataDraftStore::setTimerFactory(nullptr); }

    // Every test gets accounts of its own: the draft store's state is process-wide.
    static QString emailFor(const std::string& name) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return QString::fromStdString(name + "." + info->name() + "@example.com");
    }
    void bindAccount(const std::string& name) { PracticeDataAccountScope::bind(emailFor(name)); }

    QString storageKey() const {
        return PracticeDataAccountScope::keyFor(
            QString::fromLatin1(PracticeDataDraftStore::kStorageKeyBase));
    }

    static void answer(int word, const std::string& value, const QString& testId = "s1",
                       int testIndex = 0, bool completed = false) {
        PracticeDataDraftStore::recordWord(
            kBook, 0, testIndex, testId, word, completed, Json(50), Json{{"correct_rate", 50}},
            QStringLiteral("id-%1").arg(word), word,
            Json{{"input_value", value}, {"correct", true}, {"live_only", 1}});
    }

    // The stored journal entries, in replay order.
    std::vector<Json> journalEntries() const {
        std::vector<Json> entries;
        for (const DraftJournalKey& key : draftJournalKeys(*m_preferences, storageKey())) {
            entries.push_back(Json::parse(m_preferences->getString(key.key)->toStdString()));
        }
        return entries;
    }
    static int wordCount(const Json& entry) {
        int count = 0;
        for (const auto& [key, delta] : entry.items()) {
            count += delta.contains("words") ? static_cast<int>(delta["words"].size()) : 0;
        }
        return count;
    }
    std::optional<Json> storedSnapshot() const {
        const std::optional<QString> text = m_preferences->getString(storageKey());
        return text ? std::optional<Json>(Json::parse(text->toStdString())) : std::nullopt;
    }

    // Fires the journal wait that a run is blocked on.
    void fireJournalWait() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !m_timers.records().empty() && m_timers.latest().active; }, 5000));
        EXPECT_EQ(m_timers.latest().intervalMs, 1000);
        m_timers.latest().fire();
    }
    void waitForJournalEntries(std::size_t count) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return journalEntries().size() >= count; }, 5000));
    }

    static PracticeDataDraftSnapshot snapshot(std::optional<QStringList> onlyKeys = std::nullopt) {
        auto outcome = test::awaitOutcome(PracticeDataDraftStore::snapshot(std::move(onlyKeys)));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(PracticeDataDraftSnapshot());
    }
    static void await(QCoro::Task<> task) {
        EXPECT_FALSE(test::awaitOutcome(std::move(task)).error);
    }

    static QString sectionKey(const QString& testId = "s1", int testIndex = 0) {
        return PracticeDataDraftStore::draftKey(kBook, 0, testIndex, testId);
    }

    FakeTimers m_timers;
    MemoryPreferenceStore* m_preferences = nullptr;
};

TEST_F(DraftStoreTest, RecordingGathersASectionsAnswersInOneDraft) {
    // GIVEN a word answered twice and a second word of the same section
    answer(0, "first");
    answer(0, "second");
    PracticeDataDraftStore::recordWord(kBook, 0, 0, "s1", 1, false, Json("75.00"),
                                       Json{{"practice", true}, {"ignored", 1}},
                                       QStringLiteral("  "), 1, Json{{"input_value", "x"}});

    // THEN one draft holds the second state of word 0, word 1, and the latest metadata
    const PracticeDataDraftSnapshot drafts = snapshot();
    ASSERT_EQ(drafts.drafts().size(), 1u);
    const Json& draft = *drafts.draft(sectionKey());
    EXPECT_EQ(draft["words"]["0"], (Json{{"input_value", "second"}, {"correct", true}}));
    EXPECT_EQ(draft["words"]["1"], (Json{{"input_value", "x"}}));
    // A blank id is not stored.
    EXPECT_EQ(draft["word_ids"], (Json{{"0", "id-0"}}));
    EXPECT_EQ(draft["word_index"], 1);
    EXPECT_EQ(draft["chapter_correct_rate"], "75.00");
    EXPECT_EQ(draft["test_state"],
              (Json{{"correct_rate", 50}, {"practiced_index", 1}, {"practice", true}}));
    // Recording writes nothing before the journal wait.
    EXPECT_TRUE(journalEntries().empty());
}

TEST_F(DraftStoreTest, ACompletedSectionStaysCompletedAcrossRecordsAndRestarts) {
    // GIVEN a stored draft of a completed section (an earlier process)
    Json stored = Json::object();
    stored[sectionKey().toStdString()] = {
        {"version", 1},    {"corpus_name", kBook}, {"chapter_index", 0},     {"test_index", 0},
        {"test_id", "s1"}, {"completed", true},    {"words", Json::object()}};
    ASSERT_TRUE(m_preferences->setString(storageKey(), QString::fromStdString(stored.dump())));

    // WHEN this process records into it with completed false
    answer(3, "late", "s1", 0, false);

    // THEN the merged view keeps the section completed
    EXPECT_EQ(snapshot().draft(sectionKey())->at("completed"), true);
}

TEST_F(DraftStoreTest, RecordingAPositionMarksPracticedWords) {
    answer(2, "typed");
    PracticeDataDraftStore::recordPosition(kBook, 0, 0, "s1", 5, false, Json(0), Json::object(),
                                           {-1, 2, 5, 2}, {{5, QStringLiteral(" id-5 ")}});
    await(PracticeDataDraftStore::persistPendingJournalNow());

    const Json draft = *snapshot().draft(sectionKey());
    // The answered word keeps its fields; a word without an entry gets practiced alone.
    EXPECT_EQ(draft["words"]["2"],
              (Json{{"input_value", "typed"}, {"correct", true}, {"practiced", true}}));
    EXPECT_EQ(draft["words"]["5"], (Json{{"practiced", true}}));
    EXPECT_FALSE(draft["words"].contains("-1"));
    EXPECT_EQ(draft["word_ids"]["5"], "id-5");

    // A position record without practiced words journals the section's metadata alone.
    PracticeDataDraftStore::recordPosition(kBook, 0, 0, "s1", 6, false, Json(0), Json::object(), {},
                                           {});
    await(PracticeDataDraftStore::persistPendingJournalNow());
    const std::vector<Json> entries = journalEntries();
    ASSERT_EQ(entries.size(), 2u);
    const Json& delta = entries[1][sectionKey().toStdString()];
    EXPECT_FALSE(delta.contains("words"));
    EXPECT_EQ(delta["word_index"], 6);
    EXPECT_EQ(delta["corpus_name"], kBook);
}

TEST_F(DraftStoreTest, SnapshotOfChosenKeysMergesMemoryOverStorage) {
    // GIVEN a stored word with a field that this process does not record
    Json stored = Json::object();
    stored[sectionKey().toStdString()] = {
        {"corpus_name", kBook},
        {"words",
         {{"0", {{"input_value", "old"}, {"time", 12}}}, {"1", {{"input_value", "one"}}}}}};
    ASSERT_TRUE(m_preferences->setString(storageKey(), QString::fromStdString(stored.dump())));
    answer(0, "new");
    answer(0, "other", "s2", 1);

    const PracticeDataDraftSnapshot picked =
        snapshot(QStringList{sectionKey(), QStringLiteral("book|9|9|none")});
    ASSERT_EQ(picked.drafts().size(), 1u);
    const Json& words = picked.draft(sectionKey())->at("words");
    EXPECT_EQ(words["0"], (Json{{"input_value", "new"}, {"time", 12}, {"correct", true}}));
    EXPECT_EQ(words["1"], (Json{{"input_value", "one"}}));
}

TEST_F(DraftStoreTest, AcknowledgeKeepsDraftsRecordedAgainAfterTheSnapshot) {
    // GIVEN two sections' drafts, a snapshot of both, and a new answer in one of them
    answer(0, "a", "s1", 0);
    answer(0, "b", "s2", 1);
    const PracticeDataDraftSnapshot taken = snapshot();
    answer(1, "again", "s1", 0);

    // WHEN the snapshot is acknowledged
    await(PracticeDataDraftStore::acknowledge(taken));

    // THEN only the unchanged draft is gone, in memory and in storage, and the journal is empty
    const PracticeDataDraftSnapshot now = snapshot();
    EXPECT_EQ(now.draft(sectionKey("s2", 1)), nullptr);
    ASSERT_NE(now.draft(sectionKey("s1", 0)), nullptr);
    EXPECT_EQ(now.draft(sectionKey("s1", 0))->at("words").size(), 2u);
    const std::optional<Json> stored = storedSnapshot();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(sectionKey("s1", 0).toStdString()));
    EXPECT_FALSE(stored->contains(sectionKey("s2", 1).toStdString()));
    EXPECT_TRUE(journalEntries().empty());
}

TEST_F(DraftStoreTest, TwentyQuickAnswersGiveEntriesOfEightEightAndFour) {
    for (int word = 0; word < 20; ++word) {
        answer(word, "w" + std::to_string(word));
    }
    std::vector<int> counts;
    for (std::size_t entry = 1; entry <= 3; ++entry) {
        // Each entry waits a second of its own.
        fireJournalWait();
        waitForJournalEntries(entry);
        counts.push_back(wordCount(journalEntries().back()));
    }
    EXPECT_EQ(counts, (std::vector<int>{8, 8, 4}));
    // Together they hold every word once, with its id, in the order answered.
    Json words = Json::object();
    for (const Json& entry : journalEntries()) {
        const Json& delta = entry[sectionKey().toStdString()];
        for (const auto& [index, state] : delta["words"].items()) {
            EXPECT_FALSE(words.contains(index));
            words[index] = state;
            EXPECT_EQ(delta["word_ids"][index], "id-" + index);
        }
    }
    EXPECT_EQ(words.size(), 20u);
    EXPECT_EQ(words.begin().key(), "0");
    // Nothing is left to write, so no further wait starts.
    EXPECT_FALSE(m_timers.latest().active);
}

TEST_F(DraftStoreTest, JournalNowWritesEveryPendingAnswerAsOneEntryWithoutWaiting) {
    for (int word = 0; word < 20; ++word) {
        answer(word, "w");
    }
    answer(0, "x", "s2", 1);

    // The run the first answer started is waiting out its second; the request cuts it short.
    await(PracticeDataDraftStore::persistPendingJournalNow());

    const std::vector<Json> entries = journalEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(wordCount(entries[0]), 21);
    EXPECT_FALSE(m_timers.latest().active);
}

TEST_F(DraftStoreTest, TheRecordThatCompletesASectionIsWrittenAtOnceWithItsLastAnswer) {
    // GIVEN answers waiting out the journal's second, the last one just typed
    answer(0, "first");
    answer(1, "last");

    // WHEN the section's completion is recorded
    PracticeDataDraftStore::recordPosition(kBook, 0, 0, "s1", 1, true, Json(50),
                                           Json{{"practice", true}}, {1}, {});

    // THEN the last answer and the completion are stored without the journal's wait ending
    waitForJournalEntries(1);
    const std::vector<Json> entries = journalEntries();
    ASSERT_EQ(entries.size(), 1u);
    const Json& delta = entries[0][sectionKey().toStdString()];
    EXPECT_EQ(delta["words"]["1"]["input_value"], "last");
    EXPECT_EQ(delta["words"]["0"]["input_value"], "first");
    EXPECT_EQ(delta["completed"], true);

    // AND a later answer of the completed section waits for the journal's second again
    answer(2, "again", "s1", 0, true);
    fireJournalWait();
    waitForJournalEntries(2);
}

// A forced write requested while a journal run is under way, whether still in its wait or
// already writing, completes only once the forced write itself is done.
struct ForcedRequestCase {
    const char* name;
    std::function<QCoro::Task<>()> request;
    bool journalRunPastItsWait;
    bool expectSnapshot;
};

class DraftStoreForcedRequestTest : public DraftStoreTest,
                                    public ::testing::WithParamInterface<ForcedRequestCase> {};

TEST_P(DraftStoreForcedRequestTest, CompletesOnlyAfterTheForcedWrite) {
    // GIVEN a journal run under way
    answer(0, "kept");
    snapshot();
    ASSERT_TRUE(m_timers.latest().active);
    if (GetParam().journalRunPastItsWait) {
        m_timers.latest().fire();
        QCoreApplication::processEvents();
    }

    // WHEN a forced write is requested meanwhile
    const test::Outcome<bool> outcome = test::awaitOutcome(GetParam().request());

    // THEN by the time it completes no journal entry is left behind
    ASSERT_FALSE(outcome.error);
    EXPECT_TRUE(journalEntries().empty());
    EXPECT_EQ(storedSnapshot().has_value(), GetParam().expectSnapshot);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DraftStoreForcedRequestTest,
    ::testing::Values(
        ForcedRequestCase{"persistDuringWait",
                          [] { return PracticeDataDraftStore::persistPendingNow(); }, false, true},
        ForcedRequestCase{"persistWhileWriting",
                          [] { return PracticeDataDraftStore::persistPendingNow(); }, true, true},
        ForcedRequestCase{"discardDuringWait", [] { return PracticeDataDraftStore::discardAll(); },
                          false, false},
        ForcedRequestCase{"discardWhileWriting",
                          [] { return PracticeDataDraftStore::discardAll(); }, true, false},
        ForcedRequestCase{"acknowledgeWhileWriting",
                          []() -> QCoro::Task<> {
                              const PracticeDataDraftSnapshot all =
                                  co_await PracticeDataDraftStore::snapshot();
                              co_await PracticeDataDraftStore::acknowledge(all);
                          },
                          true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DraftStoreTest, LoadReplaysJournalEntriesInNumericOrderAndSkipsBrokenOnes) {
    // GIVEN a snapshot and entries left by a crash: sequence 10 was written after 9
    const std::string key = sectionKey().toStdString();
    Json base = Json::object();
    base[key] = {{"corpus_name", kBook}, {"words", {{"0", {{"input_value", "base"}}}}}};
    ASSERT_TRUE(m_preferences->setString(storageKey(), QString::fromStdString(base.dump())));
    const QString prefix = draftJournalPrefix(storageKey());
    Json older = Json::object();
    older[key] = {{"words", {{"1", {{"input_value", "older"}}}}}};
    Json newer = Json::object();
    newer[key] = {{"words", {{"1", {{"input_value", "newer"}}}, {"2", {{"input_value", "two"}}}}}};
    ASSERT_TRUE(m_preferences->setString(prefix + "1700000000000000-10",
                                         QString::fromStdString(newer.dump())));
    ASSERT_TRUE(m_preferences->setString(prefix + "1700000000000000-9",
                                         QString::fromStdString(older.dump())));
    ASSERT_TRUE(m_preferences->setString(prefix + "1700000000000001-0", QStringLiteral("{broken")));

    const Json words = snapshot().draft(sectionKey())->at("words");
    EXPECT_EQ(words, (Json{{"0", {{"input_value", "base"}}},
                           {"1", {{"input_value", "newer"}}},
                           {"2", {{"input_value", "two"}}}}));
}

TEST_F(DraftStoreTest, ADamagedSnapshotHidesNoJournalEntry) {
    const std::string key = sectionKey().toStdString();
    const QString damagedSnapshots[] = {
        QStringLiteral("{garbage"), QStringLiteral("[\"a list\"]"),
        QStringLiteral("{\"x\":") + QString(100000, '[') + QString(100000, ']') + "}"};
    int round = 0;
    for (const QString& damaged : damagedSnapshots) {
        // GIVEN a damaged snapshot and two intact journal entries
        bindAccount("learner" + std::to_string(++round));
        ASSERT_TRUE(m_preferences->setString(storageKey(), damaged));
        Json first = Json::object();
        first[key] = {{"corpus_name", kBook}, {"words", {{"0", {{"input_value", "one"}}}}}};
        Json second = Json::object();
        second[key] = {{"words", {{"1", {{"input_value", "two"}}}}}};
        const QString prefix = draftJournalPrefix(storageKey());
        ASSERT_TRUE(m_preferences->setString(prefix + "1700000000000000-1",
                                             QString::fromStdString(first.dump())));
        ASSERT_TRUE(m_preferences->setString(prefix + "1700000000000000-2",
                                             QString::fromStdString(second.dump())));

        // WHEN the drafts load THEN both answers are there
        const PracticeDataDraftSnapshot loaded = snapshot();
        const Json* draft = loaded.draft(sectionKey());
        ASSERT_TRUE(draft) << damaged.left(20).toStdString();
        EXPECT_EQ(draft->at("words"),
                  (Json{{"0", {{"input_value", "one"}}}, {"1", {{"input_value", "two"}}}}));
    }
}

TEST_F(DraftStoreTest, JournalEntriesAtOrBelowTheSnapshotWatermarkAreNotReplayed) {
    // GIVEN a snapshot that already holds the journal up to its watermark, and the entries that a
    // crash kept from being removed
    const std::string key = sectionKey().toStdString();
    const QString prefix = draftJournalPrefix(storageKey());
    const DraftJournalPosition mark{1900000000000000, 4};
    Json base = Json::object();
    base[key] = {{"corpus_name", kBook}, {"words", {{"0", {{"input_value", "newest"}}}}}};
    ASSERT_TRUE(m_preferences->setString(storageKey(),
                                         QString::fromStdString(encodeDraftSnapshot(base, mark))));
    Json stale = Json::object();
    stale[key] = {{"words", {{"0", {{"input_value", "stale"}}}}}};
    ASSERT_TRUE(
        m_preferences->setString(prefix + mark.text(), QString::fromStdString(stale.dump())));
    Json later = Json::object();
    later[key] = {{"words", {{"1", {{"input_value", "later"}}}}}};
    ASSERT_TRUE(m_preferences->setString(prefix + "1900000000000000-5",
                                         QString::fromStdString(later.dump())));

    // THEN the snapshot's answer stands and only the later entry applies, and the watermark is
    // no draft of its own
    EXPECT_EQ(snapshot().draft(sectionKey())->at("words"),
              (Json{{"0", {{"input_value", "newest"}}}, {"1", {{"input_value", "later"}}}}));
    EXPECT_EQ(snapshot().drafts().size(), 1u);
    EXPECT_FALSE(snapshot().draft(QString::fromLatin1(kDraftJournalWatermarkKey)));

    // AND a new entry is filed above the watermark although the clock is behind it
    answer(2, "fresh");
    await(PracticeDataDraftStore::persistPendingJournalNow());
    const std::vector<DraftJournalKey> keys = draftJournalKeys(*m_preferences, storageKey());
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_LT(DraftJournalPosition({1900000000000000, 5}), keys.back().position);

    // AND a forced write leaves no journal key, and no snapshot once nothing is left
    await(PracticeDataDraftStore::persistPendingNow());
    EXPECT_TRUE(journalEntries().empty());
    const std::optional<Json> stored = storedSnapshot();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->at(key)["words"].size(), 3u);
    await(PracticeDataDraftStore::discardAll());
    EXPECT_FALSE(m_preferences->contains(storageKey()));
    EXPECT_TRUE(journalEntries().empty());
}

TEST_F(DraftStoreTest, AnAccountLoadedEarlierComesBackFromMemory) {
    // GIVEN account A's drafts, loaded, then a switch to B
    answer(0, "mine");
    snapshot();
    bindAccount("other");
    EXPECT_TRUE(snapshot().isEmpty());
    answer(0, "theirs");

    // WHEN A's storage changes behind the store's back and A returns
    Json intruder = Json::object();
    intruder["book|7|7|x"] = {{"corpus_name", kBook}};
    ASSERT_TRUE(m_preferences->setString(
        PracticeDataAccountScope::keyForAccount(
            QString::fromLatin1(PracticeDataDraftStore::kStorageKeyBase), emailFor("learner")),
        QString::fromStdString(intruder.dump())));
    bindAccount("learner");

    // THEN A's drafts are those it left, without reading storage again
    const PracticeDataDraftSnapshot drafts = snapshot();
    ASSERT_NE(drafts.draft(sectionKey()), nullptr);
    EXPECT_EQ(drafts.draft(sectionKey())->at("words")["0"]["input_value"], "mine");
    EXPECT_EQ(drafts.draft(QStringLiteral("book|7|7|x")), nullptr);
}

TEST_F(DraftStoreTest, AnAccountLeftBeforeItsDraftsLoadedReadsThemWhenItReturns) {
    // GIVEN drafts stored by an earlier process, and an answer recorded before they were read
    const QString storedKey = sectionKey("old", 3);
    Json stored = Json::object();
    stored[storedKey.toStdString()] = {{"corpus_name", kBook},
                                       {"words", {{"0", {{"input_value", "earlier"}}}}}};
    Json sameSection = {{"corpus_name", kBook},
                        {"words", {{"0", {{"input_value", "stored"}, {"time", 5}}}}}};
    stored[sectionKey().toStdString()] = sameSection;
    ASSERT_TRUE(m_preferences->setString(storageKey(), QString::fromStdString(stored.dump())));
    answer(0, "parked");

    // WHEN the account is left and comes back
    bindAccount("other");
    bindAccount("learner");

    // THEN the stored drafts are there, with the parked answer on top
    const PracticeDataDraftSnapshot drafts = snapshot();
    ASSERT_NE(drafts.draft(storedKey), nullptr);
    EXPECT_EQ(drafts.draft(sectionKey())->at("words")["0"],
              (Json{{"input_value", "parked"}, {"time", 5}, {"correct", true}}));

    // AND a full write keeps them
    await(PracticeDataDraftStore::persistPendingNow());
    EXPECT_TRUE(storedSnapshot()->contains(storedKey.toStdString()));
}

TEST_F(DraftStoreTest, NobodySignedInRecordsNothing) {
    PracticeDataAccountScope::bind(std::nullopt);
    answer(0, "ignored");
    EXPECT_TRUE(snapshot().isEmpty());
    await(PracticeDataDraftStore::persistPendingNow());
    EXPECT_TRUE(m_preferences->writeLog().isEmpty());
}

TEST_F(DraftStoreTest, AJournalEntryThatCouldNotBeWrittenIsWrittenLater) {
    // GIVEN a journal write that fails
    answer(0, "first");
    answer(1, "one");
    m_preferences->setFailWrites(true);
    EXPECT_TRUE(test::awaitOutcome(PracticeDataDraftStore::persistPendingJournalNow()).error);
    m_preferences->setFailWrites(false);

    // WHEN the word is answered again and the journal written
    answer(0, "second");
    await(PracticeDataDraftStore::persistPendingJournalNow());

    // THEN the entry holds the put-back word and the newer answer over the failed one
    const std::vector<Json> entries = journalEntries();
    ASSERT_FALSE(entries.empty());
    const Json& words = entries.back()[sectionKey().toStdString()]["words"];
    EXPECT_EQ(words["0"]["input_value"], "second");
    EXPECT_EQ(words["1"]["input_value"], "one");
}

TEST_F(DraftStoreTest, ForgettingADeletedAccountDropsWhatMemoryHolds) {
    // GIVEN drafts of the current account and of one parked in memory
    answer(0, "current");
    bindAccount("other");
    answer(0, "parked");
    bindAccount("learner");

    PracticeDataDraftStore::forgetAccount(emailFor("other"));
    PracticeDataDraftStore::forgetAccount(emailFor("learner"));

    EXPECT_TRUE(snapshot().isEmpty());
    bindAccount("other");
    EXPECT_TRUE(snapshot().isEmpty());
}

}  // namespace
}  // namespace corvanta
