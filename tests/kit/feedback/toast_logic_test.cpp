#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "fake_toast_timers.h"
#include "p_toast_controller.h"
#include "p_toast_entry_state.h"
#include "p_toast_stack.h"

namespace {

using namespace tessera;
using namespace std::chrono_literals;

QStringList idsOf(const QList<PToastItem>& items) {
    QStringList ids;
    for (const PToastItem& item : items) {
        ids << item.id();
    }
    return ids;
}

TEST(PToastController, ShowMergesOnlyEqualSummaryDetailAndSeverity) {
    struct Case {
        const char* name;
        QString summary;
        std::optional<QString> detail;
        PSeverity::Value severity;
        bool merges;
    };
    const Case cases[] = {
        {"same message", "Saved", QString("All done"), PSeverity::Success, true},
        {"other severity", "Saved", QString("All done"), PSeverity::Danger, false},
        {"other detail", "Saved", QString("Half done"), PSeverity::Success, false},
        {"no detail", "Saved", std::nullopt, PSeverity::Success, false},
        {"other summary", "Stored", QString("All done"), PSeverity::Success, false},
    };
    for (const Case& c : cases) {
        // GIVEN a queue holding one message and another after it
        PToastController controller;
        controller.show("a", "Saved", QString("All done"), PSeverity::Success, 5000ms);
        controller.show("b", "Other", std::nullopt, PSeverity::Info, 5000ms);
        QSignalSpy changed(&controller, &PToastController::changed);
        // WHEN a message is shown under a new id
        controller.show("c", c.summary, c.detail, c.severity, 8000ms);
        // THEN an equal one raises the first item's count in place, anything else is appended
        EXPECT_EQ(changed.count(), 1) << c.name;
        const QList<PToastItem> items = controller.messages();
        if (c.merges) {
            ASSERT_EQ(idsOf(items), (QStringList{"a", "b"})) << c.name;
            EXPECT_EQ(items[0].repeatCount(), 2) << c.name;
            EXPECT_EQ(items[0].duration(), 8000ms) << c.name;
        } else {
            ASSERT_EQ(idsOf(items), (QStringList{"a", "b", "c"})) << c.name;
            EXPECT_EQ(items[0].repeatCount(), 1) << c.name;
            EXPECT_EQ(items[2].repeatCount(), 1) << c.name;
        }
    }
}

TEST(PToastController, RemoveDropsEveryItemOfTheIdAndAlwaysNotifies) {
    // GIVEN two items added under one id around another
    PToastController controller;
    controller.add(PToastItem("x", "one", std::nullopt, PSeverity::Info, 1000ms));
    controller.add(PToastItem("y", "two", std::nullopt, PSeverity::Info, 1000ms));
    controller.add(PToastItem("x", "three", std::nullopt, PSeverity::Info, 1000ms));
    QSignalSpy changed(&controller, &PToastController::changed);
    // WHEN the id is removed, then an unknown one
    controller.remove("x");
    controller.remove("nothing");
    // THEN both x items are gone and each call notified
    EXPECT_EQ(idsOf(controller.messages()), QStringList{"y"});
    EXPECT_EQ(changed.count(), 2);
}

// A stack on the fake clock, bound to its own controller.
class ToastStackTest : public ::testing::Test {
public:
    void SetUp() override {
        stack.setTimers(timers);
        stack.setController(&controller);
    }

    void show(const QString& id, std::chrono::milliseconds duration = 5000ms,
              std::optional<QString> detail = std::nullopt) {
        controller.show(id, "summary " + id, detail, PSeverity::Info, duration);
    }

    QStringList shown() const {
        QStringList ids;
        for (const auto& entry : stack.entries()->entries()) {
            ids << entry.item.id() + (entry.exiting ? "-" : "");
        }
        return ids;
    }

    int keyOf(const QString& id) const {
        return stack.entries()->entries()[static_cast<size_t>(stack.entries()->rowOfId(id))].key;
    }

    std::shared_ptr<FakeToastTimers> timers = std::make_shared<FakeToastTimers>();
    PToastController controller;
    PToastStack stack;
};

TEST_F(ToastStackTest, ShowsTheFirstFourAndBringsTheFifthInBelowWhenOneCloses) {
    // GIVEN six different messages
    for (const char* id : {"1", "2", "3", "4", "5", "6"}) {
        show(id);
    }
    EXPECT_EQ(shown(), (QStringList{"1", "2", "3", "4"}));

    // WHEN the first is closed
    stack.close("1");
    // THEN it plays its exit while the fifth comes in at the bottom
    EXPECT_EQ(shown(), (QStringList{"1-", "2", "3", "4", "5"}));
    EXPECT_FALSE(stack.hasTimer("1"));
    EXPECT_TRUE(stack.hasTimer("5"));

    // WHEN its exit animation ends
    stack.removeRenderedItem(keyOf("1"));
    EXPECT_EQ(shown(), (QStringList{"2", "3", "4", "5"}));
}

TEST_F(ToastStackTest, RemoveRenderedItemIgnoresEntriesThatAreNotExiting) {
    show("1");
    stack.removeRenderedItem(keyOf("1"));
    stack.removeRenderedItem(9999);
    EXPECT_EQ(shown(), QStringList{"1"});
}

TEST_F(ToastStackTest, TimersRemoveAfterTheDurationRestartOnRepeatAndStopWhenPinned) {
    struct Case {
        const char* name;
        std::function<void(ToastStackTest&)> during;  // run at 4 s
        long long stillShownAt;                       // total time
        long long goneAt;                             // total time, or -1 for never
    };
    const Case cases[] = {
        {"plain", [](ToastStackTest&) {}, 4999, 5000},
        {"repeated twice more",
         [](ToastStackTest& t) {
             t.show("a", 5000ms);
             t.show("a", 3000ms);
         },
         6999, 7000},
        {"pinned", [](ToastStackTest& t) { t.stack.keepVisible("a"); }, 60000, -1},
    };
    struct Rig : ToastStackTest {
        void TestBody() override {}
    };
    for (const Case& c : cases) {
        Rig t;
        t.SetUp();
        // GIVEN a 5 s toast shown at 0
        t.show("a", 5000ms);
        t.timers->advance(4000);
        // WHEN something happens at 4 s
        c.during(t);
        // THEN it stays until its time and then leaves the controller
        t.timers->advance(c.stillShownAt - 4000);
        EXPECT_EQ(t.controller.messages().size(), 1) << c.name;
        if (c.goneAt >= 0) {
            t.timers->advance(c.goneAt - c.stillShownAt);
            EXPECT_TRUE(t.controller.messages().isEmpty()) << c.name;
            EXPECT_EQ(t.shown(), QStringList{"a-"}) << c.name;
        }
    }
}

TEST_F(ToastStackTest, RepeatsUpdateTheEntryInPlace) {
    // GIVEN the same message three times between two others
    show("a");
    controller.show("b", "note", QString("x"), PSeverity::Warning, 5000ms);
    show("c");
    controller.show("d", "note", QString("x"), PSeverity::Warning, 5000ms);
    controller.show("e", "note", QString("x"), PSeverity::Warning, 8000ms);
    // THEN one entry counts 3 and keeps its place
    EXPECT_EQ(shown(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(stack.entries()->entries()[1].item.repeatCount(), 3);
    EXPECT_EQ(stack.entries()->entries()[1].item.duration(), 8000ms);
}

TEST_F(ToastStackTest, AZeroDurationLeavesRightAfterTheNextFrame) {
    show("now", 0ms);
    EXPECT_EQ(shown(), QStringList{"now"});
    timers->frame();
    EXPECT_TRUE(controller.messages().isEmpty());
    EXPECT_EQ(shown(), QStringList{"now-"});
}

TEST_F(ToastStackTest, AnExitingIdThatComesBackIsRevivedWithANewTimer) {
    // GIVEN a toast removed from the controller, still playing its exit
    show("a");
    controller.remove("a");
    ASSERT_EQ(shown(), QStringList{"a-"});
    // WHEN the same id is added again
    show("a", 2000ms);
    // THEN the entry is no longer exiting and times out with the new duration
    EXPECT_EQ(shown(), QStringList{"a"});
    EXPECT_TRUE(stack.hasTimer("a"));
    timers->advance(2000);
    EXPECT_TRUE(controller.messages().isEmpty());
}

TEST_F(ToastStackTest, PinsAreDroppedWhenTheirToastLeaves) {
    show("a");
    stack.keepVisible("a");
    stack.close("a");
    EXPECT_FALSE(stack.isKeptVisible("a"));
    show("a");
    EXPECT_TRUE(stack.hasTimer("a"));
}

TEST_F(ToastStackTest, ASecondItemUnderAShownIdWaitsInsteadOfSharingTheCard) {
    // GIVEN two different messages added under one id
    controller.add(PToastItem("k", "first", std::nullopt, PSeverity::Info, 5000ms));
    controller.add(PToastItem("k", "second", std::nullopt, PSeverity::Info, 5000ms));
    show("z");
    // THEN one card shows the first; the repeated sync does not swap in the second
    ASSERT_EQ(shown(), (QStringList{"k", "z"}));
    EXPECT_EQ(stack.entries()->entries()[0].item.summary(), "first");
}

TEST_F(ToastStackTest, ANewControllerCancelsTimersClearsPinsAndSyncsAfterTheFrame) {
    // GIVEN a pinned toast and a timed one
    show("a");
    show("b");
    stack.keepVisible("a");
    PToastController other;
    other.show("n", "new", std::nullopt, PSeverity::Info, 1000ms);
    // WHEN the stack gets another controller
    stack.setController(&other);
    // THEN nothing changes until the frame ends, and no old timer fires on the new controller
    EXPECT_EQ(shown(), (QStringList{"a", "b"}));
    EXPECT_FALSE(stack.isKeptVisible("a"));
    timers->frame();
    EXPECT_EQ(shown(), (QStringList{"a-", "b-", "n"}));
    show("c");  // the old controller no longer drives the stack
    EXPECT_EQ(shown(), (QStringList{"a-", "b-", "n"}));
    timers->advance(1000);
    EXPECT_TRUE(other.messages().isEmpty());
}

TEST_F(ToastStackTest, SwipesGoThroughTheRemoveHandlerWhenThereIsOne) {
    show("a");
    show("b");
    stack.dismiss("a");
    EXPECT_EQ(idsOf(controller.messages()), QStringList{"b"});

    QSignalSpy removed(&stack, &PToastStack::remove);
    stack.dismiss("b");
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][0].toString(), "b");
    EXPECT_EQ(idsOf(controller.messages()), QStringList{"b"});
}

TEST(PToastStackLifetime, DestructionCancelsEveryTimer) {
    auto timers = std::make_shared<FakeToastTimers>();
    PToastController controller;
    {
        PToastStack stack;
        stack.setTimers(timers);
        stack.setController(&controller);
        controller.show("a", "s", std::nullopt, PSeverity::Info, 5000ms);
        controller.show("b", "t", std::nullopt, PSeverity::Info, 0ms);
        EXPECT_EQ(timers->pendingCount(), 2u);
    }
    EXPECT_EQ(timers->pendingCount(), 0u);
    timers->advance(10000);
    EXPECT_EQ(controller.messages().size(), 2);
}

TEST(PToastEntryState, SwipeDismissesFromTenPixelsUpOrAQuickFlick) {
    struct Case {
        const char* name;
        std::vector<double> deltas;
        double velocity;
        bool dismissed;
        double offsetBeforeRelease;
    };
    const Case cases[] = {
        {"9 up, slow", {-4, -5}, -50, false, -9},          {"10 up, slow", {-10}, 0, true, -10},
        {"3 up, fast flick", {-3}, -100, true, -3},        {"down is capped", {5, 5}, 0, false, 6},
        {"far up is capped", {-150, -150}, 0, true, -200},
    };
    for (const Case& c : cases) {
        PToastEntryState state;
        QSignalSpy dismissed(&state, &PToastEntryState::dismissRequested);
        state.dragStart();
        for (double delta : c.deltas) {
            state.dragUpdate(delta);
        }
        EXPECT_DOUBLE_EQ(state.dragOffset(), c.offsetBeforeRelease) << c.name;
        state.dragEnd(c.velocity);
        EXPECT_EQ(dismissed.count(), c.dismissed ? 1 : 0) << c.name;
        EXPECT_DOUBLE_EQ(state.dragOffset(), c.dismissed ? -100 : 0) << c.name;
    }

    PToastEntryState cancelled;
    cancelled.dragUpdate(-50);
    cancelled.dragCancel();
    EXPECT_DOUBLE_EQ(cancelled.dragOffset(), 0);
}

TEST(PToastEntryState, ExpandsOnceAndOnlyWithADetail) {
    PToastEntryState plain;
    QSignalSpy plainExpand(&plain, &PToastEntryState::expandRequested);
    plain.expand();
    EXPECT_FALSE(plain.expanded());
    EXPECT_EQ(plainExpand.count(), 0);

    PToastEntryState detailed;
    detailed.setHasDetail(true);
    QSignalSpy expand(&detailed, &PToastEntryState::expandRequested);
    detailed.expand();
    detailed.expand();
    EXPECT_TRUE(detailed.expanded());
    EXPECT_EQ(expand.count(), 1);
}

}  // namespace
