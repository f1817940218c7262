#include "services/utils/background_release.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace corvanta
