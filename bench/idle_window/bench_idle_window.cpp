// The window at rest against the stand-in backend: the demo account on the home, on the notes
// list and on a dictation paused by its play button. After 2 s without input, the processor
// time of the whole program (its UI, render and rasterising threads) over the next 5 s, as a
// share of one core (goal ≤ 2 %). The end-to-end fixture drives the application; its checks
// only stop a run that went astray.
#include "app_end_to_end.h"

#include "floor_reporter.h"

#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

namespace corvanta {
namespace {

constexpr int kSettleMs = 2000;
constexpr int kMeasureMs = 5000;
constexpr double kGoalPercent = 2;

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class IdleWindow : public AppEndToEnd {
protected:
    // The share of one core the program takes over a still stretch after a still moment.
    double idlePercent(const char* page) {
        screenshot(QStringLiteral("idle_window_%1.png").arg(QLatin1String(page)));
        QTest::qWait(kSettleMs);
        const double before = processorSeconds();
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < kMeasureMs) {
            QTest::qWait(100);
        }
        const double percent = 100.0 * (processorSeconds() - before) / (wall.elapsed() / 1000.0);
        std::printf("%s: %.2f %% of one core at rest\n", page, percent);
        return percent;
    }
};

TEST_F(IdleWindow, takesAlmostNoProcessorTimeAtRest) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }, 30000));
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    std::vector<std::pair<std::string, double>> figures;
    figures.emplace_back("the home", idlePercent("home"));

    ASSERT_NO_FATAL_FAILURE(clickRailEntry(QStringLiteral("/home/notes")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("learning-notes-page")); }, 30000));
    figures.emplace_back("the notes list", idlePercent("notes"));

    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("everyday-english-words"),
                                             QStringLiteral("Everyday English Words"), 1280));
    ASSERT_NO_FATAL_FAILURE(pauseThePractice());
    figures.emplace_back("a paused dictation", idlePercent("paused_dictation"));

    for (const auto& [page, percent] : figures) {
        bench::printAgainstGoal("processor at rest, " + page, percent, "%", kGoalPercent);
    }
}

}  // namespace
}  // namespace corvanta
