// The window at rest: once the pointer and the pages are still, the home, the notes list and a
// paused dictation stop drawing. A running animation anywhere in the window (a spinner on a
// hidden item, a splash under the page) keeps the render loop drawing every frame, so a still
// second must swap no more frames than a blinking caret asks for.
#include "app_end_to_end.h"

#include "still_window.h"

#include <algorithm>
#include <limits>

namespace corvanta {
namespace {

// A focused field's caret blinks twice a second; anything above that keeps coming.
constexpr int kStillFramesAllowed = 3;
constexpr int kSettleMs = 2000;
// One-second windows watched: a carousel's turn or a toast's fade may fill one of them, a
// running animation fills all.
constexpr int kWindows = 3;

class IdleFramesEndToEnd : public AppEndToEnd {
protected:
    // A start and a rest print nothing of the app's: no QML warning, no complaint of the network
    // layer. The sound system's own lines (a build machine has no sound server) are not the app's.
    void TearDown() override {
        // Checked once the window has closed: a close aborts what is still loading.
        AppEndToEnd::TearDown();
        if (warnings) {
            QStringList seen = warnings->warnings();
            seen.removeIf([](const QString& line) {
                return line.startsWith(QLatin1String("PulseAudioService:")) ||
                       line == QLatin1String("Warning: \"Failed to connect: Connection refused\"");
            });
            EXPECT_TRUE(seen.isEmpty()) << "warnings:\n" << seen.join(QLatin1Char('\n')).toStdString();
        }
        warnings.reset();
    }

    void engineMade() override {
        warnings = std::make_unique<testing::QmlWarningCollector>(engine->qmlEngine());
    }

    std::unique_ptr<testing::QmlWarningCollector> warnings;

    // After a still moment, the quietest of the next seconds, with what was running if even
    // that one drew too much.
    void expectStill(const QString& page) {
        screenshot(QStringLiteral("idle_frames_%1.png").arg(page));
        QTest::qWait(kSettleMs);
        int quietest = std::numeric_limits<int>::max();
        QStringList running;
        for (int second = 0; second < kWindows && quietest > kStillFramesAllowed; ++second) {
            quietest = std::min(quietest, testing::framesSwappedOver(*window, 1000));
            running = testing::runningAnimations(*window);
        }
        EXPECT_LE(quietest, kStillFramesAllowed)
            << page.toStdString() << " keeps drawing; running:\n"
            << running.join(QLatin1Char('\n')).toStdString();
    }
};

// GIVEN the demo account signed in WHEN the learner rests on the home, on the notes list and on
// a dictation paused with its play button THEN each stops drawing.
TEST_F(IdleFramesEndToEnd, theHomeTheNotesListAndAPausedDictationStopDrawing) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tools-learning-data-content-card")); },
                        30000));
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    expectStill(QStringLiteral("home"));

    ASSERT_NO_FATAL_FAILURE(clickRailEntry(QStringLiteral("/home/notes")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("learning-notes-page")); }, 30000));
    expectStill(QStringLiteral("notes"));

    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("everyday-english-words"),
                                             QStringLiteral("Everyday English Words"), 1280));
    ASSERT_NO_FATAL_FAILURE(pauseThePractice());
    expectStill(QStringLiteral("paused_dictation"));

    // The way here asked the stand-in for nothing it does not have.
    const QStringList missing = requestsTheStandInCouldNotAnswer();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace corvanta
