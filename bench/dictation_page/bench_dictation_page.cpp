// One keystroke in the list-mode answer table of a 3000-row section, run through the page's
// update runner (two list-surface snapshots and their comparison around the change), beside
// copying the 26 snapshot values once. The keystroke must not rebuild the page.
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/page/dictation_page_rules.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"

#include "dictation_section.h"
#include "floor_reporter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// The runner's callbacks point into this object, so the page must not move while in use. The
// runner is declared last and is therefore destroyed before the state and settings it reads.
struct ListPage {
    corvanta::DictationState state;
    corvanta::DictationPageDisplaySettings display;
    std::unique_ptr<corvanta::DictationPageUpdateRunner> runner;

    ListPage() {
        state.setWordList(corvanta::bench::bigSection().wordsData);
        state.modeState->activeMode = QStringLiteral("list");
        state.isLoading = false;
        state.modeState->listWindowCount = 20;
        corvanta::DictationPageUpdateRunner::Reads reads;
        reads.mounted = [] { return true; };
        reads.state = [this] { return &state; };
        // The floor makes this same call with the same arguments, which keeps the two timings
        // comparable; change both together.
        reads.snapshot = [this] { return corvanta::captureListSurfaceState(state, display, true); };
        reads.showStudyPanel = [this] { return display.showStudyPanel; };
        runner = std::make_unique<corvanta::DictationPageUpdateRunner>(std::move(reads));
    }
};

// The text grows from 1 to 12 letters, is emptied on the 13th pass and starts again at one letter.
// Two passes in a row thus never set the same text, and each is a real change.
void BM_ListKeystroke(benchmark::State& run) {
    ListPage page;
    corvanta::DictationAnswerField& field = *page.state.inputState->answerController;
    QString typed;
    for (auto _ : run) {
        typed.append(u'a');
        if (typed.size() > 12) {
            typed.clear();
        }
        page.runner->run([&] { field.setValue(typed, static_cast<int>(typed.size())); });
    }
    // The revision is checked once after the loop, which covers all the keystrokes; any rebuild
    // marks the whole run as failed rather than giving a time.
    if (page.runner->pageRevision() != 0) {
        run.SkipWithError("a keystroke rebuilt the page");
    }
}
BENCHMARK(BM_ListKeystroke)->Unit(benchmark::kMicrosecond);

void BM_Floor_CopySnapshotValues(benchmark::State& run) {
    ListPage page;
    for (auto _ : run) {
        benchmark::DoNotOptimize(corvanta::captureListSurfaceState(page.state, page.display, true));
    }
}
BENCHMARK(BM_Floor_CopySnapshotValues)->Unit(benchmark::kMicrosecond);

}  // namespace

// The reporter has to collect the runs before it can compare them by name. The ratio is only
// printed: the exit status is 0 whatever the times.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    corvanta::bench::FloorReporter reporter;
    corvanta::bench::runWith(reporter, argc, argv);
    reporter.printAgainstFloor("one list keystroke through the update runner", "BM_ListKeystroke",
                               "copying the 26 snapshot values once",
                               "BM_Floor_CopySnapshotValues");
    return 0;
}
