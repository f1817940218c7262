/*
 * Runs the flush end to end over the store and the draft store, with the draft store on fake
 * timers and file writes that a test can make fail. Answers are first recorded as drafts. A flush,
 * called directly or started by the scheduler, merges them into their books, and the tests then
 * read back both sides: the stored words and the drafts still pending. Each test starts with two
 * saved books in an account of its own.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "fake_timers.h"
#include "../storage/practice_store_fixture.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_flush.h"
#include "services/practice_data/practice_data_flush_scheduler.h"
#include "services/practice_data/practice_data_store_wiring.h"

namespace corvanta {
namespace {

using testing::FakeTimers;

// The flush over the real store and draft store, as the application wires them.
class PracticeDataFlushStoreTest : public testing::PracticeStoreTest {
protected:
    void SetUp() override {
        PracticeStoreTest::SetUp();
        // Set before the wiring and before any draft is recorded, so that the draft store takes
        // its timers from m_timers.
        PracticeDataDraftStore::setTimerFactory(m_timers.factory());
        installPracticeDataStoreWiring();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The account is named after the running test, so drafts and books of one test do not meet
        // those of another.
        m_email = QString::fromStdString(std::string(info->name()) + "@example.com");
        PracticeDataStorage::bindAccount(m_email);
        Json data = Json::object();
        data["book"] = testing::makeBook("book", 1, 2, 3);
        data["other"] = testing::makeBook("other", 1, 1, 2);
        data["timestamp"] = "1000";
        ASSERT_TRUE(run(PracticeDataStorage().saveCorpusData(std::move(data))));
    }
    void TearDown() override {
        // The factory comes from m_timers, which dies with this fixture, so it must not stay
        // installed.
        PracticeDataDraftStore::setTimerFactory(nullptr);
        PracticeStoreTest::TearDown();
    }

    // Records a draft only, in the first section of the first chapter; the stored book does not
    // change until a flush.
    static void answer(const std::string& book, int word, const std::string& value) {
        PracticeDataDraftStore::recordWord(
            QString::fromStdString(book), 0, 0, QString::fromStdString(book + "-0-0"), word, false,
            Json(0), Json::object(), std::nullopt, word, Json{{"input_value", value}});
    }
    Json storedWord(const std::string& book, int word) {
        const std::optional<Json> value =
            run(PracticeDataStorage::readCorpusField(QString::fromStdString(book)));
        // Returned by value, so looking up "input_value" in a word that has none yields null and
        // compares unequal.
        return value ? (*value)[0]["chapter_data"][0]["words_data"][word] : Json();
    }
    PracticeDataDraftSnapshot pending() { return run(PracticeDataDraftStore::snapshot()); }

    FakeTimers m_timers;
    QString m_email;
};

TEST_F(PracticeDataFlushStoreTest, AnswersReachTheirBooksAndLeaveTheDrafts) {
    // GIVEN answers in two books
    answer("book", 1, "typed");
    answer("other", 0, "more");
    // Created after the answers, so it counts only what the flush emits: two books are written,
    // but one signal is expected.
    QSignalSpy uploads(&PracticeDataStorage::revisions(),
                       &PracticeDataRevisions::localMutationRevisionChanged);
    // Differs from the saved timestamp "1000", so reading "2000" below proves that the flush set
    // it.
    now = 2000;

    // WHEN the practice data is flushed
    ASSERT_FALSE(
        test::awaitOutcome(PracticeDataFlush::instance().flushPendingPracticeData(true)).error);

    // THEN both books hold their answers, the drafts are gone, and one local change was made
    EXPECT_EQ(storedWord("book", 1)["input_value"], "typed");
    EXPECT_EQ(storedWord("other", 0)["input_value"], "more");
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(uploads.count(), 1);
    EXPECT_EQ(run(PracticeDataStorage::readCorpusTimestamp()), QStringLiteral("2000"));
}

TEST_F(PracticeDataFlushStoreTest, ABookThatCannotBeWrittenKeepsItsDrafts) {
    answer("book", 0, "kept");
    // Fails for every key, not just the book's.
    files->failWrite = [](const QString&) { return true; };

    EXPECT_TRUE(
        test::awaitOutcome(PracticeDataFlush::instance().flushPendingPracticeData(true)).error);

    files->failWrite = nullptr;
    const PracticeDataDraftSnapshot drafts = pending();
    ASSERT_FALSE(drafts.isEmpty());
    // Written whole, so that a crash now still finds them.
    EXPECT_TRUE(appPreferenceStore().contains(PracticeDataAccountScope::keyFor(
        QString::fromLatin1(PracticeDataDraftStore::kStorageKeyBase))));

    // A later flush applies them.
    ASSERT_FALSE(
        test::awaitOutcome(PracticeDataFlush::instance().flushPendingPracticeData(true)).error);
    EXPECT_EQ(storedWord("book", 0)["input_value"], "kept");
    EXPECT_TRUE(pending().isEmpty());
}

TEST_F(PracticeDataFlushStoreTest, SectionReadsShowPendingAnswersAndTheTimerFlushesThem) {
    answer("book", 2, "pending");
    // Read before any flush, so the answer can only come from the pending draft.
    const std::optional<Json> section =
        run(PracticeDataStorage::readCorpusSectionData(0, "book", 0));
    ASSERT_TRUE(section);
    EXPECT_EQ((*section)["chapter"]["chapter_data"][0]["words_data"][2]["input_value"], "pending");

    // The scheduler's timer runs the flush.
    PracticeDataFlushScheduler::instance().schedulePendingPracticeDataFlush(nullptr, true);
    // The flush runs asynchronously, so events are processed for up to 10 seconds until the book
    // itself holds the answer.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return storedWord("book", 2)["input_value"] == "pending"; }, 10000));
}

TEST_F(PracticeDataFlushStoreTest, DeletingTheAccountsDataForgetsItsDrafts) {
    answer("book", 0, "gone");
    run(PracticeDataStorage::deleteAccountData({m_email}));
    EXPECT_TRUE(pending().isEmpty());
}

}  // namespace
}  // namespace corvanta
