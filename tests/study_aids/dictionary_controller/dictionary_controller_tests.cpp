#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "coroutine_gate.h"
#include "eventually.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "task_outcome.h"

using namespace corvanta;

namespace {

WordData word(const char* text, const char* id, qint64 index) {
    WordData data;
    data.word = QString::fromUtf8(text);
    data.id = QString::fromUtf8(id);
    data.originalIndex = index;
    return data;
}

// A dictionary that records each query; answers wait for the test when `hold` is set, and a
// query listed in `failing` fails.
struct FakeDictionary {
    QStringList queries;
    QStringList failing;
    // Read when a query arrives, so it has to be set before the look-up that should wait.
    bool hold = false;
    // One gate per held query, in arrival order and never removed: gates.at(2) belongs to the
    // third held query even after the first two were released.
    QList<std::shared_ptr<corvanta::testing::CoroutineGate>> gates;

    std::function<QCoro::Task<DictionarySearchResult>(VocabularyLanguage, QString)> search() {
        return [this](VocabularyLanguage, QString text) -> QCoro::Task<DictionarySearchResult> {
            queries.append(text);
            if (hold) {
                auto gate = std::make_shared<corvanta::testing::CoroutineGate>();
                // Stored before the wait starts, so the test can reach the gate as soon as the
                // search call returns; the shared pointer keeps it alive for both sides.
                gates.append(gate);
                auto wait = gate->wait();
                co_await wait;
            }
            // Checked after the gate and by exact, case-sensitive text, so a held query can still
            // be made to fail before its release.
            if (failing.contains(text)) {
                throw AppException(QStringLiteral("dictionary down"));
            }
            // The headword echoes the query, which lets a test tell which look-up produced the
            // result.
            co_return DictionarySearchResult{text, {QStringLiteral("释义 ") + text}, {}};
        };
    }
};

class DictionaryControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The original indices 3 and 4 differ from the list positions 0 and 1, so a key such as
        // "w1:3:walk" shows which of the two numbers went into it.
        state.setWordList({word("walk", "w1", 3), word("run", "w2", 4)});
        state.currentIndex = 0;
    }

    // Builds the controller over the fixture's fields; the reference stays valid until the next
    // make() or the end of the test.
    DictationDictionaryController& make() {
        DictationDictionaryInputs inputs;
        inputs.mounted = [this] { return mounted; };
        inputs.state = &state;
        inputs.searchDictionary = dictionary.search();
        inputs.pageWidth = [this] { return pageWidth; };
        inputs.showError = [this](QString message) { errors.append(message); };
        inputs.wordAudioSource = [this](WordData data) -> QCoro::Task<QString> {
            // Only "walk" has audio of its own; the empty source for other words leads to
            // generated speech.
            co_return data.word == QLatin1String("walk") ? ownSource : QString();
        };
        inputs.generateAudio = [this](VocabularySpeaker, QString text) -> QCoro::Task<QString> {
            generated.append(text);
            co_return QStringLiteral("https://speech.example/") + text;
        };
        inputs.playSource = [this](QString source) -> QCoro::Task<> {
            // Recorded before the gate, so a playback that is still held already counts as
            // started.
            played.append(source);
            if (playGate) {
                auto wait = playGate->wait();
                co_await wait;
            }
        };
        controller = std::make_unique<DictationDictionaryController>(std::move(inputs));
        return *controller;
    }

    // What the tab does on each build while it shows the current word.
    void build() {
        // Needs make() to have run, since the controller pointer is null before that.
        if (auto current = controller->currentStudyWord()) {
            controller->ensureLoaded(*current);
        }
        // The second pass gives work queued during the first one a turn too.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void setCurrent(int index) {
        // The index moves before the notification, so listeners that read the state find the new
        // word.
        state.currentIndex = index;
        state.notifyCurrentWordChanged();
    }

    DictationState state;
    FakeDictionary dictionary;
    bool mounted = true;
    double pageWidth = 800;
    QString ownSource = QStringLiteral("file:///cache/walk.mp3");
    QStringList errors;
    QStringList generated;
    QStringList played;
    corvanta::testing::CoroutineGate* playGate = nullptr;
    // Declared last and therefore destroyed first, while the state, dictionary and fields its
    // closures point to still exist.
    std::unique_ptr<DictationDictionaryController> controller;
};

}  // namespace

TEST_F(DictionaryControllerTest, LooksUpTheTrimmedTermAndKeysItsResult) {
    DictationDictionaryController& dictionaryController = make();
    dictionaryController.setSearchText(QStringLiteral(" Apple "));
    test::awaitOutcome(dictionaryController.submitSearch());
    EXPECT_EQ(dictionary.queries, QStringList{QStringLiteral("Apple")});
    EXPECT_EQ(dictionaryController.resultTermKey(), QStringLiteral("apple"));
    ASSERT_TRUE(dictionaryController.result());
    EXPECT_EQ(dictionaryController.result()->headword, QStringLiteral("Apple"));
    // The learner's search counted for the current word: the tab does not replace it.
    EXPECT_EQ(dictionaryController.loadedStudyWordKey(), QStringLiteral("w1:3:walk"));
    build();
    // Still one query: the key already stands at the current word, so build() does not look up
    // "walk".
    EXPECT_EQ(dictionary.queries.size(), 1);
}

TEST_F(DictionaryControllerTest, OnlyTheLatestLookUpChangesTheState) {
    dictionary.hold = true;
    DictationDictionaryController& dictionaryController = make();
    dictionaryController.searchDictionaryWord(QStringLiteral("first"), std::nullopt, true);
    dictionaryController.searchDictionaryWord(QStringLiteral("second"), std::nullopt, true);
    // Both calls ran up to their gates without the event loop turning; the check is fatal because
    // at(1) below needs the second gate.
    ASSERT_EQ(dictionary.gates.size(), 2);
    EXPECT_EQ(dictionaryController.searchText(), QStringLiteral("second"));
    // The second answers first, then the first: the first is stale.
    dictionary.gates.at(1)->release();
    ASSERT_EVENTUALLY(dictionaryController.result().has_value(), 2000);
    dictionary.gates.at(0)->release();
    QCoreApplication::processEvents();
    EXPECT_EQ(dictionaryController.resultTermKey(), QStringLiteral("second"));

    // A clear while a look-up runs drops its later answer.
    dictionaryController.searchDictionaryWord(QStringLiteral("third"), std::nullopt, false);
    EXPECT_EQ(dictionaryController.pendingTermKey(), QStringLiteral("third"));
    dictionaryController.clearSearch();
    dictionary.gates.at(2)->release();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dictionaryController.result().has_value());
    EXPECT_FALSE(dictionaryController.pendingTermKey().has_value());
}

TEST_F(DictionaryControllerTest, AFailedAutomaticLookUpIsNotRetriedUntilTheWordChangesOrASearch) {
    // "run" fails as well, so the last part shows that a new word is also tried only once when its
    // look-up fails.
    dictionary.failing = {QStringLiteral("walk"), QStringLiteral("run")};
    DictationDictionaryController& dictionaryController = make();
    // GIVEN a failing service: many builds of the tab ask once for the current word
    for (int i = 0; i < 5; ++i) {
        build();
    }
    EXPECT_EQ(dictionary.queries, QStringList{QStringLiteral("walk")});
    ASSERT_TRUE(dictionaryController.errorMessage().has_value());
    EXPECT_TRUE(dictionaryController.errorMessage()->contains(QStringLiteral("dictionary down")));

    // WHEN the learner types a term and the look-up fails: the tab does not replace the term
    dictionaryController.setSearchText(QStringLiteral("stroll"));
    dictionary.failing.append(QStringLiteral("stroll"));
    test::awaitOutcome(dictionaryController.submitSearch());
    build();
    build();
    // Two further builds add no second "walk": a failed search by the learner also counts for the
    // current word.
    EXPECT_EQ(dictionary.queries,
              (QStringList{QStringLiteral("walk"), QStringLiteral("stroll")}));
    EXPECT_EQ(dictionaryController.searchText(), QStringLiteral("stroll"));

    // THEN a new current word is asked for once
    setCurrent(1);
    build();
    build();
    EXPECT_EQ(dictionary.queries,
              (QStringList{QStringLiteral("walk"), QStringLiteral("stroll"), QStringLiteral("run")}));
}

TEST_F(DictionaryControllerTest, SelectionsOpenTheSidePanelFrom600PixelsAndTheSheetBelow) {
    DictationDictionaryController& dictionaryController = make();
    QSignalSpy requested(&dictionaryController, &DictationDictionaryController::overlayRequested);
    struct Case {
        double width;
        bool sidePanel;
    };
    // The two widths sit on either side of the limit: 600 still gets the side panel, 599 already
    // gets the sheet.
    for (const Case c : {Case{600, true}, Case{599, false}}) {
        pageWidth = c.width;
        bool closed = false;
        auto open = [&]() -> QCoro::Task<> {
            co_await dictionaryController.openForSelection(QStringLiteral(" stroll "));
            closed = true;
        };
        // Runs as far as the wait for the overlay to close, so the signal is already in the spy on
        // the next line.
        open();
        ASSERT_FALSE(requested.isEmpty());
        // Taking the entry out empties the spy, so the next width, and the blank selection at the
        // end, start from no recorded request.
        EXPECT_EQ(requested.takeLast().at(0).toBool(), c.sidePanel) << c.width;
        EXPECT_FALSE(closed);
        dictionaryController.notifyOverlayClosed();
        // Waiting here also keeps the lambda and the flag, both local to this pass, alive until
        // the coroutine has finished with them.
        EXPECT_EVENTUALLY(closed, 2000);
    }
    EXPECT_EQ(dictionaryController.searchText(), QStringLiteral("stroll"));
    // A blank selection completes without anyone reporting a closed overlay.
    test::awaitOutcome(dictionaryController.openForSelection(QStringLiteral("   ")));
    EXPECT_TRUE(requested.isEmpty());
}

TEST_F(DictionaryControllerTest, PlaysTheWordsOwnAudioOrGeneratedSpeechOnceAtATime) {
    DictationDictionaryController& dictionaryController = make();
    // Capital letter and trailing space still lead to the list's "walk", whose own file is played.
    test::awaitOutcome(dictionaryController.playAudio(QStringLiteral("Walk ")));
    EXPECT_EQ(played, QStringList{ownSource});
    EXPECT_TRUE(generated.isEmpty());

    corvanta::testing::CoroutineGate gate;
    playGate = &gate;
    bool done = false;
    auto play = [&]() -> QCoro::Task<> {
        co_await dictionaryController.playAudio(QStringLiteral("stroll"));
        done = true;
    };
    play();
    EXPECT_TRUE(dictionaryController.playingTerms().contains(QStringLiteral("stroll")));
    // A second press while it plays does nothing.
    test::awaitOutcome(dictionaryController.playAudio(QStringLiteral("Stroll")));
    // "Stroll" in other case counts as the term already playing, so no second speech was
    // generated.
    EXPECT_EQ(generated, QStringList{QStringLiteral("stroll")});
    gate.release();
    ASSERT_EVENTUALLY(done, 2000);
    EXPECT_TRUE(dictionaryController.playingTerms().isEmpty());
}
