/*
 * Checks how the home page's remote counts are gathered from separate sources, counted, cached and
 * stored. The fixture feeds the loader with coroutine lambdas that record each request and can be
 * held at a gate or made to fail. Two layers of reuse are told apart by the request counters: a
 * record kept per account for fifteen minutes, and section counts kept per day in the preferences.
 * Each test moves `now` or prepares the preferences to reach one of these layers.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <optional>
#include <stdexcept>

#include "memory_preference_store.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "tools_overview_remote_statistics.h"

namespace corvanta {
namespace {

using Loader = ToolsOverviewFeatureRemoteStatisticsLoader;

// The names are compared trimmed, so " A " and "A" are one book and the 30 is ignored. The
// inactive "Off" and the blank name add nothing, a missing count is 1 and a negative one is 0: 12
// + 1 + 0 + 3 = 16.
TEST(HomeRemoteSectionCount, groupsActiveBooksByNameAndTakesTheFirstReadableCount) {
    // Two books named A (the first with the text "12") and one B without a count: 12 + 1.
    const Json books = Json::array({
        Json{{"corpus_name", " A "}, {"sections", "12"}},
        Json{{"corpus_name", "A"}, {"sections", 30}},
        Json{{"corpus_name", "B"}},
        Json{{"corpus_name", "Off"}, {"status", 0}, {"sections", 50}},
        Json{{"corpus_name", "Odd"}, {"status", "x"}, {"article_number", -4}},
        Json{{"corpus_name", "  "}, {"sections", 9}},
        Json{{"corpus_name", "Text"}, {"status", "1"}, {"section_number", "2.5"},
             {"sections_number", 3}},
    });
    // "Odd" is active (its status is unreadable) and counts 0; "Text" skips the decimal text.
    EXPECT_EQ(Loader::calculateSectionCount(books), 13 + 0 + 3);
    // Anything but an array of books counts as none.
    EXPECT_EQ(Loader::calculateSectionCount(Json::object()), 0);
    // The year is padded to four digits, so 26 becomes "0026".
    EXPECT_EQ(Loader::formatDayKey(QDate(26, 3, 7)), QStringLiteral("0026-03-07"));
}

// The loader over recording sources, a clock the test moves and in-memory preferences.
class HomeRemoteStatisticsTest : public ::testing::Test {
protected:
    // The lambdas capture the fixture, not copies of its fields, so a test can change `now`,
    // `holdBooks` or `failBooks` after the loader is made.
    Loader makeLoader() {
        Loader::Sources sources;
        // The request is recorded before the gate and the failure, so `bookRequests` counts
        // attempts, including those that fail.
        sources.onlineCorpusBooks = [this](QString type, QString language) -> QCoro::Task<Json> {
            bookRequests.append(type + QLatin1Char('/') + language);
            if (holdBooks) {
                co_await booksGate.wait();
            }
            if (failBooks) {
                throw std::runtime_error("offline");
            }
            co_return Json::array({Json{{"corpus_name", type.toStdString()},
                                        {"sections", type == QLatin1String("book") ? 2 : 5}}});
        };
        sources.noteCount = [this](LoginUser) -> QCoro::Task<qint64> {
            ++noteRequests;
            co_return 3;
        };
        // The co_return is never reached, but it makes the lambda a coroutine: the exception then
        // surfaces when the task is awaited, not from the call itself.
        sources.cloudHistoryCount = [this](LoginUser) -> QCoro::Task<qint64> {
            ++cloudRequests;
            throw std::runtime_error("cloud down");
            co_return 0;
        };
        // A negative count, which the loader must report as 0.
        sources.localBackupCount = []() -> QCoro::Task<qint64> { co_return -2; };
        return Loader(std::move(sources), [this] { return now; }, [this] { return &preferences; });
    }

    static LoginUser learner(const QString& email) {
        LoginUser user;
        user.email = email;
        return user;
    }

    QDateTime now = QDateTime(QDate(2026, 3, 7), QTime(9, 0));
    MemoryPreferenceStore preferences;
    test::TaskGate booksGate;
    bool holdBooks = false;
    bool failBooks = false;
    QStringList bookRequests;
    int noteRequests = 0;
    int cloudRequests = 0;
};

TEST_F(HomeRemoteStatisticsTest, eachSourceFailsAloneAndTheDayCountIsStored) {
    Loader loader = makeLoader();
    const auto outcome = test::awaitOutcome(loader.load(learner(QStringLiteral("a@example.com"))));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->articleCount, 5);
    EXPECT_EQ(outcome.value->bookCount, 2);
    EXPECT_EQ(outcome.value->noteCount, 3);
    // A failed source leaves its count empty rather than 0, and the other counts still arrive.
    EXPECT_FALSE(outcome.value->cloudBackupCount.has_value());
    EXPECT_EQ(outcome.value->localBackupCount, 0);
    EXPECT_EQ(bookRequests, QStringList({"article/english", "book/english"}));
    EXPECT_EQ(preferences.getString(QStringLiteral("home_stats_online_sections_date_article")),
              QStringLiteral("2026-03-07"));
    EXPECT_EQ(preferences.getInt(QStringLiteral("home_stats_online_sections_book")), 2);
}

TEST_F(HomeRemoteStatisticsTest, keepsTheRecordFifteenMinutesPerAccountAndSharesOneInFlight) {
    holdBooks = true;
    Loader loader = makeLoader();
    std::optional<ToolsOverviewFeatureRemoteStatistics> first;
    std::optional<ToolsOverviewFeatureRemoteStatistics> second;
    auto run = [&](std::optional<ToolsOverviewFeatureRemoteStatistics>& into,
                   QString email) -> QCoro::Task<> { into = co_await loader.load(learner(email)); };
    // The two spellings of the address differ in case and a trailing blank, yet must share one
    // account key. The tasks start at once and stop at the held gate, so the second load finds the
    // first in flight.
    run(first, QStringLiteral("A@Example.com "));
    run(second, QStringLiteral("a@example.com"));
    booksGate.release();
    booksGate.release();
    const auto settled = test::awaitOutcome(loader.load(learner(QStringLiteral("a@example.com"))));
    ASSERT_TRUE(first && second && settled.value);
    // Three loads were made, but the note source was asked once.
    EXPECT_EQ(noteRequests, 1);
    EXPECT_EQ(*first, *second);
    holdBooks = false;

    now = now.addSecs(14 * 60);
    ASSERT_TRUE(test::awaitOutcome(loader.load(learner(QStringLiteral("a@example.com")))).value);
    EXPECT_EQ(noteRequests, 1);

    // 14 + 2 = 16 minutes have now passed, so the record is too old and the notes are asked for
    // again.
    now = now.addSecs(2 * 60);
    ASSERT_TRUE(test::awaitOutcome(loader.load(learner(QStringLiteral("a@example.com")))).value);
    EXPECT_EQ(noteRequests, 2);
    // The section counts are still today's: no second online request.
    EXPECT_EQ(bookRequests.size(), 2);
}

TEST_F(HomeRemoteStatisticsTest, aGuestSendsNoNoteOrCloudRequestAndAnEmptyKeyIsNeverCached) {
    Loader loader = makeLoader();
    LoginUser guest;
    guest.cookie = QStringLiteral("guest-7#token");
    guest.isGuest = true;
    const auto outcome = test::awaitOutcome(loader.load(guest));
    ASSERT_TRUE(outcome.value);
    // For a guest these counts are a known 0, unlike the empty value a failed request leaves.
    EXPECT_EQ(outcome.value->noteCount, 0);
    EXPECT_EQ(outcome.value->cloudBackupCount, 0);
    EXPECT_EQ(outcome.value->articleCount, 5);
    EXPECT_EQ(noteRequests + cloudRequests, 0);

    // No account key at all: every call loads afresh (the day's counts still come from memory).
    LoginUser nobody;
    ASSERT_TRUE(test::awaitOutcome(loader.load(nobody)).value);
    ASSERT_TRUE(test::awaitOutcome(loader.load(nobody)).value);
    // The two requests are those of the guest's load: the day's section counts are stored without
    // regard to the account, so the later loads reuse them.
    EXPECT_EQ(bookRequests.size(), 2);
}

TEST_F(HomeRemoteStatisticsTest, yesterdaysStoredCountStandsInWhenTodaysFetchFails) {
    // GIVEN counts stored yesterday and an online request that fails today
    preferences.setString(Loader::prefDateKey(QStringLiteral("article")), "2026-03-06");
    preferences.setInt(Loader::prefCountKey(QStringLiteral("article")), 41);
    // Both kinds now fail, but only "article" has an older count to fall back on; "book" stays
    // empty.
    failBooks = true;
    Loader loader = makeLoader();

    const auto outcome = test::awaitOutcome(loader.load(learner(QStringLiteral("b@example.com"))));

    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->articleCount, 41);
    EXPECT_FALSE(outcome.value->bookCount.has_value());
    // Yesterday's count did not spare the request: it is used only after today's has failed. The
    // stored date must stay as it was, or 41 would pass for today's count on the next load.
    EXPECT_EQ(bookRequests.size(), 2);
    // Nothing stored over yesterday's day.
    EXPECT_EQ(preferences.getString(Loader::prefDateKey(QStringLiteral("article"))),
              QStringLiteral("2026-03-06"));
}

// The stored date matches the day of `now`, so the 9 is taken instead of the 2 the online source
// would give, and only "article" is requested.
TEST_F(HomeRemoteStatisticsTest, todaysStoredCountIsUsedWithoutARequest) {
    preferences.setString(Loader::prefDateKey(QStringLiteral("book")), "2026-03-07");
    preferences.setInt(Loader::prefCountKey(QStringLiteral("book")), 9);
    Loader loader = makeLoader();
    const auto outcome = test::awaitOutcome(loader.load(learner(QStringLiteral("c@example.com"))));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->bookCount, 9);
    EXPECT_EQ(bookRequests, QStringList({"article/english"}));
}

}  // namespace
}  // namespace corvanta
