/*
 * Tests the order and the error handling of the flush by itself, with every store step replaced by
 * a coroutine that writes a line to a shared log. The fixture holds the books and drafts that the
 * fakes hand out, and a test changes these or names a step that should fail before it calls
 * flush(). It then compares the log, which shows which steps ran, in what order and with which
 * arguments. The fakes never change the books or drafts, so a second flush in the same test finds
 * the same work again.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_timers.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_flush.h"
#include "services/practice_data/practice_data_flush_scheduler.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing::FakeTimers;

// A book of one chapter with sections "s0".."s<n-1>", each of two words.
Json bookOf(int sections) {
    Json chapter = {{"chapter_data", Json::array()}};
    for (int t = 0; t < sections; ++t) {
        chapter["chapter_data"].push_back(
            {{"id", "s" + std::to_string(t)},
             {"words_data",
              Json::array({{{"id", "w0"}, {"word", "a"}}, {{"id", "w1"}, {"word", "b"}}})}});
    }
    return Json::array({chapter});
}

// A draft with one answer, for word 0 of the given section. Its test_id has the form of the ids
// from bookOf, so draftFor("book", 0, "x") belongs to section "s0" there. Callers store it under a
// key that starts with the book name and ends with that id, such as "book|0|0|s0".
Json draftFor(const std::string& book, int testIndex, const std::string& value) {
    return {{"version", 1},
            {"corpus_name", book},
            {"chapter_index", 0},
            {"test_index", testIndex},
            {"test_id", "s" + std::to_string(testIndex)},
            {"word_index", 0},
            {"completed", false},
            {"chapter_correct_rate", 0},
            {"test_state", Json::object()},
            {"words", {{"0", {{"input_value", value}}}}},
            {"word_ids", Json::object()}};
}

// Every step the flush can call, recording each call in one log; fakes record what they get.
class PracticeDataFlushTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bound anew for each test, because one test leaves another account bound.
        PracticeDataAccountScope::bind(QStringLiteral("flush@example.com"));
        corpus = Json::object();
        corpus["book"] = bookOf(2);
        corpus["other"] = bookOf(1);
        drafts = Json::object();
        drafts["book|0|0|s0"] = draftFor("book", 0, "x");
        drafts["other|0|0|s0"] = draftFor("other", 0, "y");
        // The steps capture this and read the fields when they are called, so a test can still
        // change corpus, drafts or the failure settings after SetUp.
        m_flush = std::make_unique<PracticeDataFlush>(steps(), m_scheduler);
    }

    PracticeDataFlushSteps steps() {
        PracticeDataFlushSteps s;
        s.flushPracticeIntervals = [this](bool force) -> QCoro::Task<> {
            // Recorded before the possible failure, here and in the next two steps, so a step that
            // throws still shows up in the log.
            record("intervals force=" + flag(force));
            failIf("intervals");
            co_return;
        };
        s.flushStatisticsUpdates = [this](bool notify, bool allow) -> QCoro::Task<> {
            record("statistics notify=" + flag(notify) + " allow=" + flag(allow));
            failIf("statistics");
            co_return;
        };
        s.flushPlanProgress = [this](bool notify, bool allow) -> QCoro::Task<> {
            record("plan notify=" + flag(notify) + " allow=" + flag(allow));
            failIf("plan");
            co_return;
        };
        s.draftSnapshot = [this]() -> QCoro::Task<PracticeDataDraftSnapshot> {
            record("snapshot");
            co_return PracticeDataDraftSnapshot(drafts);
        };
        s.readCorpusData = [this]() -> QCoro::Task<std::shared_ptr<const Json>> {
            record("read");
            // A copy of the books as they are at this moment; what a flush merges does not come
            // back into corpus.
            co_return std::make_shared<const Json>(corpus);
        };
        s.saveEncodedField = [this](QString key, QString text, Json value, bool notify,
                                    bool touch) -> QCoro::Task<bool> {
            record("save " + key.toStdString() + " notify=" + flag(notify) +
                   " touch=" + flag(touch));
            savedTexts[key.toStdString()] = Json::parse(text.toStdString());
            // The encoded text and the value passed beside it must describe the same book.
            EXPECT_EQ(savedTexts[key.toStdString()], value);
            // Throws after the call is logged, so a failed save is visible as an attempt.
            if (failSave == key.toStdString()) {
                throw std::runtime_error("disk full");
            }
            // False stands for a save that found the same content already stored; the flush then
            // offers the timestamp to the next book.
            co_return !unchanged.contains(key.toStdString());
        };
        s.acknowledgeDrafts = [this](PracticeDataDraftSnapshot applied) -> QCoro::Task<> {
            std::string keys;
            // Joins the draft keys with commas, so two applied drafts give
            // "book|0|0|s0,other|0|0|s0".
            for (const auto& [key, draft] : applied.drafts().items()) {
                keys += (keys.empty() ? "" : ",") + key;
            }
            record("acknowledge " + keys);
            co_return;
        };
        s.persistDraftsNow = [this]() -> QCoro::Task<> {
            record("persist");
            co_return;
        };
        return s;
    }

    static std::string flag(bool value) { return value ? "1" : "0"; }
    void record(const std::string& entry) { log.push_back(entry); }
    void failIf(const std::string& step) {
        // An empty failingStep, the default, matches no step, so nothing fails unless a test asks
        // for it.
        if (failingStep == step) {
            throw std::runtime_error(step + " failed");
        }
    }

    // Waits for the flush and returns its error in the outcome instead of throwing, so tests can
    // check both results.
    test::Outcome<bool> flush(bool notify, bool allow = false, bool includeFlushers = true) {
        return test::awaitOutcome(
            m_flush->flushPendingPracticeData(notify, allow, includeFlushers));
    }
    PracticeDataFlush::Flusher flusher(const std::string& name, bool fails = false) {
        // The coroutine reads name and fails from the closure, so the closure has to outlive each
        // run.
        return [this, name, fails]() -> QCoro::Task<> {
            record(name);
            if (fails) {
                throw std::runtime_error("flusher failed");
            }
            co_return;
        };
    }

    FakeTimers m_timers;
    // Takes its factory from m_timers, which must therefore be declared before it.
    PracticeDataFlushScheduler m_scheduler{m_timers.factory()};
    std::unique_ptr<PracticeDataFlush> m_flush;
    std::vector<std::string> log;
    Json corpus;
    Json drafts;
    std::string failingStep;
    std::string failSave;
    std::set<std::string> unchanged;
    std::map<std::string, Json> savedTexts;
};

TEST_F(PracticeDataFlushTest, EmptiesTheStoresInTheFixedOrderThenSavesAndAcknowledges) {
    // Only the addresses of these variables matter: they identify the owners of the flushers.
    int first = 0;
    int second = 0;
    m_flush->registerPendingPersistenceFlusher(&first, flusher("flusher one"));
    m_flush->registerPendingPersistenceFlusher(&second, flusher("flusher two"));
    // Registering again keeps the place.
    m_flush->registerPendingPersistenceFlusher(&first, flusher("flusher one"));

    ASSERT_FALSE(flush(true).error);

    // The caller's notify=1 reaches only the book saves; the three stores get notify=0. Only the
    // first save carries touch=1, so one flush sets the timestamp once.
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "intervals force=0", "statistics notify=0 allow=0", "plan notify=0 allow=0",
                  "flusher one", "flusher two", "snapshot", "read", "save book notify=1 touch=1",
                  "save other notify=1 touch=0", "acknowledge book|0|0|s0,other|0|0|s0"}));
    // The saved books carry the answers.
    EXPECT_EQ(savedTexts["book"][0]["chapter_data"][0]["words_data"][0]["input_value"], "x");
    EXPECT_EQ(savedTexts["other"][0]["chapter_data"][0]["words_data"][0]["input_value"], "y");
}

TEST_F(PracticeDataFlushTest, TheFirstBookThatActuallyChangesTakesTheTimestamp) {
    // GIVEN drafts of three books whose first merges to what is already stored
    corpus["third"] = bookOf(1);
    drafts["third|0|0|s0"] = draftFor("third", 0, "z");
    // The save of "book" returns false, so "other" is still asked to touch the timestamp. That
    // save changes something, and "third" gets touch=0.
    unchanged = {"book"};

    ASSERT_FALSE(flush(false).error);

    // Leaves out the three stores, the snapshot and the read at the front and the acknowledgement
    // at the end.
    const std::vector<std::string> saves(log.begin() + 5, log.end() - 1);
    EXPECT_EQ(saves,
              (std::vector<std::string>{"save book notify=0 touch=1", "save other notify=0 touch=1",
                                        "save third notify=0 touch=0"}));
}

// The parameter pairs the step that fails with the log entries expected from its group, up to and
// including that step.
class PracticeDataFlushGroupFailureTest
    : public PracticeDataFlushTest,
      public ::testing::WithParamInterface<std::pair<std::string, std::vector<std::string>>> {};

TEST_P(PracticeDataFlushGroupFailureTest, AFailingStoreSkipsTheRestOfItsGroupOnly) {
    failingStep = GetParam().first;
    int owner = 0;
    m_flush->registerPendingPersistenceFlusher(&owner, flusher("flusher", true));

    // Neither the failing store nor the failing flusher is reported to the caller.
    ASSERT_FALSE(flush(true).error);

    // With "statistics" failing, the log starts with intervals and statistics, lacks plan, and
    // goes on with the flusher.
    std::vector<std::string> expected = GetParam().second;
    // A failing flusher does not stop the flush either.
    for (const char* entry :
         {"flusher", "snapshot", "read", "save book notify=1 touch=1",
          "save other notify=1 touch=0", "acknowledge book|0|0|s0,other|0|0|s0"}) {
        expected.emplace_back(entry);
    }
    EXPECT_EQ(log, expected);
}

// Plan is the last of its group, so its failure skips nothing. The lambda names each case after
// its failing step.
INSTANTIATE_TEST_SUITE_P(
    Steps, PracticeDataFlushGroupFailureTest,
    ::testing::Values(
        std::make_pair(std::string("intervals"), std::vector<std::string>{"intervals force=0"}),
        std::make_pair(std::string("statistics"),
                       std::vector<std::string>{"intervals force=0",
                                                "statistics notify=0 allow=0"}),
        std::make_pair(std::string("plan"),
                       std::vector<std::string>{"intervals force=0", "statistics notify=0 allow=0",
                                                "plan notify=0 allow=0"})),
    [](const auto& info) { return info.param.first; });

TEST_F(PracticeDataFlushTest, AFailedBookSaveKeepsEveryDraftPending) {
    // The second of the two saves, so "book" is already written when the error occurs; its draft
    // must stay pending all the same.
    failSave = "other";

    const test::Outcome<bool> outcome = flush(true);

    // The error reaches the caller, the drafts are written whole, and nothing is acknowledged.
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"save book notify=1 touch=1", "save other notify=1 touch=0",
                                        "persist"}));
}

TEST_F(PracticeDataFlushTest, DraftsWithoutTheirBookAreKeptAsAFullSnapshot) {
    corpus.erase("other");
    // Leaves only drafts that cannot be applied, so no save and no acknowledgement may follow.
    drafts.erase("book|0|0|s0");
    // A draft naming a metadata key is never saved as a book.
    corpus["config"] = bookOf(1);
    drafts["config|0|0|s0"] = draftFor("config", 0, "c");

    ASSERT_FALSE(flush(true).error);

    // Skips the three store entries. Nothing was applied, yet the flush ends without an error and
    // writes the drafts whole.
    EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.end()),
              (std::vector<std::string>{"snapshot", "read", "persist"}));
}

TEST_F(PracticeDataFlushTest, WithoutDraftsOnlyTheStoresAreFlushed) {
    drafts = Json::object();
    ASSERT_FALSE(flush(true).error);
    // An empty snapshot ends the flush before the books are read, and there is nothing to
    // acknowledge or persist.
    EXPECT_EQ(log, (std::vector<std::string>{"intervals force=0", "statistics notify=0 allow=0",
                                             "plan notify=0 allow=0", "snapshot"}));
}

TEST_F(PracticeDataFlushTest, AnOpenDictationHoldsBackAllButItsOwnFlushes) {
    m_scheduler.beginInteractivePracticeSession();
    ASSERT_FALSE(flush(true).error);
    // Not even the stores are called, and the caller gets no error.
    EXPECT_TRUE(log.empty());

    ASSERT_FALSE(flush(true, true).error);
    // The caller's allow=true arrives as force=1 for the intervals and as allow=1 for the
    // statistics.
    EXPECT_EQ(log.front(), "intervals force=1");
    EXPECT_EQ(log[1], "statistics notify=0 allow=1");
    EXPECT_EQ(log.back(), "acknowledge book|0|0|s0,other|0|0|s0");
}

TEST_F(PracticeDataFlushTest, ConcurrentFlushesShareOneRunAndTheFirstCallersArguments) {
    int owner = 0;
    m_flush->registerPendingPersistenceFlusher(&owner, flusher("flusher"));
    auto both = [](PracticeDataFlush& flush) -> QCoro::Task<> {
        // Both calls are made before either is awaited, so the second one meets a run in progress
        // and joins it.
        auto first = flush.flushPendingPracticeData(false);
        auto second = flush.flushPendingPracticeData(true, true);
        co_await std::move(first);
        co_await std::move(second);
    };
    ASSERT_FALSE(test::awaitOutcome(both(*m_flush)).error);

    EXPECT_EQ(std::count(log.begin(), log.end(), "flusher"), 1);
    // The second caller passed notify and allow as true, but the shared run keeps the false values
    // of the first, here and in the save below.
    EXPECT_EQ(log[0], "intervals force=0");
    EXPECT_EQ(std::count(log.begin(), log.end(), "save book notify=0 touch=1"), 1);

    // A flush without the registered flushers is not shared and runs none.
    log.clear();
    ASSERT_FALSE(flush(true, false, false).error);
    EXPECT_EQ(std::count(log.begin(), log.end(), "flusher"), 0);
    EXPECT_EQ(log.back(), "acknowledge book|0|0|s0,other|0|0|s0");
}

TEST_F(PracticeDataFlushTest, AnAccountChangeEndsTheFlushWithoutSavingOrAcknowledging) {
    int owner = 0;
    // Switches the account in the middle of a flush, after the stores and before the snapshot.
    m_flush->registerPendingPersistenceFlusher(&owner, [this]() -> QCoro::Task<> {
        record("flusher");
        PracticeDataAccountScope::bind(QStringLiteral("someone-else@example.com"));
        co_return;
    });

    ASSERT_FALSE(flush(true).error);
    // Not even the snapshot is taken after the switch, so drafts of one account cannot reach the
    // books of the other.
    EXPECT_EQ(log.back(), "flusher");
}

}  // namespace
}  // namespace corvanta
