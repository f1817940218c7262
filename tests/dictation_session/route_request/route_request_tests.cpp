/*
 * Checks how a dictation request is read from stored JSON and from route state, then drives the
 * store that remembers it over a storage whose operations are held at a gate. A test first calls
 * the store, which leaves storage work parked, and then uses finish, restored or drain to step the
 * gate until that work has ended. The gap between call and step is where tests interleave calls,
 * such as a remember during a running read. Operations are logged only once past the gate, so the
 * log shows the order in which they reached the preferences.
 */
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "case_names.h"
#include "coroutine_gate.h"
#include "memory_preference_store.h"
#include "router/app_routes.h"
#include "router/dictation_route_request.h"
#include "router/dictation_route_request_store.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// The label is derived from the name and testIndex is fixed, so "a" gives the label "a book", and
// requests with different names never compare equal. Pass std::nullopt to get a request without a
// chapter.
DictationRouteRequest requestOf(const QString& name, std::optional<qint64> chapter = 2) {
    DictationRouteRequest request;
    request.corpusName = name;
    request.corpusLabel = name + QStringLiteral(" book");
    request.chapterIndex = chapter;
    request.testIndex = 5;
    return request;
}

// ---- Reading the stored form ------------------------------------------------------------

struct StoredTextCase {
    std::string name;
    std::string text;
    // When false, the two expectations below are not looked at.
    bool accepted;
    std::optional<qint64> chapterIndex = std::nullopt;
    bool startInListenOnlyMode = false;
};

class StoredRequestText : public ::testing::TestWithParam<StoredTextCase> {};

// Every row's text is valid JSON, so a rejected row is turned down by fromJson and not by the
// parser.
TEST_P(StoredRequestText, isReadStrictly) {
    const StoredTextCase& row = GetParam();
    const Json value = Json::parse(row.text);
    const auto request = DictationRouteRequest::fromJson(value);
    ASSERT_EQ(request.has_value(), row.accepted) << row.text;
    if (request) {
        EXPECT_EQ(request->chapterIndex, row.chapterIndex);
        EXPECT_EQ(request->startInListenOnlyMode, row.startInListenOnlyMode);
    }
}

// The two required keys without braces. Adjacent literals join, so "{" BASE "}" becomes
// {"corpusName":"book","corpusLabel":"Book"}, and a row adds a key by starting its own part with a
// comma.
#define BASE R"("corpusName":"book","corpusLabel":"Book")"
// One value of a wrong type rejects the whole request instead of dropping that key. A chapter may
// be an integer, digits as text or null, but not 3.0. Flags take only JSON booleans, so "true" and
// 1 both fail. The version and articleDescription rows show that an unexpected type there does not
// reject. The blank name holds a space and an ideographic space, so a test for emptiness alone
// would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredRequestText,
    ::testing::Values(
        StoredTextCase{"minimal", "{" BASE "}", true},
        StoredTextCase{"integerChapter", "{" BASE R"(,"chapterIndex":3})", true, 3},
        StoredTextCase{"textChapter", "{" BASE R"(,"chapterIndex":"3"})", true, 3},
        // The shared integer reader: blanks around the digits and a "+" sign are accepted.
        StoredTextCase{"paddedTextChapter", "{" BASE R"(,"chapterIndex":" +3 "})", true, 3},
        StoredTextCase{"nullChapter", "{" BASE R"(,"chapterIndex":null})", true},
        StoredTextCase{"wordChapter", "{" BASE R"(,"chapterIndex":"three"})", false},
        StoredTextCase{"realChapter", "{" BASE R"(,"chapterIndex":3.0})", false},
        StoredTextCase{"boolTest", "{" BASE R"(,"testIndex":true})", false},
        StoredTextCase{"listWord", "{" BASE R"(,"wordIndex":[1]})", false},
        StoredTextCase{"textArticle", "{" BASE R"(,"isArticle":"true"})", false},
        StoredTextCase{"numberArticle", "{" BASE R"(,"isArticle":1})", false},
        StoredTextCase{"listenOnly", "{" BASE R"(,"startInListenOnlyMode":true})", true,
                       std::nullopt, true},
        StoredTextCase{"textListenOnly", "{" BASE R"(,"startInListenOnlyMode":"true"})", false},
        StoredTextCase{"objectDescription", "{" BASE R"(,"articleDescription":{"a":1}})", true},
        StoredTextCase{"noLabel", R"({"corpusName":"book"})", false},
        StoredTextCase{"nullLabel", R"({"corpusName":"book","corpusLabel":null})", false},
        StoredTextCase{"noName", R"({"corpusLabel":"Book"})", false},
        StoredTextCase{"blankName", R"({"corpusName":" \u3000","corpusLabel":"Book"})", false},
        StoredTextCase{"versionIgnored", "{" BASE R"(,"version":"two"})", true},
        StoredTextCase{"notAnObject", R"(["book","Book"])", false}),
    testing::NameOfCase());
#undef BASE

// The dump is compared as text, which makes key order part of the format, and unset optionals must
// appear as null instead of being left out. The label has two spaces before "book" because the
// name's own trailing space is followed by the one requestOf adds.
TEST(DictationRouteRequest, writesEveryKeyInOrderAndReadsItBack) {
    DictationRouteRequest request = requestOf(QStringLiteral(" review_corpus "), std::nullopt);
    request.isArticle = false;
    EXPECT_EQ(jsonDump(request.toJson()),
              R"({"version":1,"corpusName":" review_corpus ","corpusLabel":" review_corpus  book",)"
              R"("chapterIndex":null,"testIndex":5,"wordIndex":null,"articleDescription":null,)"
              R"("isArticle":false,"startInListenOnlyMode":false})");
    // The name is kept untrimmed.
    EXPECT_EQ(DictationRouteRequest::fromJson(request.toJson()), request);
}

// A query after the path is ignored, while a longer path is refused even though it carries the
// same valid state. A state that is plain text or empty gives no request either.
TEST(DictationRouteRequest, comesFromTheRouteStateOfExactlyTheDictationPath) {
    const DictationRouteRequest request = requestOf(QStringLiteral("book"));
    EXPECT_EQ(DictationRouteRequest::fromRouteState(request.toVariant(), "/dictation"), request);
    EXPECT_EQ(DictationRouteRequest::fromRouteState(request.toVariant(), "/dictation?from=plan"),
              request);
    EXPECT_FALSE(DictationRouteRequest::fromRouteState(request.toVariant(),
                                                       "/dictation/secondary/x"));
    EXPECT_FALSE(DictationRouteRequest::fromRouteState(QVariant(QStringLiteral("book")),
                                                       "/dictation"));
    EXPECT_FALSE(DictationRouteRequest::fromRouteState(QVariant(), "/dictation"));
}

// ---- The store over stepped storage -----------------------------------------------------

// The preference storage, each operation held until the test steps it; the log shows what
// reached the preference store and in which order.
class SteppedStorage final : public DictationRouteRequestStorage {
public:
    MemoryPreferenceStore preferences;
    // Built with the address of preferences, which is declared first and so is constructed before
    // it and destroyed after it.
    PreferenceDictationRouteRequestStorage inner{&preferences};
    QStringList log;
    // Counted when read is called, before the gate, so a read that is still parked is already
    // included. The log, in contrast, gets its entry after the gate.
    int reads = 0;

    QCoro::Task<std::optional<QString>> read() override {
        ++reads;
        co_await park();
        log.append(QStringLiteral("read"));
        co_return co_await inner.read();
    }
    // The text is taken by value because the coroutine is suspended at the gate before using it; a
    // reference could dangle by then. The preferences stay unchanged while the write is parked.
    QCoro::Task<> write(QString text) override {
        co_await park();
        log.append(QStringLiteral("write"));
        QCoro::Task<> written = inner.write(text);
        co_await std::move(written);
    }
    // Logged even if the inner clear finds nothing to remove, so the log tells that a clear
    // arrived, not that anything was written.
    QCoro::Task<> clear() override {
        co_await park();
        log.append(QStringLiteral("clear"));
        co_await inner.clear();
    }

    int parked() const { return m_gate.parked(); }
    // Lets every parked operation go and runs the event loop until it has ended.
    void step() {
        m_gate.release();
        QCoreApplication::processEvents();
        // The second pass handles what the first one leaves queued.
        QCoreApplication::processEvents();
    }
    // Looks at the preferences directly, past the gate, so a check adds neither a log entry nor a
    // read.
    std::optional<QString> stored() const {
        return preferences.getString(
            QString::fromLatin1(PreferenceDictationRouteRequestStorage::kPreferenceKey));
    }

private:
    QCoro::Task<> park() {
        auto wait = m_gate.wait();
        co_await wait;
    }
    // Shared by read, write and clear, so parked() counts all three kinds together.
    testing::CoroutineGate m_gate;
};

class RouteRequestStore : public ::testing::Test {
protected:
    void SetUp() override {
        storage = std::make_shared<SteppedStorage>();
        store = std::make_unique<DictationRouteRequestStore>(storage);
    }

    // Steps the storage until the task ends.
    void finish(QCoro::Task<> task) {
        // The probe takes over the task. The loop is bounded, so a task that never ends fails the
        // expectation instead of hanging the run. Each step also lets go any other operation
        // parked at that moment.
        test::TaskProbe probe(std::move(task));
        for (int i = 0; i < 20 && !probe.done(); ++i) {
            storage->step();
        }
        EXPECT_TRUE(probe.done());
    }
    // The request a finished restore gave.
    std::optional<DictationRouteRequest> restored(
        QCoro::Task<std::optional<DictationRouteRequest>> task) {
        std::optional<DictationRouteRequest> result;
        // The task and the result are passed as parameters because those belong to the coroutine
        // frame, while captures would belong to the temporary lambda object. An empty result means
        // that the restore gave none, or that finish ran out of steps, which fails its own
        // expectation.
        finish([](QCoro::Task<std::optional<DictationRouteRequest>> inner,
                  std::optional<DictationRouteRequest>& out) -> QCoro::Task<> {
            out = co_await std::move(inner);
        }(std::move(task), result));
        return result;
    }
    // For work whose task the test does not hold, or to give an unwanted late operation time to
    // show up.
    void drain() {
        for (int i = 0; i < 10; ++i) {
            storage->step();
        }
    }

    std::shared_ptr<SteppedStorage> storage;
    std::unique_ptr<DictationRouteRequestStore> store;
};

TEST_F(RouteRequestStore, concurrentRestoresShareOneRead) {
    // GIVEN a stored request
    const DictationRouteRequest a = requestOf(QStringLiteral("a"));
    // Written straight to the preferences, so the store itself has not loaded or remembered
    // anything yet.
    storage->preferences.setString(
        QString::fromLatin1(PreferenceDictationRouteRequestStorage::kPreferenceKey),
        QString::fromStdString(jsonDump(a.toJson())));
    // WHEN two restores start before the read ends
    auto first = store->restore();
    // Called while the first read is still parked. A read of its own would raise the count to 2
    // right here.
    auto second = store->restore();
    const auto firstRequest = restored(std::move(first));
    const auto secondRequest = restored(std::move(second));
    // THEN one read served both, and later restores read nothing
    EXPECT_EQ(storage->reads, 1);
    EXPECT_EQ(firstRequest, a);
    EXPECT_EQ(secondRequest, a);
    EXPECT_EQ(restored(store->restore()), a);
    EXPECT_EQ(storage->reads, 1);
}

TEST_F(RouteRequestStore, aNewerRememberWinsOverARunningRead) {
    const DictationRouteRequest a = requestOf(QStringLiteral("a"));
    const DictationRouteRequest b = requestOf(QStringLiteral("b"));
    storage->preferences.setString(
        QString::fromLatin1(PreferenceDictationRouteRequestStorage::kPreferenceKey),
        QString::fromStdString(jsonDump(a.toJson())));
    auto first = store->restore();
    // Proves that the read is under way before b is remembered; without that there would be no
    // race to check.
    ASSERT_EQ(storage->parked(), 1);
    auto remembered = store->remember(b);
    auto second = store->restore();  // loaded now: answers at once
    // The read brings back the text of a, yet the restore that started it must answer b.
    EXPECT_EQ(restored(std::move(first)), b);
    EXPECT_EQ(restored(std::move(second)), b);
    finish(std::move(remembered));
    EXPECT_EQ(storage->stored(), QString::fromStdString(jsonDump(b.toJson())));
}

TEST_F(RouteRequestStore, clearOfAnotherRequestDoesNothing) {
    const DictationRouteRequest a = requestOf(QStringLiteral("a"));
    const DictationRouteRequest b = requestOf(QStringLiteral("b"));
    finish(store->remember(b));
    // Drops the entry of the remember above, so an empty log at the end means that the clear never
    // reached the storage.
    storage->log.clear();
    finish(store->clear(a));
    EXPECT_EQ(store->current(), b);
    EXPECT_TRUE(storage->log.isEmpty());
}

TEST_F(RouteRequestStore, writesKeepCallOrderSoAClearAfterARememberEndsRemoved) {
    const DictationRouteRequest a = requestOf(QStringLiteral("a"));
    auto remembered = store->remember(a);
    // Called before any step, so the write has not reached the preferences yet. If the clear
    // overtook it, the text of a would be left in storage.
    auto cleared = store->clear();
    finish(std::move(remembered));
    finish(std::move(cleared));
    EXPECT_EQ(storage->log, QStringList({"write", "clear"}));
    EXPECT_FALSE(storage->stored());
    EXPECT_FALSE(store->current());
}

TEST_F(RouteRequestStore, releaseClearsOnlyTheLastHolderWithoutAPendingLogin) {
    const DictationRouteRequest a = requestOf(QStringLiteral("a"));
    finish(store->remember(a));
    store->retain(a);
    // The count is now 2. The first release brings it to 1, and the second to 0 while a login is
    // pending.
    store->retain(a);
    // One holder left: kept.
    finish(store->release(a));
    EXPECT_EQ(store->current(), a);
    // A pending login keeps it too.
    store->markLoginPending();
    finish(store->release(a));
    EXPECT_EQ(store->current(), a);
    EXPECT_TRUE(storage->stored());
    // The last holder without a pending login clears memory and storage.
    store->consumePendingLoginLocation();
    // Brings the count from 0 back to 1, so that the next release is again that of a last holder,
    // now with no login pending.
    store->retain(a);
    finish(store->release(a));
    drain();
    EXPECT_FALSE(store->current());
    EXPECT_FALSE(storage->stored());
}

TEST_F(RouteRequestStore, aPageRetainingWithinTheReleaseTurnKeepsItsRequest) {
    // GIVEN one page holding A
    const DictationRouteRequest a = requestOf(QStringLiteral("a"));
    const DictationRouteRequest b = requestOf(QStringLiteral("b"));
    store->retain(a);
    // WHEN it releases and the page replacing it retains B before the turn ends
    auto released = store->release(a);
    // Runs before finish turns the event loop, so the release sees a holder again when it goes on.
    // No remember is called in this test: retain alone makes b current.
    store->retain(b);
    finish(std::move(released));
    // THEN B stays
    EXPECT_EQ(store->current(), b);
    EXPECT_EQ(store->holderCount(), 1);
}

TEST_F(RouteRequestStore, aPageReplacedByOneOfTheSameRequestKeepsItStored) {
    // GIVEN a page holding the stored request A
    const DictationRouteRequest a = requestOf(QStringLiteral("a"));
    finish(store->remember(a));
    store->retain(a);
    // WHEN it releases A and its replacement retains A within the same turn
    auto released = store->release(a);
    // Holder count goes from 1 to 0 and back to 1 for an equal request, so comparing requests
    // could not save it here. A release that cleared at once on reaching 0 would lose a.
    store->retain(a);
    finish(std::move(released));
    drain();
    // THEN the release waited that turn: A is neither forgotten nor removed from storage
    EXPECT_EQ(store->current(), a);
    EXPECT_TRUE(storage->stored());
    EXPECT_EQ(store->holderCount(), 1);
}

TEST_F(RouteRequestStore, pendingLoginIsConsumedOnceAndClearedByClear) {
    store->markLoginPending();
    EXPECT_EQ(store->consumePendingLoginLocation(), QStringLiteral("/dictation"));
    EXPECT_FALSE(store->consumePendingLoginLocation());
    store->markLoginPending();
    finish(store->clear());
    EXPECT_FALSE(store->isLoginPending());
}

TEST_F(RouteRequestStore, unreadableStoredTextRestoresNoneAndStaysStored) {
    const QString key = QString::fromLatin1(PreferenceDictationRouteRequestStorage::kPreferenceKey);
    // The text has no closing brace, so it is not even valid JSON. The restore must still end
    // normally and count as loaded.
    storage->preferences.setString(key, QStringLiteral(R"({"corpusName":"a","chapterIndex":"x")"));
    EXPECT_EQ(restored(store->restore()), std::nullopt);
    EXPECT_TRUE(store->isLoaded());
    EXPECT_TRUE(storage->stored());
}

TEST_F(RouteRequestStore, theStartUpLocationWithoutAPendingLoginRemovesTheStoredCopy) {
    // GIVEN a request stored by an earlier run
    finish(store->remember(requestOf(QStringLiteral("a"))));
    ASSERT_TRUE(storage->stored());
    // WHEN the router evaluates "/loading" without a pending login
    redirectAppRoute(AppRouteSessionState{.isRestoring = true}, QStringLiteral("/loading"), *store);
    drain();
    // THEN the request does not outlive the restart
    EXPECT_FALSE(store->current());
    EXPECT_FALSE(storage->stored());

    // A pending login keeps it for the route reached after the login.
    finish(store->remember(requestOf(QStringLiteral("b"))));
    store->markLoginPending();
    redirectAppRoute(AppRouteSessionState{.isRestoring = true}, QStringLiteral("/loading"), *store);
    drain();
    EXPECT_TRUE(storage->stored());
}

TEST_F(RouteRequestStore, theStartUpLocationWithNothingStoredWritesNothing) {
    // GIVEN preferences holding another entry and no request
    ASSERT_TRUE(storage->preferences.setString(QStringLiteral("other"), QStringLiteral("kept")));
    // Forgets the write of the "other" entry, so that the write log checked below holds only what
    // the redirect causes.
    storage->preferences.clearWriteLog();
    // WHEN the router evaluates "/loading", as every start does
    redirectAppRoute(AppRouteSessionState{.isRestoring = true}, QStringLiteral("/loading"), *store);
    drain();
    // THEN the clear reached the storage but wrote nothing
    EXPECT_EQ(storage->log, QStringList({"clear"}));
    EXPECT_TRUE(storage->preferences.writeLog().isEmpty());
    EXPECT_EQ(storage->preferences.getString(QStringLiteral("other")), QStringLiteral("kept"));
}

}  // namespace
}  // namespace corvanta
