#include <QCoreApplication>
#include <QEvent>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine.h"
#include "idle_garbage_collection.h"
#include "view_controller.h"

namespace {

using std::chrono::milliseconds;

// What happened, in order, at which millisecond.
struct Step {
    enum Kind { Started, Ended, Frame, Collected } kind;
    std::int64_t at;
};

struct ScheduleCase {
    const char* name;
    std::vector<Step> steps;
    std::int64_t now;
    std::optional<std::int64_t> dueIn;
};

class IdleCollectionScheduleCases : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(IdleCollectionScheduleCases, IsDueOnceTheWindowIsStillOrTheLongestWaitIsOver) {
    const ScheduleCase& c = GetParam();
    velo::IdleCollectionSchedule schedule(milliseconds(250), milliseconds(1000));
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::Started:
            schedule.incubationsStarted();
            break;
        case Step::Ended:
            schedule.incubationsEnded(step.at);
            break;
        case Step::Frame:
            schedule.frameDrawn(step.at);
            break;
        case Step::Collected:
            schedule.collected();
            break;
        }
    }
    EXPECT_EQ(schedule.dueInMs(c.now), c.dueIn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdleCollectionScheduleCases,
    ::testing::Values(
        ScheduleCase{"nothingMadeYet", {{Step::Frame, 10}}, 500, std::nullopt},
        ScheduleCase{"stillAfterTheMaking", {{Step::Ended, 1000}}, 1100, 150},
        ScheduleCase{"framesBeforeTheEndDoNotCount",
                     {{Step::Frame, 990}, {Step::Ended, 1000}}, 1000, 250},
        ScheduleCase{"aFrameAfterTheEndWaitsAgain",
                     {{Step::Ended, 1000}, {Step::Frame, 1200}}, 1300, 150},
        ScheduleCase{"framesThatGoOnWaitNoLongerThanTheLongestWait",
                     {{Step::Ended, 1000}, {Step::Frame, 1900}}, 1950, 50},
        ScheduleCase{"dueAndOverdue", {{Step::Ended, 1000}}, 5000, 0},
        ScheduleCase{"aNewMakingWaitsForItsEnd",
                     {{Step::Ended, 1000}, {Step::Started, 1100}}, 1400, std::nullopt},
        ScheduleCase{"collectedOnce", {{Step::Ended, 1000}, {Step::Collected, 1250}}, 5000,
                     std::nullopt}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return info.param.name; });

TEST(IdleGarbageCollector, CollectsOnceAnIncubationHasEndedAndLeavesRoomForTheNextPagesStrings) {
    // GIVEN a running engine, and an object only script held, which nothing holds any more
    velo::ViewController controller(100, 100,
                                    velo::Project(QStringLiteral(CORVANTA_TEST_MODULE_DIR)));
    ASSERT_NE(controller.engine(), nullptr) << controller.errorString().toStdString();
    QQmlEngine* engine = controller.engine()->qmlEngine();
    QPointer<QObject> garbage = new QObject;
    { const QJSValue held = engine->newQObject(garbage); }
    ASSERT_TRUE(garbage);

    // WHEN an object is made asynchronously, and the window draws nothing after it
    QQmlComponent component(engine);
    component.setData("import QtQuick\nItem { Repeater { model: 50; Item {} } }\n",
                      QUrl(QStringLiteral("qrc:/engine_test/Made.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    QQmlIncubator incubator(QQmlIncubator::Asynchronous);
    component.create(incubator);
    ASSERT_TRUE(QTest::qWaitFor([&] { return incubator.isReady(); }, 10000));
    const std::unique_ptr<QObject> made(incubator.object());

    // THEN the engine collects, without any allocation asking for it, and the object goes
    EXPECT_TRUE(QTest::qWaitFor([&] { return garbage.isNull(); }, 10000));

    // AND WHEN a next page's documents then make their strings (here a few long ones, half a
    // megabyte, which take little room of the heap's own), with new garbage about
    QPointer<QObject> later = new QObject;
    { const QJSValue held = engine->newQObject(later); }
    const QJSValue linked = engine->evaluate(QStringLiteral(
        "var linked = []; for (var i = 0; i < 5; ++i) linked.push(i + 'x'.repeat(25000));"
        "linked.length"));
    ASSERT_EQ(linked.toInt(), 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // THEN they fit in the room the idle collection left: no collection ran while they were made
    EXPECT_FALSE(later.isNull());
}

}  // namespace
