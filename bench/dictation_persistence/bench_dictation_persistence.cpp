// One commitWordAttempt (the memory apply and the queued draft and statistics records) in a
// dictation of a 3000-word section, beside copying that section's words once. The commit must
// not grow with the other books the learner has stored: it runs with 1 and with 40 of them.
#include "models/chapter_data.h"
#include "pages/dictation/main_controller/dictation_practice_persistence.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"

#include "dictation_section.h"
#include "floor_main.h"
#include "memory_preference_store.h"
#include "practice_books.h"
#include "stored_learner.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using corvanta::Json;

using corvanta::bench::awaitDone;
using corvanta::bench::bigSection;
using corvanta::bench::kSectionWords;

// Persistence is built on references to duration and the state, so both are declared before it and
// outlive it.
struct Session {
    QTemporaryDir root;
    std::unique_ptr<corvanta::DictationState> state;
    corvanta::DictationPracticeDurationApi duration;
    std::unique_ptr<corvanta::DictationPracticePersistence> persistence;

    // Needs at least one book, since the session practises "book_0". With 40, "book_1" to
    // "book_39" are only stored beside it, so the practised section is the same for both counts.
    explicit Session(int storedBooks) {
        Json data = Json::object();
        for (int b = 0; b < storedBooks; ++b) {
            data["book_" + std::to_string(b)] = corvanta::bench::makePracticeBook(b, "name");
        }
        corvanta::bench::storePracticeData(root, std::move(data));
        state = std::make_unique<corvanta::DictationState>();
        state->corpusName = QStringLiteral("book_0");
        corvanta::ChapterData chapter;
        chapter.chapterData = {bigSection()};
        state->currentChapter = chapter;
        state->setCurrentTest(chapter.chapterData.first());
        state->setWordList(state->currentTest->wordsData);
        persistence = std::make_unique<corvanta::DictationPracticePersistence>(duration, *state);
    }
    // The pending writes are waited for before the folder override is cleared, so that they end in
    // this learner's folder and not in the next one's.
    ~Session() {
        persistence->dispose();
        awaitDone(persistence->whenDisposeFlushed());
        corvanta::AppDirectories::setRootOverride(std::nullopt);
    }
};

// Builds a fresh snapshot in each pass, because the commit consumes it; that building is part of
// the measured time. The flush after the loop is not.
void BM_CommitWordAttempt(benchmark::State& run) {
    Session session(int(run.range(0)));
    qint64 event = 0;
    for (auto _ : run) {
        // All 3000 words take their turn, the last included; event 3000 returns to word 0.
        const int index = int(event % kSectionWords);
        // A copy: marking it practised leaves the section's own word untouched until the commit
        // applies the snapshot.
        corvanta::WordData word = session.state->mutableCurrentTestWords().at(index);
        word.practiced = true;
        corvanta::PracticePersistenceSnapshot snapshot =
            corvanta::PracticePersistenceSnapshot::fromModels(
                Json("0.00"), 0, false, session.state->corpusName, {}, *session.state->currentTest,
                0, word);
        // Replaces the history with one entry, so the record does not grow as words come round
        // again. Its "t" rises by one with each event, which makes every attempt's entry
        // different.
        snapshot.wordState["input_history"] =
            Json::array({{{"t", 1717000000 + event}, {"v", "x"}, {"p", "all_word"}, {"r", false}}});
        session.persistence->commitWordAttempt(std::move(snapshot));
        ++event;
    }
    awaitDone(session.persistence->flush(false));
}
// Each argument becomes part of the benchmark's name, as in "BM_CommitWordAttempt/40"; main looks
// the results up by those names, so a changed count has to be changed there too.
BENCHMARK(BM_CommitWordAttempt)->Arg(1)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_Floor_CopySectionWords(benchmark::State& run) {
    corvanta::bench::copySectionWordsOnce(run);
}
BENCHMARK(BM_Floor_CopySectionWords)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return corvanta::bench::runAgainstFloor(
        argc, argv, "copying the section's words once", "BM_Floor_CopySectionWords",
        {{"one answer's commit, 1 book stored", "BM_CommitWordAttempt/1", 1},
         {"one answer's commit, 40 books stored", "BM_CommitWordAttempt/40", 1}});
}
