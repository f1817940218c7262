#include "services/utils/background_release.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {
namespace {

// A value big enough for its release to look at the holds on the way.
Json givenLargeValue() {
    Json value = Json::array();
    for (int i = 0; i < 2000; ++i) {
        value.push_back(Json{{"word", "w" + std::to_string(i)}, {"days", Json::array({1, 2})}});
    }
    return value;
}

bool poolIdleWithin(int milliseconds) {
    return QThreadPool::globalInstance()->waitForDone(milliseconds);
}

TEST(BackgroundReleaseTest, ACopyMadeSideBySideIsTheValueWithItsKeysInTheirOrder) {
    Json books = Json::object();
    for (int i = 0; i < 20; ++i) {
        books["book_" + std::to_string(19 - i)] = givenLargeValue();
    }
    books["empty"] = Json::object();
    const std::pair<const char*, Json> cases[] = {
        {"a scalar", Json("text")},
        {"a list", givenLargeValue()},
        {"an empty object", Json::object()},
        {"many members", books},
        {"one member wrapping many", Json{{"corpus_data", books}}},
        {"one member wrapping one", Json{{"a", {{"b", {{"c", 1}}}}}}},
    };
    for (const auto& [name, value] : cases) {
        const Json copy = copyJsonSideBySide(value);
        EXPECT_EQ(copy, value) << name;
        EXPECT_EQ(jsonDump(copy), jsonDump(value)) << name;
        // The copy finds its keys like any object.
        if (copy.is_object() && copy.contains("corpus_data")) {
            EXPECT_EQ(copy["corpus_data"].find("book_3").value(), books["book_3"]) << name;
        }
    }
}

TEST(BackgroundReleaseTest, ValueLetGoDuringAHoldIsFreedWhenTheHoldEnds) {
    // GIVEN a build holding releases back and a plan whose last holder goes meanwhile
    std::optional<BackgroundReleaseHold> hold(std::in_place);
    std::weak_ptr<const Json> watched;
    {
        BackgroundReleasedJson plan(givenLargeValue());
        watched = plan.shared();
    }

    // THEN it is not freed while the build runs (freeing it takes microseconds when let go)
    EXPECT_FALSE(poolIdleWithin(200));
    EXPECT_FALSE(watched.expired());

    // WHEN the build ends THEN it is freed
    hold.reset();
    EXPECT_TRUE(poolIdleWithin(10000));
    EXPECT_TRUE(watched.expired());
}

TEST(BackgroundReleaseTest, NoMoreThanTwoReleasesWaitForAHold) {
    // GIVEN builds back to back holding releases while three plans are let go
    std::optional<BackgroundReleaseHold> hold(std::in_place);
    std::vector<std::weak_ptr<Json>> watched;
    for (int i = 0; i < 3; ++i) {
        auto plan = std::make_shared<Json>(givenLargeValue());
        watched.push_back(plan);
        releaseJsonInBackground(std::move(plan));
    }
    const auto freed = [&watched] {
        return std::count_if(watched.begin(), watched.end(),
                             [](const std::weak_ptr<Json>& plan) { return plan.expired(); });
    };

    // THEN the third does not wait: one is freed while the hold lives, two stay
    for (int i = 0; i < 1000 && freed() == 0; ++i) {
        poolIdleWithin(10);
    }
    EXPECT_EQ(freed(), 1);

    // WHEN the hold ends THEN the other two are freed
    hold.reset();
    EXPECT_TRUE(poolIdleWithin(10000));
    EXPECT_EQ(freed(), 3);
}

// Notes the thread it is freed on.
struct FreedOn {
    std::shared_ptr<QThread*> thread = std::make_shared<QThread*>(nullptr);
    FreedOn() = default;
    FreedOn(FreedOn&& other) noexcept = default;
    FreedOn& operator=(FreedOn&&) = delete;
    ~FreedOn() {
        if (thread) {
            *thread = QThread::currentThread();
        }
    }
};

TEST(BackgroundReleaseTest, ASharedValueIsFreedOffTheUiThreadWhoeverLetsItGoLast) {
    struct Case {
        const char* lastHolder;
        bool onAWorker;
    };
    for (const Case& c : {Case{"the UI thread", false}, Case{"a worker", true}}) {
        SCOPED_TRACE(c.lastHolder);
        // GIVEN a value shared between a reader and its maker
        FreedOn probe;
        const std::shared_ptr<QThread*> freedOn = probe.thread;
        std::shared_ptr<FreedOn> value = makeSharedReleasedOffUiThread(std::move(probe));
        QThread* lastHolder = QThread::currentThread();

        // WHEN its last holder lets it go
        if (c.onAWorker) {
            QThreadPool::globalInstance()->start([held = std::move(value), &lastHolder]() mutable {
                lastHolder = QThread::currentThread();
                held.reset();
            });
        } else {
            value.reset();
        }
        ASSERT_TRUE(poolIdleWithin(10000));

        // THEN it is freed, never on the UI thread, and where a worker let it go, right there
        ASSERT_NE(*freedOn, nullptr);
        EXPECT_NE(*freedOn, QCoreApplication::instance()->thread());
        if (c.onAWorker) {
            EXPECT_EQ(*freedOn, lastHolder);
        }
    }
}

}  // namespace
}  // namespace corvanta
