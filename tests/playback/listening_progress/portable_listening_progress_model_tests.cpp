#include "services/portable_listening/portable_listening_audio_facade.h"
#include "services/portable_listening/portable_listening_progress_model.h"

#include "dictation_playback_fixture.h"
#include "task_outcome.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using namespace std::chrono_literals;
using Us = std::chrono::microseconds;

PortableListeningPlaybackParameters parameters(int repetitions, Us interval, double speed,
                                               bool trailing) {
    return {repetitions, interval, speed, trailing};
}

TEST(PortableListeningProgressModel, aRecordedWordLengthensTheTotalAndMovesLaterPositions) {
    // GIVEN three words, one repetition, no waits, speed 1
    PortableListeningProgressModel model;
    model.reset(3, parameters(1, 0s, 1.0, false));
    EXPECT_EQ(model.totalDuration(), Us(3s));
    // WHEN word 0 turns out to last 2.5 s
    model.recordWordDuration(0, Us(2500ms));
    // THEN the total is 4.5 s and 1 s into word 1 is 3.5 s
    EXPECT_EQ(model.totalDuration(), Us(4500ms));
    EXPECT_EQ(model.cumulativePosition(true, 1, Us(1s)), Us(3500ms));
}

TEST(PortableListeningProgressModel, repetitionsWaitsAndSpeedLayOutOneWord) {
    // GIVEN two repetitions 5 s apart at double speed with the trailing wait
    PortableListeningProgressModel model;
    model.reset(2, parameters(2, 5s, 2.0, true));
    // THEN an unknown word counts 11 s
    EXPECT_EQ(model.totalDuration(), Us(22s));
    // WHEN word 0 lasts 3 s, THEN it counts 13 s
    model.recordWordDuration(0, Us(3s));
    EXPECT_EQ(model.totalDuration(), Us(24s));
    // 2 s into the second repetition's audio
    EXPECT_EQ(model.cumulativePosition(true, 0, Us(2s), false, Us(0), 2), Us(7500ms));
    // 7 s into the trailing wait: capped at the next word's start
    EXPECT_EQ(model.cumulativePosition(true, 0, Us(0), true, Us(7s), 2), Us(13s));
    // a repetition past the count is the last; a negative elapsed wait is none
    EXPECT_EQ(model.cumulativePosition(true, 0, Us(0), true, Us(-1s), 9), Us(8s));
    // audio not ready yet: the start of that repetition
    EXPECT_EQ(model.cumulativePosition(false, 0, Us(2s), false, Us(0), 2), Us(6500ms));
}

TEST(PortableListeningProgressModel, onlyTheFirstValidDurationCountsAndPublishingIsBatched) {
    PortableListeningProgressModel model;
    model.reset(45);
    EXPECT_FALSE(model.recordWordDuration(-1, Us(1s)));
    EXPECT_FALSE(model.recordWordDuration(45, Us(1s)));
    EXPECT_FALSE(model.recordWordDuration(0, Us(0)));
    EXPECT_FALSE(model.recordWordDuration(0, std::nullopt));
    std::vector<int> published;
    for (int i = 0; i < 45; ++i) {
        if (model.recordWordDuration(i, Us(2s))) {
            published.push_back(i + 1);
        }
    }
    EXPECT_EQ(published, (std::vector<int>{20, 40, 45}));
    const Us total = model.totalDuration();
    EXPECT_FALSE(model.recordWordDuration(3, Us(9s)));
    EXPECT_EQ(model.totalDuration(), total);
}

TEST(PortableListeningProgressModel, onlyChangedParametersRebuildTheTimeline) {
    PortableListeningProgressModel model;
    model.reset(4, parameters(1, 0s, 1.0, false));
    const Us before = model.totalDuration();
    EXPECT_TRUE(model.updateParameters(parameters(1, 0s, 1.5, false)));
    EXPECT_LT(model.totalDuration(), before);
    EXPECT_FALSE(model.updateParameters(parameters(1, 0s, 1.5, false)));
    EXPECT_EQ(qHash(parameters(2, 1s, 1.0, true)), qHash(parameters(2, 1s, 1.0, true)));
    PortableListeningProgressModel empty;
    EXPECT_EQ(empty.cumulativePosition(true, 3, Us(1s)), Us(0));
}

class RecordingHandler final : public PortableListeningAudioHandler {
public:
    void publishPlaybackPhase(bool, int repetition, int) override { phases.push_back(repetition); }
    std::vector<int> phases;
};

TEST(PortableListeningAudioFacade, callsReturnAtOnceWithoutAHandlerAndReachAnAttachedOne) {
    PortableListeningAudioFacade facade;
    EXPECT_FALSE(facade.hasActiveHandler());
    facade.publishPlaybackPhase(false, 1, 0);
    EXPECT_TRUE(test::awaitOutcome(facade.deactivate()).value);
    auto handler = std::make_shared<RecordingHandler>();
    facade.attachHandler(handler, {testing::dictationWordAt(0)}, {});
    EXPECT_TRUE(facade.hasActiveHandler());
    facade.publishPlaybackPhase(true, 2, 0);
    EXPECT_EQ(handler->phases, std::vector<int>{2});
}

TEST(PortableListeningAudioFacade, attachingAHandlerStartsItsProgressOverForTheSection) {
    // GIVEN a handler that served a section of two words, one with a recorded 4 s duration
    auto handler = std::make_shared<RecordingHandler>();
    PortableListeningAudioFacade facade;
    PortableListeningPlaybackParameters once;
    once.repetitions = 1;
    once.repetitionInterval = std::chrono::seconds(0);
    facade.attachHandler(handler, {testing::dictationWordAt(0), testing::dictationWordAt(1)}, once);
    handler->progress().recordWordDuration(0, std::chrono::seconds(4));
    ASSERT_EQ(handler->progress().totalDuration(), std::chrono::seconds(5));
    // WHEN it is attached to a section of three words played twice
    PortableListeningPlaybackParameters twice = once;
    twice.repetitions = 2;
    facade.attachHandler(handler,
                         {testing::dictationWordAt(0), testing::dictationWordAt(1),
                          testing::dictationWordAt(2)},
                         twice);
    // THEN every word counts 1 s per play again, under the new parameters
    EXPECT_EQ(handler->words().size(), 3);
    EXPECT_EQ(handler->progress().parameters(), twice);
    EXPECT_EQ(handler->progress().totalDuration(), std::chrono::seconds(6));
    // AND the first duration recorded now counts again
    EXPECT_FALSE(handler->progress().recordWordDuration(0, std::chrono::seconds(2)));
    EXPECT_EQ(handler->progress().totalDuration(), std::chrono::seconds(8));
}

}  // namespace
}  // namespace corvanta
