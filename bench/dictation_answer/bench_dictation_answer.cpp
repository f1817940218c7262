// One focus-mode submit (the answer check, the attempt's record, its apply to the state and the
// queued commits) in a dictation of a 3000-word section, beside copying that section's words
// once.
#include "models/chapter_data.h"
#include "pages/dictation/main_controller/dictation_practice_persistence.h"
#include "pages/dictation/main_controller/practice/practice_input_controller.h"
#include "pages/dictation/main_controller/practice/practice_navigation_controller.h"
#include "pages/dictation/main_controller/practice/practice_review_controller.h"
#include "pages/dictation/main_controller/practice/practice_save_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/practice_data/learning_plan_progress_storage.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"

#include "dictation_section.h"
#include "floor_main.h"
#include "practice_books.h"
#include "preference_store.h"
#include "result_digest.h"
#include "stored_learner.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using corvanta::Json;

using corvanta::bench::awaitDone;
using corvanta::bench::bigSection;
using corvanta::bench::kSectionWords;

// The real stores, on the session's clock when it has one.
class ClockedStores final : public corvanta::DictationPersistenceStores {
public:
    // An empty clock is a valid argument: now() then falls back to the base class's own now(),
    // which is what the timed benchmark gets.
    explicit ClockedStores(corvanta::Clock clock) : m_clock(std::move(clock)) {}
    QDateTime now() const override {
        return m_clock ? m_clock() : corvanta::DictationPersistenceStores::now();
    }

private:
    corvanta::Clock m_clock;
};

// One learner in a dictation, with the controllers wired together by hand. The order of the
// members matters, since they are destroyed from last to first: the controllers go before the
// persistence they commit to, and the persistence before the duration and state it was built on.
// The lambdas in the constructor hold this, so a session has to stay where it was built.
struct Session {
    QTemporaryDir root;
    std::unique_ptr<corvanta::DictationState> state;
    corvanta::DictationPracticeDurationApi duration;
    std::unique_ptr<corvanta::DictationPracticePersistence> persistence;
    std::unique_ptr<corvanta::PracticeSaveController> save;
    std::unique_ptr<corvanta::PracticeInputController> input;
    std::unique_ptr<corvanta::PracticeReviewController> review;
    std::unique_ptr<corvanta::PracticeNavigationController> navigation;
    // Each submit a second after the last, so that no throttle drops one.
    qint64 monotonicMs = 0;
    // Sees every attempt's record before it is committed.
    std::function<void(const corvanta::PracticePersistenceSnapshot&)> onCommit;

    // Builds from the bottom up: stored data, state, persistence, then the controllers. The stored
    // key "book_0" and the state's corpusName have to stay the same name, so that the attempts
    // belong to a book the learner has.
    explicit Session(corvanta::Clock clock = {}) {
        Json data = Json::object();
        data["book_0"] = corvanta::bench::makePracticeBook(0, "name");
        corvanta::bench::storePracticeData(root, std::move(data));
        state = std::make_unique<corvanta::DictationState>();
        state->corpusName = QStringLiteral("book_0");
        corvanta::ChapterData chapter;
        chapter.chapterData = {bigSection()};
        state->currentChapter = chapter;
        state->setCurrentTest(chapter.chapterData.first());
        // Taken from the test just set, so that the word list and the current test start with the
        // same words.
        state->setWordList(state->currentTest->wordsData);
        state->reviewState.playWrongReviewEnabled = false;
        // The clock is copied here and moved into the links further down; swapping the two would
        // leave the stores with a moved-from clock.
        persistence = std::make_unique<corvanta::DictationPracticePersistence>(
            duration, *state, std::make_shared<ClockedStores>(clock));

        corvanta::PracticeLinks links;
        links.state = state.get();
        links.clock = std::move(clock);
        // Reads the member at each call, so a benchmark moves this clock on just by adding to
        // monotonicMs.
        links.monotonic = [this] { return monotonicMs; };
        links.commitPosition = [this](qint64 index, bool completed) {
            return persistence->commitPosition(index, completed);
        };
        // The observer runs first because the snapshot is moved into the persistence on return and
        // can't be read after that.
        links.commitWordAttempt = [this](corvanta::PracticePersistenceSnapshot snapshot) {
            if (onCommit) {
                onCommit(snapshot);
            }
            return persistence->commitWordAttempt(std::move(snapshot));
        };
        // The controllers refer to each other, yet none exists when the links are filled. Each
        // getter therefore looks up its pointer when called, and gives null until the constructor
        // has made that controller.
        links.inputGetter = [this] { return input.get(); };
        links.reviewGetter = [this] { return review.get(); };
        links.navigationGetter = [this] { return navigation.get(); };
        links.saveGetter = [this] { return save.get(); };
        save = std::make_unique<corvanta::PracticeSaveController>(links);
        input = std::make_unique<corvanta::PracticeInputController>(links);
        review = std::make_unique<corvanta::PracticeReviewController>(links);
        navigation = std::make_unique<corvanta::PracticeNavigationController>(links);
    }
    // Dispose, wait, then clear the override: the last writes are done while the learner's folder
    // is still in force. The temporary folder itself goes later, with the root member.
    ~Session() {
        persistence->dispose();
        awaitDone(persistence->whenDisposeFlushed());
        corvanta::AppDirectories::setRootOverride(std::nullopt);
    }
};

// Times the submit without waiting for the writes it queues; the flush stands after the loop,
// outside the measured time.
void BM_FocusSubmit(benchmark::State& run) {
    Session session;
    qint64 event = 0;
    // The modulus is 2999 for 3000 words, so the index runs from 0 to 2998, and event 2999 is back
    // at word 0.
    for (auto _ : run) {
        // Never the last word, so every submit moves on instead of completing the section.
        session.state->currentIndex = int(event % (kSectionWords - 1));
        // Set before each submit, so that an iteration does not depend on what the last one left
        // in the field.
        session.state->inputState->setSharedInputText(QStringLiteral("x"));
        session.monotonicMs += 1000;
        session.input->handleSubmit();
        ++event;
    }
    awaitDone(session.persistence->flush(false));
}
BENCHMARK(BM_FocusSubmit)->Unit(benchmark::kMicrosecond);

// The newline keeps neighbouring values apart: without it, 1 then 23 would hash like 12 then 3.
void addJson(QCryptographicHash& hash, const Json& value) {
    hash.addData(QByteArray::fromStdString(corvanta::jsonDump(value)));
    hash.addData("\n");
}

void addWords(QCryptographicHash& hash, const QList<corvanta::WordData>& words) {
    for (const corvanta::WordData& word : words) {
        hash.addData(QByteArray::number(word.originalIndex));
        addJson(hash, word.toJson());
    }
}

// Every file the run left, by its path: the practice data as stored.
void addStoredFiles(QCryptographicHash& hash, const QString& root) {
    // Paths are taken relative to the root, whose temporary name differs from run to run, and
    // sorted below because the iterator promises no order. Either difference would change the
    // digest with the same data stored.
    QStringList paths;
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        paths.append(QDir(root).relativeFilePath(files.next()));
    }
    paths.sort();
    for (const QString& path : paths) {
        QFile file(QDir(root).filePath(path));
        if (file.open(QIODevice::ReadOnly)) {
            hash.addData(path.toUtf8() + '\n');
            hash.addData(file.readAll());
        }
    }
}

// The drafts kept in the preferences, with each journal's name cut before its position, which
// comes from the wall clock.
void addStoredPreferences(QCryptographicHash& hash) {
    // Keys are sorted whole and cut only for the hash, so a journal's value is still looked up by
    // its full key. For example, "draft.journal.17" is hashed as "draft", while a key without
    // ".journal." goes in unchanged. A key without a value counts as empty text.
    const corvanta::PreferenceStore& preferences = corvanta::appPreferenceStore();
    QStringList keys = preferences.keys();
    keys.sort();
    for (const QString& key : keys) {
        const qsizetype journal = key.indexOf(QLatin1String(".journal."));
        hash.addData((journal < 0 ? key : key.left(journal)).toUtf8() + '\n');
        hash.addData(preferences.getString(key).value_or(QString()).toUtf8() + '\n');
    }
}

// What a run of submits gives, as one SHA-256: every attempt's record and the state after it,
// right and wrong answers and a repeat, on a fixed clock.
void addResults(QCryptographicHash& hash) {
    // What is stored takes its times from the same fixed clock.
    const QDateTime now(QDate(2024, 6, 4), QTime(10, 30));
    corvanta::PracticeDataStorage::setClock([now] { return now.toSecsSinceEpoch(); });
    corvanta::LearningPlanProgressStorage::setClock([now] { return now; });
    {
        // The session has a block of its own so that its destructor, which still flushes, runs
        // before the fixed clocks are taken away below.
        Session session([now] { return now; });
        session.onCommit = [&hash](const corvanta::PracticePersistenceSnapshot& snapshot) {
            hash.addData(snapshot.corpusName.toUtf8() + ' ' +
                         QByteArray::number(snapshot.chapterIndex) + ' ' +
                         QByteArray::number(snapshot.testIndex) + ' ' + snapshot.testId.toUtf8() +
                         ' ' + QByteArray::number(snapshot.originalIndex) + ' ' +
                         snapshot.wordId.value_or(QString()).toUtf8() + ' ' +
                         snapshot.wordText.value_or(QString()).toUtf8() + ' ' +
                         QByteArray::number(int(snapshot.completed)));
            addJson(hash, snapshot.wordState);
            addJson(hash, snapshot.testState);
            addJson(hash, snapshot.chapterCorrectRate);
            for (const Json& entry : snapshot.previousHistoryJson) {
                addJson(hash, entry);
            }
        };
        corvanta::DictationState& state = *session.state;
        // Event 5 answers word 5 right and event 6 answers it again with "x"; event 19 gets word
        // 19 wrong and event 20 repeats it with the right answer. So repeats go both ways, and the
        // word a repeat stands in for, such as word 6, is not chosen by this loop.
        for (int event = 0; event < 400; ++event) {
            // Every fifth word answered right, every seventh submit on the word before.
            state.currentIndex = event % 7 == 6 ? event - 1 : event;
            // Read before the submit, which may move currentIndex on.
            const QString word = state.wordList().at(state.currentIndex).word;
            state.inputState->setSharedInputText(event % 5 == 0 ? word : QStringLiteral("x"));
            session.monotonicMs += 1000;
            session.input->handleSubmit();
        }
        // The same words are reached by three routes, and each is hashed, so an attempt applied to
        // only one of them changes the digest.
        addWords(hash, state.wordList());
        addWords(hash, state.currentTest->wordsData);
        addWords(hash, *state.currentTestWords);
        addJson(hash, state.currentTest->toJson());
        addJson(hash, state.currentChapter->toJson());
        const corvanta::DictationTestPracticeStats& test = *state.currentTestPracticeStats;
        const corvanta::DictationChapterPracticeStats& chapter = *state.currentChapterPracticeStats;
        // The spaces keep the counters apart, so that 1 and 23 differ from 12 and 3.
        hash.addData(QByteArray::number(test.total) + ' ' + QByteArray::number(test.correct) +
                     ' ' + QByteArray::number(test.practiced) + ' ' +
                     QByteArray::number(chapter.total) + ' ' +
                     QByteArray::number(chapter.correct) + ' ' +
                     QByteArray::number(chapter.practiced) + ' ' +
                     QByteArray::number(state.correctRatePercent()) + ' ' +
                     QByteArray::number(state.currentIndex) + ' ' +
                     QByteArray::number(state.testIndex));
        // Queued records have to be written before the files and preferences are read, and both
        // are read while the session's temporary folder still exists.
        awaitDone(session.persistence->flush(false));
        addStoredFiles(hash, session.root.path());
        addStoredPreferences(hash);
    }
    corvanta::PracticeDataStorage::setClock(nullptr);
    corvanta::LearningPlanProgressStorage::setClock(nullptr);
}

void BM_Floor_CopySectionWords(benchmark::State& run) {
    corvanta::bench::copySectionWordsOnce(run);
}
BENCHMARK(BM_Floor_CopySectionWords)->Unit(benchmark::kMicrosecond);

}  // namespace

// The quoted benchmark names repeat the names of the registered functions; renaming a function
// means changing its string here as well.
int main(int argc, char** argv) {
    return corvanta::bench::runAgainstFloor(argc, argv, "copying the section's words once",
                                            "BM_Floor_CopySectionWords",
                                            {{"one focus submit", "BM_FocusSubmit", 3.0}},
                                            &addResults);
}
