/*
 * Drives the practice loop's save, input, review, navigation, mode and list-mode controllers
 * together over one shared DictationState and checks what they leave in it. Fakes stand in for
 * playback, voice, sections, dialog and settings, and write their calls as short texts into one
 * CallLog, so tests compare both content and order. givenSection fills the state and then builds
 * the controllers on a set of links, which a derived fixture can change first. The loop's
 * throttles and countdowns run on fake timers that a test advances by hand, while coroutine gates
 * hold awaited steps until released. A second fixture runs the same loop over real persistence
 * with injected disk faults, and there the tests wait for real writes.
 */
#include <QCoreApplication>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "coroutine_gate.h"
#include "pages/dictation/main_controller/practice/practice_input_controller.h"
#include "pages/dictation/main_controller/practice/practice_list_mode_controller.h"
#include "pages/dictation/main_controller/practice/practice_mode_controller.h"
#include "pages/dictation/main_controller/practice/practice_navigation_controller.h"
#include "pages/dictation/main_controller/practice/practice_review_controller.h"
#include "pages/dictation/main_controller/practice/practice_save_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "eventually.h"
#include "file_fault_plan.h"
#include "json_file_preference_store.h"
#include "pages/dictation/main_controller/dictation_practice_persistence.h"
#include "services/practice_data/practice_data_draft_store.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/practice_data/practice_data_store_wiring.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"

#include <QTemporaryDir>

namespace corvanta {
namespace {

// Every collaborator call the practice loop makes outside its own controllers, as short texts.
struct CallLog {
    // In call order across the fakes that share the log, which is why tests can read calls.last()
    // as the final effect of an action.
    QStringList calls;
    void add(const QString& call) { calls << call; }
    // Matches the whole text, so count("play") finds nothing in a log of "play:0:0:-"; use
    // calls.filter for a prefix.
    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }
};

// Plays nothing and never ends a play by itself: a test ends the audio by calling lastCompleted
// or, for a one-off play, by releasing temporaryPlays.
class FakePlayback final : public DictationPlaybackControllerApi {
public:
    explicit FakePlayback(CallLog& log) : m_log(log) {}
    void cancelCurrentPlayback() override { m_log.add(QStringLiteral("cancelPlayback")); }
    // The text holds autoAdvance, singlePlay and the seek position, with flags as 0 or 1 and "-"
    // for no seek. "play:1:0:1500" is therefore an auto-advancing play that starts at 1500 ms, and
    // "play:0:0:-" a plain play from the start.
    void playAudio(bool autoAdvance, bool singlePlay, std::optional<qint64> seek,
                   std::function<void()> onCompleted) override {
        m_log.add(QStringLiteral("play:%1:%2:%3")
                      .arg(autoAdvance)
                      .arg(singlePlay)
                      .arg(seek ? QString::number(*seek) : QStringLiteral("-")));
        // Overwritten by every play, also with an empty function, so a test can tell that the
        // latest play was given no completion callback.
        lastCompleted = std::move(onCompleted);
    }
    void playPracticeAudio() override { m_log.add(QStringLiteral("playPractice")); }
    QCoro::Task<> seekWordPlayer(qint64 positionMs) override {
        m_log.add(QStringLiteral("seek:%1").arg(positionMs));
        co_return;
    }
    QCoro::Task<> resumePracticeFlow() override {
        m_log.add(QStringLiteral("resume"));
        co_return;
    }
    void preloadPracticeRangeFrom(int index) override {
        m_log.add(QStringLiteral("preloadRange:%1").arg(index));
    }
    // A one-off play lasts until the test releases the gate.
    QCoro::Task<> playTemporaryAudio(WordData word) override {
        // Logged before the wait, so a test sees the call while the play is still suspended.
        m_log.add(QStringLiteral("tempPlay:") + word.word);
        // A named local keeps the awaitable in the coroutine frame for as long as the play is
        // suspended.
        auto wait = temporaryPlays.wait();
        co_await wait;
    }
    void stopTransientAudio() override { m_log.add(QStringLiteral("stopTransient")); }
    std::function<void()> lastCompleted;
    testing::CoroutineGate temporaryPlays;

private:
    CallLog& m_log;
};

// The voice controller's recording calls, naming the recorder by its object name.
class FakeVoice final : public DictationVoiceControllerApi {
public:
    explicit FakeVoice(CallLog& log) : m_log(log) {}
    // The recorder is dereferenced for its name, so callers must pass a real object; tests name
    // theirs "docked" and "popup".
    void cancelScheduledRecordingStart(QObject* recorder) override {
        m_log.add(QStringLiteral("cancelRecord:") + recorder->objectName());
    }
    void startRecordingAfter(QObject* recorder, int delayMs) override {
        m_log.add(QStringLiteral("record:%1:%2").arg(recorder->objectName()).arg(delayMs));
    }

private:
    CallLog& m_log;
};

// Hands out the selections a test prepared and only logs what would be opened: applySelection
// leaves the state untouched, so nothing after it can rely on a new section being loaded.
class FakeSections final : public DictationSectionControllerApi {
public:
    explicit FakeSections(CallLog& log) : m_log(log) {}
    void notifyWordListChanged(bool immediate) override {
        m_log.add(QStringLiteral("wordList:%1").arg(immediate ? "now" : "later"));
    }
    // Wrong-word mode practises the words not yet correct; mastered words never.
    QList<WordData> practiceWordsFor(const TestData& test) override {
        QList<WordData> words;
        for (const WordData& word : test.wordsData) {
            if (!word.pass && !(wrongWordMode && word.correct)) {
                words.append(word);
            }
        }
        return words;
    }
    // Both indexes are logged before the answer is given; a prepared `next` is returned on every
    // call, and an empty one means that no section follows.
    QCoro::Task<std::optional<DictationSelection>> loadNextSelection(int chapter,
                                                                     int test) override {
        m_log.add(QStringLiteral("loadNext:%1:%2").arg(chapter).arg(test));
        co_return next;
    }
    QCoro::Task<std::optional<DictationSelection>> loadFirstSelection() override {
        m_log.add(QStringLiteral("loadFirst"));
        co_return first;
    }
    // The unnamed third flag is left out of the text. "apply:2:1:1" reads as section 2, with a
    // message, asking for the mode settings.
    QCoro::Task<> applySelection(DictationSelection selection, bool showMessage, bool,
                                 bool requestModeSettings) override {
        m_log.add(QStringLiteral("apply:%1:%2:%3")
                      .arg(selection.testIndex)
                      .arg(showMessage)
                      .arg(requestModeSettings));
        co_return;
    }
    // This flag belongs to the fake and does not follow state.modeState->wrongWordMode; a test
    // that needs wrong words filtered has to set both.
    bool wrongWordMode = false;
    std::optional<DictationSelection> next;
    std::optional<DictationSelection> first;

private:
    CallLog& m_log;
};

// Used while realListMode is false. It shows which list-mode entry point navigation picked without
// recording an attempt.
class FakeListMode final : public PracticeListModeApi {
public:
    explicit FakeListMode(CallLog& log) : m_log(log) {}
    void submitListModeEditor(int index) override {
        m_log.add(QStringLiteral("listSubmit:%1").arg(index));
    }
    void recordListModeWord(int index, bool) override {
        m_log.add(QStringLiteral("listRecord:%1").arg(index));
    }

private:
    CallLog& m_log;
};

// The list surface: one editor over the revealed window, with the window rules of the real one.
class FakeList final : public DictationListControllerApi {
public:
    explicit FakeList(DictationState& state) : m_state(state) {}
    void clearCurrentInput() override { editorText.clear(); }
    void setInputText(const QString& text) override { editorText = text; }
    // Stores the editor's text under the active row, filling the rows before it with empty
    // answers. With no answers yet and row 2 active, three empty strings are appended and the last
    // is then replaced. The active index must not be negative.
    void rememberCurrentInput() override {
        QStringList& answers = m_state.inputState->listAnswers;
        const int row = m_state.inputState->activeListIndex;
        while (answers.size() <= row) {
            answers.append(QString());
        }
        answers[row] = editorText;
    }
    void resetWindow(int start) override {
        const int size = static_cast<int>(m_state.wordList().size());
        // An empty list has to leave early, because std::clamp below would get an upper bound of
        // -1 under its lower bound of 0, which is undefined.
        if (size == 0) {
            windowStart = windowCount = 0;
            return;
        }
        // An out-of-range start is pulled into the list: with 5 words, 9 becomes row 4 and -1
        // becomes row 0. The window then shows that row alone, and it becomes the active one.
        windowStart = std::clamp(start, 0, size - 1);
        windowCount = 1;
        m_state.inputState->activeListIndex = windowStart;
    }
    // Changes only the window, never the active row; callers that want both must set
    // activeListIndex themselves. Indexes outside the list are ignored.
    void revealIndex(int index) override {
        if (index < 0 || index >= m_state.wordList().size()) {
            return;
        }
        // A row before the window does not stretch it backwards but starts a new one-row window: a
        // window at 4 that has to show row 1 becomes start 1, count 1.
        if (windowCount == 0 || index < windowStart) {
            windowStart = index;
            windowCount = 1;
        } else {
            // Grows the window just far enough to include the row: start 0, count 1 and index 3
            // give 4 rows. The maximum keeps a row that is already shown from shrinking it.
            windowCount = std::max(windowCount, index - windowStart + 1);
        }
    }
    // Set by hand in `lastVisible`; the fake has no viewport from which to work it out.
    std::optional<int> lastVisibleInputIndex() const override { return lastVisible; }
    QString editorText;
    int windowStart = 0;
    int windowCount = 0;
    std::optional<int> lastVisible;

private:
    DictationState& m_state;
};

class FakeDialog final : public DictationCompletionDialogApi {
public:
    explicit FakeDialog(CallLog& log) : m_log(log) {}
    // The text gives total, correct and wrong, so "dialog:3/2/1" is three answered words with two
    // right. It is built before the request is moved away below.
    QCoro::Task<> present(DictationCompletionRequest request) override {
        m_log.add(QStringLiteral("dialog:%1/%2/%3")
                      .arg(request.summary.total)
                      .arg(request.summary.correct)
                      .arg(request.summary.wrong));
        // Keeps the whole request with its callbacks, so a test presses a dialog button by calling
        // last.onPracticeAgain or last.onNextSection.
        last = std::move(request);
        co_return;
    }
    DictationCompletionRequest last;

private:
    CallLog& m_log;
};

class FakeSettings final : public DictationPageSettingsControllerApi {
public:
    explicit FakeSettings(CallLog& log) : m_log(log) {}
    QCoro::Task<> save() override {
        m_log.add(QStringLiteral("save"));
        co_return;
    }

private:
    CallLog& m_log;
};

// One call of the commitPosition link; `completed` tells a plain move to a word from the commit
// that ends the section.
struct Commit {
    qint64 originalIndex = 0;
    bool completed = false;
    bool position = false;
};

// The index goes into the id as well, giving "w0", "w1" and so on, so no two words of a section
// share an identity.
WordData wordAt(qint64 index, const QString& text) {
    WordData word;
    word.originalIndex = index;
    word.word = text;
    word.id = QStringLiteral("w%1").arg(index);
    return word;
}

// The real save, input, review and navigation controllers of one session over a state with one
// section, on fake timers; everything else records what it is asked.
class PracticeLoopTest : public ::testing::Test {
protected:
    void SetUp() override { givenSection({"apple", "pear", "plum"}); }

    // Fills the state with one section and rebuilds all controllers. `order` lists original
    // indexes in practice order: {2, 0, 1} over apple, pear, plum practises plum, apple, pear,
    // while the section itself keeps its own order. An empty order practises the section as it
    // stands.
    void givenSection(const QStringList& texts, const QList<qint64>& order = {}) {
        QList<WordData> words;
        for (int i = 0; i < texts.size(); ++i) {
            words.append(wordAt(i, texts[i]));
        }
        TestData test;
        test.id = QStringLiteral("s1");
        test.wordsData = words;
        test.wordsNumber = words.size();
        ChapterData chapter;
        TestData other;
        other.id = QStringLiteral("s0");
        // The section under test sits at place 1 behind another one, so a lookup by id can be told
        // from a lookup that merely falls back to the first entry.
        chapter.chapterData = {other, test};
        state.currentChapter = chapter;
        state.testIndex = 1;
        state.setCurrentTest(test);
        QList<WordData> practice;
        if (order.isEmpty()) {
            practice = words;
        } else {
            for (qint64 index : order) {
                practice.append(words[index]);
            }
        }
        state.setWordList(practice);
        // A second givenSection call in a test starts again at the first word of the new order.
        state.currentIndex = 0;
        build();
    }

    // Wires the controllers to each other and to the fakes. The getters read the members when they
    // are called, so controllers can refer to each other in a circle; on a first build, a getter
    // for a controller that is constructed later still returns null.
    void build() {
        PracticeLinks links;
        links.state = &state;
        // Read through the fixture at each call, so a test can take the page away after the
        // controllers were built.
        links.mounted = [this] { return mounted; };
        // Applies the change before returning, so tests can check the state straight after an
        // action.
        links.updateRunner = [this](std::function<void()> change) {
            ++updates;
            change();
        };
        // Two time sources from the same fake timers: the throttles compare monotonic readings,
        // whereas dates in the history come from the clock.
        links.clock = timers.clock();
        links.monotonic = timers.monotonic();
        links.timers = timers.timers();
        // The commit is noted before any waiting, so a held commit already counts in `commits`
        // while its caller is still suspended.
        links.commitPosition = [this](qint64 index, bool completed) -> QCoro::Task<> {
            commits.push_back({index, completed, true});
            if (holdCommits) {
                auto wait = commitGate.wait();
                co_await wait;
            }
        };
        links.commitWordAttempt = [this](PracticePersistenceSnapshot snapshot) -> QCoro::Task<> {
            snapshots.push_back(snapshot);
            co_return;
        };
        links.playbackGetter = [this] { return &playback; };
        links.voiceGetter = [this] { return &voice; };
        links.sectionsGetter = [this] { return &sections; };
        links.settingsGetter = [this] { return &settings; };
        // Keeps work put off to the end of a frame waiting until the test calls frame.release(),
        // which lets several changes fall into the same frame.
        links.endOfFrame = [this]() -> QCoro::Task<> {
            auto wait = frame.wait();
            co_await wait;
        };
        // Chosen at each call, not at build time, so realListMode may be set after givenSection.
        // The cast gives both branches one pointer type, as the two classes are unrelated apart
        // from their base.
        links.listModeGetter = [this]() -> PracticeListModeApi* {
            return realListMode ? static_cast<PracticeListModeApi*>(listModeController.get())
                                : &listMode;
        };
        links.listGetter = [this] { return &list; };
        links.completionDialogGetter = [this] { return &dialog; };
        // The call is logged first, so a failed save is visible in the log too. As this is a
        // coroutine, the exception reaches the caller where it awaits the task and not at the call
        // itself.
        links.waitForSectionCompletionSave = [this]() -> QCoro::Task<> {
            log.add(QStringLiteral("awaitSave"));
            if (saveFails) {
                throw std::runtime_error("disk full");
            }
            co_return;
        };
        // Logged as "forget"; tests use it as the sign of a section restart or of a completion
        // that was taken back.
        links.resetSectionCompletionBoundary = [this] { log.add(QStringLiteral("forget")); };
        links.showWarning = [this](const QString& text) { warnings << text; };
        links.showInfo = [this](const QString& text) { infos << text; };
        links.inputGetter = [this] { return input.get(); };
        links.reviewGetter = [this] { return review.get(); };
        links.navigationGetter = [this] { return navigation.get(); };
        links.saveGetter = [this] { return save.get(); };
        // Has to run before the controllers are constructed, since they are handed the links as
        // they are at that point.
        adjustLinks(links);
        save = std::make_unique<PracticeSaveController>(links);
        input = std::make_unique<PracticeInputController>(links);
        review = std::make_unique<PracticeReviewController>(links);
        navigation = std::make_unique<PracticeNavigationController>(links);
        mode = std::make_unique<PracticeModeController>(links);
        listModeController = std::make_unique<PracticeListModeController>(links);
    }

    // Where a derived fixture swaps fakes for real collaborators.
    virtual void adjustLinks(PracticeLinks&) {}

    // Only fills the answer field; nothing is recorded until a submit or a navigation step picks
    // the text up.
    void type(const QString& text) { state.inputState->setSharedInputText(text); }
    // Does not advance time. Two calls in a row would fall within the 200 ms submit throttle and
    // the second would be dropped, hence the 300 ms steps between answers in the tests.
    void submit(const QString& text) {
        type(text);
        input->handleSubmit();
    }
    // Without this a wrong answer starts the three-second countdown, and the next submit would
    // only end that countdown instead of being recorded.
    void replayOff() { state.reviewState.playWrongReviewEnabled = false; }
    // Reads the section, not the practice list. givenSection numbers the words by their place, so
    // the original index is also the position here, even under a shuffled order.
    const WordData& stored(int originalIndex) const {
        return state.currentTest->wordsData[originalIndex];
    }
    QStringList dialogs() const { return log.calls.filter(QStringLiteral("dialog:")); }
    // Expected messages are looked up by the same key as the real ones, so the tests do not depend
    // on the interface language.
    static QString text(const char* key) { return UiI18n::tr(QString::fromLatin1(key)); }

    // Declared ahead of the controllers that get its clock and timers, and so destroyed after
    // them.
    testing::FakeTimers timers;
    DictationState state;
    // Has to come before the fakes below, as their initialisers take a reference to it.
    CallLog log;
    FakePlayback playback{log};
    FakeVoice voice{log};
    FakeSections sections{log};
    FakeListMode listMode{log};
    FakeDialog dialog{log};
    QStringList warnings;
    QStringList infos;
    // Checked on every completion save, so a test can let the first one fail and the next succeed.
    bool saveFails = false;
    // Keeps every position commit waiting until the gate opens.
    bool holdCommits = false;
    testing::CoroutineGate commitGate;
    std::unique_ptr<PracticeSaveController> save;
    std::unique_ptr<PracticeInputController> input;
    std::unique_ptr<PracticeReviewController> review;
    std::unique_ptr<PracticeNavigationController> navigation;
    std::unique_ptr<PracticeModeController> mode;
    std::unique_ptr<PracticeListModeController> listModeController;
    bool realListMode = false;
    FakeList list{state};
    FakeSettings settings{log};
    testing::CoroutineGate frame;
    std::vector<Commit> commits;
    std::vector<PracticePersistenceSnapshot> snapshots;
    bool mounted = true;
    // Counts the changes that went through updateRunner.
    int updates = 0;
};

// --- Practice data updates -------------------------------------------------------------------

TEST_F(PracticeLoopTest, ratesAreTwoDecimalTextsOfTheSectionCounts) {
    // GIVEN three words, two answered right and one wrong
    replayOff();
    // Two of three right gives 66.666..., which is stored as the text "66.67" and not as a number.
    submit(QStringLiteral("apple"));
    timers.advance(300);
    submit(QStringLiteral("pear"));
    timers.advance(300);
    submit(QStringLiteral("wrong"));
    // THEN the section rate is 66.67 and the section is practised at its last word
    EXPECT_EQ(state.currentTest->correctRate, Json("66.67"));
    EXPECT_TRUE(state.currentTest->practice);
    // The index counts from zero and is 2 at the third word, while the number of practised words
    // is 3.
    EXPECT_EQ(state.currentTest->practicedIndex, 2);
    EXPECT_EQ(state.currentTest->practicedNumber, 3);
    EXPECT_EQ(state.currentChapter->chapterData[1].id, QStringLiteral("s1"));
    ASSERT_EQ(snapshots.size(), 3u);
    // Only the attempt on the highest original index, here 2, marks its snapshot completed.
    EXPECT_FALSE(snapshots[0].completed);
    EXPECT_TRUE(snapshots[2].completed);
}

// Completion of the stored section hangs on the original index, not on the position in the
// practice order nor on how many words were answered. Here plum has original index 2 and comes
// first, so the very first snapshot is a completing one.
TEST_F(PracticeLoopTest, theHighestOriginalIndexCompletesTheSectionWhateverTheOrder) {
    // GIVEN a shuffled order that starts with the section's last word
    givenSection({"apple", "pear", "plum"}, {2, 0, 1});
    replayOff();
    submit(QStringLiteral("plum"));
    // THEN the section is practised and the snapshot completes it, two words still unanswered
    EXPECT_TRUE(state.currentTest->practice);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(snapshots[0].completed);
    // The lists outside the practice are told at once, and only once, that the section is now
    // practised.
    EXPECT_EQ(log.count(QStringLiteral("wordList:now")), 1);
}

TEST_F(PracticeLoopTest, aSectionIsFoundByItsIdOrTheAttemptIsDropped) {
    // GIVEN testIndex pointing at the other section: the section is found by its id
    state.testIndex = 0;
    replayOff();
    submit(QStringLiteral("apple"));
    // The lookup by id also repairs the index, from 0 back to 1, before the attempt is stored.
    EXPECT_EQ(state.testIndex, 1);
    ASSERT_EQ(snapshots.size(), 1u);
    // GIVEN a chapter without the section: nothing is applied or stored
    state.currentChapter->chapterData = {state.currentChapter->chapterData[0]};
    timers.advance(300);
    submit(QStringLiteral("pear"));
    EXPECT_EQ(snapshots.size(), 1u);
    // The attempt is given up before the practice list is touched, so list, section and storage
    // cannot drift apart.
    EXPECT_FALSE(state.wordList()[1].practiced);
}

// The second call on the same day adds neither a history entry nor a snapshot. Once the fake clock
// is a day further, the word counts again and its history holds 2 entries.
TEST_F(PracticeLoopTest, aWordIsListenedOnceADay) {
    state.modeState->listenOnlyActive = true;
    save->recordListenOnlyWord(0);
    save->recordListenOnlyWord(0);
    EXPECT_EQ(state.wordList()[0].inputHistory.size(), 1);
    EXPECT_EQ(state.wordList()[0].inputHistory[0].mode, QStringLiteral("listen_only"));
    // Every listened word completes its snapshot and marks the section practised.
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(snapshots[0].completed);
    EXPECT_TRUE(state.currentTest->practice);
    timers.advance(24 * 3600 * 1000);
    save->recordListenOnlyWord(0);
    EXPECT_EQ(state.wordList()[0].inputHistory.size(), 2);
}

// The second toggle takes `pass` back but not `practiced`, and it is stored as well, so two
// toggles cost two snapshots even though the mark ends where it began.
TEST_F(PracticeLoopTest, masteryTogglesTwiceWithTwoCommits) {
    save->toggleWordMastery(1);
    save->toggleWordMastery(1);
    EXPECT_FALSE(state.wordList()[1].pass);
    EXPECT_TRUE(state.wordList()[1].practiced);
    EXPECT_EQ(snapshots.size(), 2u);
}

// The single-digit month, day, hour, minute and second here each get a leading zero, which also
// makes the texts sort in order of time.
TEST(PracticeTimeText, writesTheLocalTimeWithTwoDigitFields) {
    EXPECT_EQ(PracticeSaveController::practiceTimeText(
                  QDateTime(QDate(2026, 3, 5), QTime(9, 5, 3))),
              QStringLiteral("2026-03-05 09:05:03"));
}

// --- Answer checking -------------------------------------------------------------------------

struct MatchCase {
    const char* answer;
    const char* word;
    bool matched;
};

class AnswerMatch : public ::testing::TestWithParam<MatchCase> {};

// Both sides are trimmed and compared without case, so a stored word with a trailing blank still
// matches. Anything inside the text counts: a full stop or a hyphen in place of a space makes the
// answer wrong.
TEST_P(AnswerMatch, ignoresOnlyCaseAndOuterBlanks) {
    const MatchCase c = GetParam();
    // Decoded as UTF-8 because one case starts with U+3000, the wide ideographic space, which has
    // to be trimmed like an ordinary blank.
    EXPECT_EQ(practiceAnswerMatches(QString::fromUtf8(c.answer), QString::fromUtf8(c.word)),
              c.matched);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerMatch,
                         ::testing::Values(MatchCase{"  Apple ", "apple", true},
                                           MatchCase{"apple.", "apple", false},
                                           MatchCase{"ice cream", "ice-cream", false},
                                           MatchCase{"apple", "apple ", true},
                                           MatchCase{"\u3000APPLE", "apple", true}));

// Trimming applies to what is stored, but case folding only to the comparison: "  Apple " is right
// and is kept as "Apple".
TEST_F(PracticeLoopTest, theTrimmedAnswerIsStoredInTheCaseTyped) {
    replayOff();
    submit(QStringLiteral("  Apple "));
    const WordData& word = stored(0);
    ASSERT_EQ(word.inputHistory.size(), 1);
    EXPECT_EQ(word.inputHistory[0].value, QStringLiteral("Apple"));
    EXPECT_EQ(word.inputHistory[0].mode, QStringLiteral("all_word"));
    EXPECT_TRUE(word.inputHistory[0].result);
    EXPECT_TRUE(word.correct);
    EXPECT_EQ(word.inputValue, QStringLiteral("Apple"));
}

// A new attempt goes in at the front and the list is cut to 30 from the back. The seeded entries
// carry times 1 to 30 in list order, so the one with time 30 drops out and 29 is last: the cut
// goes by place, not by time.
TEST_F(PracticeLoopTest, historyKeepsThirtyEntries) {
    QList<WordData> words = state.wordList();
    for (int i = 0; i < 30; ++i) {
        InputHistory old;
        old.timeSeconds = i + 1;
        old.value = QStringLiteral("old");
        words[0].inputHistory.append(old);
    }
    state.setWordList(words);
    replayOff();
    submit(QStringLiteral("apple"));
    EXPECT_EQ(stored(0).inputHistory.size(), 30);
    EXPECT_EQ(stored(0).inputHistory.last().timeSeconds, 29);
}

// QList copies share their data until one of them is written through a detaching access. An answer
// written in place past that mechanism would also alter the section, chapter and list copies that
// a view holds, which is what the last assertions guard against.
TEST_F(PracticeLoopTest, copiesOfTheSectionTakenBeforeAnAnswerKeepTheirWords) {
    // GIVEN a shuffled practice order, and the section, the chapter and the practice list held
    // elsewhere, as a view would
    givenSection({"apple", "pear", "plum"}, {2, 0, 1});
    replayOff();
    submit(QStringLiteral("plum"));
    timers.advance(300);
    // Taken after plum was answered and before apple, so each copy has to show exactly one
    // answered word.
    const TestData heldTest = *state.currentTest;
    const ChapterData heldChapter = *state.currentChapter;
    const QList<WordData> heldList = state.wordList();
    // WHEN the next word is answered
    submit(QStringLiteral("wrong"));
    // THEN the state holds the answer in the section, its place in the chapter and the list
    EXPECT_TRUE(stored(0).practiced);
    EXPECT_EQ(stored(0).inputValue, QStringLiteral("wrong"));
    EXPECT_EQ(state.currentChapter->chapterData[1].wordsData[0].inputValue, QStringLiteral("wrong"));
    EXPECT_EQ(state.wordList()[1].inputValue, QStringLiteral("wrong"));
    // In the order {2, 0, 1} original index 0 stands at position 1, and that mapping must still
    // hold after the answer was written.
    EXPECT_EQ(state.wordListPositionForOriginalIndex(0), 1);
    // AND the copies still show the word unanswered, beside the first answer
    EXPECT_FALSE(heldTest.wordsData[0].practiced);
    EXPECT_FALSE(heldChapter.chapterData[1].wordsData[0].practiced);
    EXPECT_FALSE(heldList[1].practiced);
    EXPECT_EQ(heldTest.wordsData[2].inputValue, QStringLiteral("plum"));
    EXPECT_EQ(heldList[0].inputValue, QStringLiteral("plum"));
}

// --- Submit throttle (monotonic) --------------------------------------------------------------

TEST_F(PracticeLoopTest, aDroppedSubmitDoesNotMoveTheThrottleStamp) {
    // GIVEN repeats, so that each accepted submit stays on the word and records an attempt
    state.reviewState.playWrongReviewEnabled = false;
    // With countdown and loop both off and five repeats, a wrong answer just leaves the learner on
    // the same word, so the length of the history equals the number of accepted submits.
    state.reviewState.playWrongLoopEnabled = false;
    state.practiceRepeatCount = 5;
    submit(QStringLiteral("x"));
    timers.advance(150);
    submit(QStringLiteral("x"));
    // This submit comes at 210 ms. Measured from the accepted one at 0 it is past the 200 ms
    // limit; had the dropped submit at 150 moved the stamp, only 60 ms would have gone by and it
    // would be dropped as well.
    timers.advance(60);
    submit(QStringLiteral("x"));
    // THEN the 150 ms submit is dropped and the one at 210 ms is accepted
    EXPECT_EQ(stored(0).inputHistory.size(), 2);
}

// Enter and Shift+Enter share the submit throttle. Without that, the second key would end the
// countdown that the first has just started.
TEST_F(PracticeLoopTest, enterThenShiftEnterWithin200MsIsOneAction) {
    // GIVEN a wrong answer submitted with Enter: the countdown runs on the same word
    type(QStringLiteral("nope"));
    input->nextWordFromKeyboard();
    EXPECT_TRUE(state.reviewState.reviewActive);
    timers.advance(100);
    // WHEN Shift+Enter follows within 200 ms THEN it is dropped
    input->previousSubmitFromKeyboard();
    EXPECT_TRUE(state.reviewState.reviewActive);
    EXPECT_EQ(state.currentIndex, 0);
    // Navigation has its own throttle: the next button 100 ms after the submit is accepted.
    navigation->nextWord(true, true);
    EXPECT_EQ(state.currentIndex, 1);
}

// The gap is measured from the last accepted call and 200 ms is enough: 1000 is accepted, 1199
// refused at a gap of 199, 1200 accepted, and 1450 accepted again. The first call has no
// predecessor and passes.
TEST(CallThrottleTest, readsAMonotonicClockSoAWallClockSetBackDropsNothing) {
    // GIVEN a monotonic reading that moves on while the time of day would have gone back an hour
    qint64 now = 1000;
    CallThrottle throttle([&now] { return now; });
    EXPECT_TRUE(throttle.tryAccept());
    now += 199;
    EXPECT_FALSE(throttle.tryAccept());
    now += 1;
    EXPECT_TRUE(throttle.tryAccept());
    now += 250;
    EXPECT_TRUE(throttle.tryAccept());
}

// --- Routing, countdown, loop, repeats ---------------------------------------------------------

TEST_F(PracticeLoopTest, bothOffAWrongAnswerMovesOnAtOnce) {
    replayOff();
    submit(QStringLiteral("nope"));
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_FALSE(stored(0).correct);
    EXPECT_FALSE(state.reviewState.reviewActive);
}

// The submit itself shows 3, the first two ticks give 2 and 1, and the third tick ends the
// countdown, so 0 is never shown and the word stays for the full three seconds.
TEST_F(PracticeLoopTest, theCountdownShowsThreeTwoOneAndMovesOnAfterThreeSeconds) {
    submit(QStringLiteral("nope"));
    EXPECT_TRUE(state.reviewState.reviewActive);
    QList<int> shown{state.reviewState.reviewSecondsLeft};
    for (int i = 0; i < 2; ++i) {
        timers.advance(1000);
        shown << state.reviewState.reviewSecondsLeft;
    }
    EXPECT_EQ(shown, (QList<int>{3, 2, 1}));
    EXPECT_EQ(state.currentIndex, 0);
    timers.advance(1000);
    EXPECT_FALSE(state.reviewState.reviewActive);
    EXPECT_EQ(state.currentIndex, 1);
}

// During the countdown a submit means "go on" and is not an attempt, whatever the field holds; the
// history therefore keeps its single entry from the wrong answer.
TEST_F(PracticeLoopTest, aSubmitDuringTheCountdownMovesOnAtOnce) {
    submit(QStringLiteral("nope"));
    timers.advance(1000);
    submit(QString());
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(stored(0).inputHistory.size(), 1);
}

TEST_F(PracticeLoopTest, theLoopKeepsAWrongWordUntilTypedRightAndItStaysWrong) {
    replayOff();
    // The loop alone is enough to start the countdown, even though the review replay was switched
    // off above.
    state.reviewState.playWrongLoopEnabled = true;
    submit(QStringLiteral("nope"));
    timers.advance(3000);
    // THEN the same word plays again with an empty answer
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_TRUE(state.reviewState.wrongLoopActive);
    EXPECT_EQ(state.inputState->answerController->text(), QString());
    EXPECT_EQ(log.calls.last(), QStringLiteral("play:0:0:-"));
    // WHEN typed right: the countdown once more, then the next word; the word stays wrong
    submit(QStringLiteral("apple"));
    EXPECT_TRUE(state.reviewState.reviewActive);
    timers.advance(3000);
    EXPECT_EQ(state.currentIndex, 1);
    // The first attempt decides the word's result; typing it right inside the loop only releases
    // the learner to the next word.
    EXPECT_FALSE(stored(0).correct);
}

// Both attempts have to be made even though the first was right. The first one leaves the learner
// on the word and opens no countdown.
TEST_F(PracticeLoopTest, aRepeatCountOfTwoBringsARightWordBackWithoutCountdown) {
    state.practiceRepeatCount = 2;
    submit(QStringLiteral("apple"));
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_FALSE(state.reviewState.reviewActive);
    timers.advance(300);
    submit(QStringLiteral("apple"));
    EXPECT_EQ(state.currentIndex, 1);
}

// The section may not end while the correct word is still being shown. The completion is therefore
// parked in completionPendingAfterReview and carried out when the countdown runs out.
TEST_F(PracticeLoopTest, aWrongLastWordWithReplayRunsTheCountdownThenTheDialog) {
    state.currentIndex = 2;
    submit(QStringLiteral("nope"));
    EXPECT_TRUE(state.modeState->completionPendingAfterReview);
    EXPECT_TRUE(dialogs().isEmpty());
    timers.advance(3000);
    // Only the one word answered in this session counts, hence a total of 1 in a section of three
    // words.
    EXPECT_EQ(dialogs(), QStringList{QStringLiteral("dialog:1/0/1")});
    EXPECT_FALSE(state.modeState->completionPendingAfterReview);
}

// The streak goes 1, 2, back to 0 at "nope", then 1, 2, and the sixth answer makes it 3. If a
// wrong answer did not reset it, the word would already become correct at the fourth answer,
// inside the loop.
TEST_F(PracticeLoopTest, wrongWordModeEliminatesAtTheThirdRightAnswerInARow) {
    state.modeState->wrongWordMode = true;
    // Ten repeats keep all six answers on the same word; otherwise the first right answer would
    // move on.
    state.practiceRepeatCount = 10;
    replayOff();
    const QStringList answers{"apple", "apple", "nope", "apple", "apple"};
    for (const QString& answer : answers) {
        submit(answer);
        timers.advance(300);
        EXPECT_FALSE(stored(0).correct) << answer.toStdString();
    }
    submit(QStringLiteral("apple"));
    EXPECT_TRUE(stored(0).correct);
    // The stored input value stays in wrong-word mode.
    EXPECT_EQ(stored(0).inputValue, QString());
    // Entry 0 is the newest attempt, and its mode tells wrong-word practice from ordinary
    // practice, which stores "all_word".
    EXPECT_EQ(stored(0).inputHistory[0].mode, QStringLiteral("error_word"));
}

// Five right answers in a row go well past the three that would clear the word with the setting
// on.
TEST_F(PracticeLoopTest, withoutAutoEliminationAWrongWordNeverBecomesCorrect) {
    state.modeState->wrongWordMode = true;
    state.reviewState.wrongWordAutoEliminateEnabled = false;
    state.practiceRepeatCount = 10;
    replayOff();
    for (int i = 0; i < 5; ++i) {
        submit(QStringLiteral("apple"));
        timers.advance(300);
    }
    EXPECT_FALSE(stored(0).correct);
}

// --- The last word's completed commit ---------------------------------------------------------

struct LastWordCase {
    const char* name;
    int repeatCount;
    bool loop;
    bool replay;
    const char* answer;
    bool completed;
};

class LastWordCommit : public PracticeLoopTest,
                       public ::testing::WithParamInterface<LastWordCase> {};

// The commit must not claim a finished section while the learner still has to stay on the last
// word, because of a pending repeat or a loop over a wrong answer. A mere countdown does not hold
// it back: in the replay case the commit is made at submit time and only the dialog waits.
TEST_P(LastWordCommit, isCompletedOnlyWhenTheAttemptEndsTheSection) {
    const LastWordCase c = GetParam();
    state.practiceRepeatCount = c.repeatCount;
    state.reviewState.playWrongLoopEnabled = c.loop;
    state.reviewState.playWrongReviewEnabled = c.replay;
    state.currentIndex = 2;
    submit(QString::fromUtf8(c.answer));
    // THEN the completed commit is made at submit time only when the attempt ends the section
    if (c.completed) {
        ASSERT_EQ(commits.size(), 1u);
        EXPECT_EQ(commits[0].originalIndex, 2);
        EXPECT_TRUE(commits[0].completed);
    } else {
        EXPECT_TRUE(commits.empty());
    }
}

// The lambda turns each case's name into part of the test name, so names must be unique and may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastWordCommit,
    ::testing::Values(LastWordCase{"rightAnswer", 1, false, false, "plum", true},
                      LastWordCase{"repeatPending", 2, false, false, "plum", false},
                      LastWordCase{"loopOnWrongAnswer", 1, true, false, "nope", false},
                      LastWordCase{"loopOnRightAnswer", 1, true, false, "plum", true},
                      LastWordCase{"replayOnWrongAnswer", 1, false, true, "nope", true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Navigation -------------------------------------------------------------------------------

TEST_F(PracticeLoopTest, twoNextPressesWithin100MsMoveOneWord) {
    // The second press comes within the navigation throttle and is dropped, leaving the position
    // at original index 1 and a plain commit, not a completing one.
    navigation->nextWord(true, true);
    timers.advance(100);
    navigation->nextWord(true, true);
    EXPECT_EQ(state.currentIndex, 1);
    ASSERT_FALSE(commits.empty());
    EXPECT_EQ(commits.back().originalIndex, 1);
    EXPECT_FALSE(commits.back().completed);
}

// An answer typed right after an accepted move: the automatic step that follows its record is
// never throttled, so the word moves on once and a repeat press records nothing more.
class AnswerAfterAMove;
struct MoveCase {
    const char* name;
    // Ends on the second word, moved onto at the fake now.
    void (AnswerAfterAMove::*moveOntoTheSecondWord)();
    // Lets GoogleTest print the case by name; without it the member pointer would be shown as raw
    // bytes.
    friend void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
};

class AnswerAfterAMove : public PracticeLoopTest, public ::testing::WithParamInterface<MoveCase> {
public:
    void nextButton() { navigation->nextWord(true, true); }
    // Starts on the third word so that stepping back also ends on the second.
    void previousButton() {
        state.currentIndex = 2;
        navigation->previousWord();
    }
    // A wrong answer's countdown ends and moves on by itself.
    void countdownEnd() {
        // The wrong answer leaves an attempt on the first word only, so the second word's history
        // is still empty when the shared test body begins.
        submit(QStringLiteral("nope"));
        timers.advance(3000);
    }
};

TEST_P(AnswerAfterAMove, isRecordedOnceAndMovesOn) {
    (this->*GetParam().moveOntoTheSecondWord)();
    ASSERT_EQ(state.currentIndex, 1);
    // Only 50 ms after the move, well inside the learner's navigation throttle. The step that
    // follows the answer has to get through all the same.
    timers.advance(50);
    submit(QStringLiteral("pear"));
    EXPECT_EQ(state.currentIndex, 2);
    EXPECT_EQ(state.inputState->answerController->text(), QString());
    // A second Enter with the same text 100 ms later is the same press: the submit throttle.
    timers.advance(100);
    // The current word is now plum, so if this press were accepted it would store "pear" there as
    // a wrong answer. That is why the third word's history is checked to be empty.
    submit(QStringLiteral("pear"));
    EXPECT_EQ(state.currentIndex, 2);
    ASSERT_EQ(stored(1).inputHistory.size(), 1);
    EXPECT_EQ(stored(1).inputHistory[0].value, QStringLiteral("pear"));
    EXPECT_TRUE(stored(1).inputHistory[0].result);
    EXPECT_TRUE(stored(2).inputHistory.isEmpty());
    EXPECT_EQ(commits.back().originalIndex, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, AnswerAfterAMove,
    ::testing::Values(MoveCase{"nextButton", &AnswerAfterAMove::nextButton},
                      MoveCase{"previousButton", &AnswerAfterAMove::previousButton},
                      MoveCase{"countdownEnd", &AnswerAfterAMove::countdownEnd}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PracticeLoopTest, theNextButtonRightAfterAnAnswerMovesOnAndTwoPressesStillMoveOne) {
    // The answer's own step leaves the learner's throttle alone: a press 100 ms later moves on.
    submit(QStringLiteral("apple"));
    ASSERT_EQ(state.currentIndex, 1);
    timers.advance(100);
    navigation->nextWord(true, true);
    EXPECT_EQ(state.currentIndex, 2);
    // The learner's own presses stay throttled among themselves.
    timers.advance(100);
    // Next and previous share one throttle, so this press, 100 ms after the accepted next, is
    // dropped and the word stays at 2.
    navigation->previousWord();
    EXPECT_EQ(state.currentIndex, 2);
}

// Each skip uses up one of the three attempts. The first two presses play the same word again,
// which gives two "play:0:0:-" entries, and the third moves on.
TEST_F(PracticeLoopTest, aSkippedWordComesBackUntilItHadItsAttempts) {
    state.practiceRepeatCount = 3;
    for (int press = 0; press < 3; ++press) {
        navigation->nextWord(true, true);
        timers.advance(250);
    }
    EXPECT_EQ(log.count(QStringLiteral("play:0:0:-")), 2);
    EXPECT_EQ(state.currentIndex, 1);
}

// There is nothing to step back to, so the word is played again, and no position is committed
// because none has changed.
TEST_F(PracticeLoopTest, previousOnTheFirstWordReplaysWithoutAPosition) {
    navigation->previousWord();
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(log.calls.last(), QStringLiteral("play:0:0:-"));
}

TEST_F(PracticeLoopTest, nextOnTheLastWordCompletesTheSection) {
    // GIVEN an answer typed on the last word WHEN the next button is pressed
    state.currentIndex = 2;
    // Only typed, never submitted: the next button has to record the pending answer itself before
    // it completes the section.
    type(QStringLiteral("plum"));
    navigation->nextWord(true, true);
    // THEN the answer is recorded, the position committed completed, and the dialog shown
    EXPECT_TRUE(stored(2).correct);
    ASSERT_FALSE(commits.empty());
    EXPECT_EQ(commits.back().originalIndex, 2);
    EXPECT_TRUE(commits.back().completed);
    EXPECT_EQ(dialogs(), QStringList{QStringLiteral("dialog:1/1/0")});
    // The flag is cleared again once the dialog is up, so the section can be completed a second
    // time, as happens below.
    EXPECT_FALSE(state.modeState->sectionCompleted);
    // In listen-only the listened word completes the section and, with no continuation set,
    // the dialog opens too.
    state.modeState->listenOnlyActive = true;
    timers.advance(300);
    navigation->nextWord(true, true);
    EXPECT_EQ(dialogs().size(), 2);
    // The newest entry comes first, so the listened entry stands ahead of the typed answer from
    // before.
    EXPECT_EQ(state.wordList()[2].inputHistory.first().mode, QStringLiteral("listen_only"));
}

TEST_F(PracticeLoopTest, inListModeNextSubmitsTheEditorUnlessForced) {
    state.modeState->activeMode = QStringLiteral("list");
    state.inputState->activeListIndex = 0;
    // The second argument decides: false hands the open editor to a list submit, while true
    // records the row as it stands and moves on.
    navigation->nextWord(true, false);
    EXPECT_EQ(log.calls.last(), QStringLiteral("listSubmit:0"));
    timers.advance(300);
    navigation->nextWord(true, true);
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_TRUE(log.calls.contains(QStringLiteral("listRecord:0")));
}

TEST_F(PracticeLoopTest, listRowsInsideTheWindowPlayWithoutAutoAdvance) {
    state.modeState->activeMode = QStringLiteral("list");
    state.modeState->listWindowStart = 0;
    // The window covers rows 0 and 1. Row 1 is already visible and plays alone, while row 2 lies
    // outside it and starts an auto-advancing play.
    state.modeState->listWindowCount = 2;
    // Jumps are silent until the audio preload has started, so tests that expect a play after a
    // jump have to set this first.
    state.sectionState.practiceAudioPreloadStarted = true;
    navigation->jumpToWord(1);
    EXPECT_EQ(log.calls.last(), QStringLiteral("play:0:0:-"));
    navigation->jumpToWord(2);
    EXPECT_EQ(log.calls.last(), QStringLiteral("play:1:0:-"));
}

// While a voice panel is open a new word plays once, without moving on, and a recording is
// scheduled a second after its audio on the panel's recorder, or on the popup's while it is open.
TEST_F(PracticeLoopTest, withAVoicePanelOpenAWordPlaysOnceAndRecordsASecondAfterItsAudio) {
    state.audioState->dockedRecorder = std::make_unique<QObject>();
    state.audioState->dockedRecorder->setObjectName(QStringLiteral("docked"));
    state.audioState->popupRecorder = std::make_unique<QObject>();
    state.audioState->popupRecorder->setObjectName(QStringLiteral("popup"));
    state.sectionState.practiceAudioPreloadStarted = true;
    state.audioState->voicePanelOpen = true;
    navigation->jumpToWord(1);
    // A recording still scheduled for the previous word has to be called off, or it would start in
    // the middle of the new word.
    EXPECT_TRUE(log.calls.contains(QStringLiteral("cancelRecord:docked")));
    EXPECT_EQ(log.calls.last(), QStringLiteral("play:0:0:-"));
    ASSERT_TRUE(playback.lastCompleted);
    // Ends the audio by hand; the recording is requested from this callback, with its delay of
    // 1000 ms, and not at the moment of the jump.
    playback.lastCompleted();
    EXPECT_EQ(log.calls.last(), QStringLiteral("record:docked:1000"));

    // Both panels are now open, and the popup's recorder wins over the docked one.
    state.audioState->voicePopupOpen = true;
    timers.advance(300);
    navigation->jumpToWord(2);
    playback.lastCompleted();
    EXPECT_EQ(log.calls.last(), QStringLiteral("record:popup:1000"));

    // Closed before the audio ended: nothing is recorded.
    timers.advance(300);
    navigation->jumpToWord(0);
    state.audioState->voicePanelOpen = false;
    state.audioState->voicePopupOpen = false;
    // Drops the recording calls from the earlier words, so the filter below sees only what this
    // completion does. The panels are looked at when the audio ends, not when it starts.
    log.calls.clear();
    playback.lastCompleted();
    EXPECT_TRUE(log.calls.filter(QStringLiteral("record:")).isEmpty());
    // Without a voice panel a word plays and moves on by itself, with no recording to follow.
    timers.advance(300);
    navigation->jumpToWord(1);
    EXPECT_EQ(log.calls.last(), QStringLiteral("play:1:0:-"));
    EXPECT_FALSE(playback.lastCompleted);
}

// The position still moves and is committed, so recitation can be resumed at the right word; only
// the sound is left out.
TEST_F(PracticeLoopTest, recitationMovesTheWordButPlaysNothing) {
    state.modeState->recitationModeEnabled = true;
    navigation->nextWord(false, true);
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(commits.back().originalIndex, 1);
    EXPECT_FALSE(log.calls.last().startsWith(QStringLiteral("play:")));
}

// With the preload not started, the jump moves the current word but has no audio to start.
TEST_F(PracticeLoopTest, aJumpBeforeTheAudioIsReadyPlaysNothing) {
    navigation->jumpToWord(2);
    EXPECT_EQ(state.currentIndex, 2);
    EXPECT_EQ(log.calls.filter(QStringLiteral("play:")).size(), 0);
}

// Index 0 is the current word, so the player seeks within it, and the position of -5 is raised to
// 0. Index 2 is another word, which becomes current and is played from 1500 ms.
TEST_F(PracticeLoopTest, aMediaSeekStaysInTheWordOrJumpsThere) {
    state.modeState->listenOnlyActive = true;
    state.sectionState.practiceAudioPreloadStarted = true;
    navigation->seekPortableListeningPosition(0, -5);
    EXPECT_EQ(log.calls.last(), QStringLiteral("seek:0"));
    navigation->seekPortableListeningPosition(2, 1500);
    EXPECT_EQ(state.currentIndex, 2);
    EXPECT_EQ(log.calls.last(), QStringLiteral("play:1:0:1500"));
}

TEST_F(PracticeLoopTest, listenOnlyAutoStepMovesOnAndEndsAtTheLastWord) {
    state.modeState->listenOnlyActive = true;
    // While the flow is paused, the end of the audio must not carry the learner to the next word.
    state.setIsPracticeFlowPaused(true);
    navigation->advanceAfterAudio(0);
    EXPECT_EQ(state.currentIndex, 0);
    state.setIsPracticeFlowPaused(false);
    // A next press, and the new word's audio ending 50 ms later: the audio's step is not
    // throttled.
    navigation->nextWord(true, true);
    timers.advance(50);
    navigation->advanceAfterAudio(0);  // not the current word
    EXPECT_EQ(state.currentIndex, 1);
    navigation->advanceAfterAudio(1);
    EXPECT_EQ(state.currentIndex, 2);
    // Moving on records the word that was just heard, exactly once, in spite of the stale end
    // signal before it.
    EXPECT_EQ(state.wordList()[1].inputHistory.size(), 1);
    navigation->advanceAfterAudio(2);
    EXPECT_EQ(dialogs().size(), 1);
}

// A timer can fire after its page has closed. The tick then stops its own timer and leaves the
// state alone, which is why reviewActive stays true and the word does not move.
TEST_F(PracticeLoopTest, aCountdownTickAfterThePageIsGoneCancelsItself) {
    submit(QStringLiteral("nope"));
    mounted = false;
    timers.advance(5000);
    EXPECT_TRUE(state.reviewState.reviewActive);
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_FALSE(state.reviewState.reviewTimer->isActive());
}

// --- Section completion ----------------------------------------------------------------------

TEST_F(PracticeLoopTest, theSummaryCountsTheLatestResultOfEachWord) {
    // GIVEN apple wrong then right, pear right, plum wrong
    state.practiceRepeatCount = 2;
    replayOff();
    for (const char* answer : {"nope", "apple"}) {
        submit(QString::fromLatin1(answer));
        timers.advance(300);
    }
    // Apple has now had both its attempts and the second word is current; from here one attempt
    // per word is enough to move on.
    state.practiceRepeatCount = 1;
    submit(QStringLiteral("pear"));
    timers.advance(300);
    submit(QStringLiteral("nope"));
    // Apple counts as right through its later answer, so the three words give 2 right and 1 wrong,
    // although four attempts were made.
    EXPECT_EQ(dialogs(), QStringList{QStringLiteral("dialog:3/2/1")});
    EXPECT_EQ(dialog.last.selection.testIndex, 1);
    EXPECT_EQ(dialog.last.selection.test.id, QStringLiteral("s1"));
}

// A completion whose save fails has to be undone in full: no dialog, the learner stays on the last
// word, and both the completed flag and the completion boundary are reset. If either stayed set,
// the repeated submit could not complete the section.
TEST_F(PracticeLoopTest, aFailedCompletionSaveWarnsAndTheLearnerCanCompleteAgain) {
    replayOff();
    saveFails = true;
    state.currentIndex = 2;
    submit(QStringLiteral("plum"));
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(warnings, QStringList{text("common.save.plan.orderFailed")});
    EXPECT_FALSE(state.modeState->sectionCompleted);
    EXPECT_EQ(state.currentIndex, 2);
    EXPECT_TRUE(log.calls.contains(QStringLiteral("forget")));
    // WHEN the save works again THEN a further submit completes the section
    saveFails = false;
    timers.advance(300);
    submit(QStringLiteral("plum"));
    EXPECT_EQ(dialogs().size(), 1);
}

// The same loop over the real persistence and stores, in a folder of its own, while the disk
// fails: the learner hears of it only when the completion save fails.
class PracticeLoopOnDiskTest : public PracticeLoopTest {
protected:
    // The real stores; the persistence's paint and overlay waits end at once.
    class ImmediateStores final : public DictationPersistenceStores {
    public:
        QCoro::Task<> wait(int) override { co_return; }
    };

    // The order matters: the folder override, the preference store and the account come first,
    // because the base SetUp builds the controllers and, through adjustLinks, the persistence on
    // top of them.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        installAppPreferenceStore(std::make_unique<JsonFilePreferenceStore>(
            m_root.filePath(QStringLiteral("preferences.json"))));
        installPracticeDataStoreWiring();
        PracticeDataStorage::bindAccount(QStringLiteral("disk-faults@example.com"));
        // Puts the draft store on the fake timers too, so its delayed work moves with
        // timers.advance.
        PracticeDataDraftStore::setTimerFactory(timers.factory());
        PracticeLoopTest::SetUp();
        state.corpusName = QStringLiteral("book");
        state.chapterIndex = 0;
        // The book has to exist on disk before any answer is saved into it. The chapter is the
        // array's first element, in line with chapterIndex 0.
        Json data = Json::object();
        data["book"] = Json::array({state.currentChapter->toJson()});
        ASSERT_TRUE(test::awaitOutcome(PracticeDataStorage().saveCorpusData(std::move(data)))
                        .value.value_or(false));
        replayOff();
    }
    // Takes things down in dependency order. Faults go first so that pending writes can finish,
    // the save controller goes before the persistence it is linked to, and the folder override is
    // lifted only when no write is under way, or a late one could land outside the temporary
    // folder.
    void TearDown() override {
        m_faults.clear();
        save.reset();
        m_persistence.reset();
        test::awaitOutcome(PracticeDataStorage::whenWritesIdle());
        PracticeDataDraftStore::setTimerFactory(nullptr);
        PracticeDataStorage::bindAccount(std::nullopt);
        PracticeDataStorage::clearMemoryCacheOnly();
        AppDirectories::setRootOverride(std::nullopt);
    }

    // Called from build before the controllers exist. Every build makes a fresh persistence, which
    // puts its own links in place of the recording ones.
    void adjustLinks(PracticeLinks& links) override {
        m_persistence = std::make_unique<DictationPracticePersistence>(
            m_duration, state, std::make_shared<ImmediateStores>());
        m_persistence->linkPractice(links);
    }

    // Submits the three words 300 ms apart, so none is lost to the throttle; the last one starts
    // the completion save.
    void answerAll() {
        for (const char* answer : {"apple", "pear", "plum"}) {
            submit(QString::fromLatin1(answer));
            timers.advance(300);
        }
    }
    // True as soon as the completion has ended either way, so waiting on it does not hide a wrong
    // outcome behind a timeout.
    bool completionSettled() const { return !warnings.isEmpty() || !dialogs().isEmpty(); }
    // The answers of the section as the book on disk holds them.
    QStringList storedAnswers() {
        // Without this the read could be answered from memory and would prove nothing about the
        // file.
        PracticeDataStorage::clearMemoryCacheOnly();
        const auto book = test::awaitOutcome(PracticeDataStorage::readCorpusField("book"));
        QStringList answers;
        // Two levels can be empty: the read itself may have failed, or the book may be absent.
        // Either way the list stays empty and the comparison in the test fails.
        if (book.value && *book.value) {
            // Chapter 0 and section 1 are where givenSection placed the words. A word without a
            // stored answer adds an empty string, so positions still match the words.
            for (const Json& word : (**book.value)[0]["chapter_data"][1]["words_data"]) {
                answers << QString::fromStdString(word.value("input_value", std::string()));
            }
        }
        return answers;
    }

    QTemporaryDir m_root;
    testing::FileFaultPlan m_faults;
    // Declared ahead of the persistence that is given it, and so destroyed after it.
    DictationPracticeDurationApi m_duration;
    std::unique_ptr<DictationPracticePersistence> m_persistence;
};

TEST_F(PracticeLoopOnDiskTest, journalWritesThatFailDuringPracticeStaySilent) {
    // GIVEN a disk that refuses the journal's file while the first two words are answered
    m_faults.add({testing::FileStep::Write, "preferences.json", ENOSPC, 11});
    submit(QStringLiteral("apple"));
    timers.advance(300);
    submit(QStringLiteral("pear"));
    // The flush has to finish without an error although its writes are refused: a failed journal
    // is no reason to disturb the learner.
    EXPECT_FALSE(test::awaitOutcome(m_persistence->flush(false)).error);
    // Proves that the fault was really hit; otherwise the test would pass just as well if no
    // journal write had been tried.
    EXPECT_GT(m_faults.faultsGiven(), 0);
    // WHEN the disk is well again and the last word completes the section
    m_faults.clear();
    timers.advance(300);
    submit(QStringLiteral("plum"));
    // The completion now goes through real file writes, which do not follow the fake timers, hence
    // the wait in real time.
    ASSERT_EVENTUALLY(!dialogs().isEmpty(), 10000);
    // THEN no message was shown, and the book holds every answer
    EXPECT_EQ(warnings, QStringList());
    // The first two answers were given while the journal could not be written, so they must have
    // been kept in memory until the completion save.
    EXPECT_EQ(storedAnswers(), (QStringList{"apple", "pear", "plum"}));
}

TEST_F(PracticeLoopOnDiskTest, aCompletionSaveThatCannotWriteTheBookWarnsAndCanBeRepeated) {
    // GIVEN a full disk under the practice data when the section completes
    m_faults.add({testing::FileStep::Write, "practice_storage", ENOSPC, 5});
    answerAll();
    ASSERT_EVENTUALLY(completionSettled(), 10000);
    // THEN the learner is told, stays on the last word, and no dialog opened
    EXPECT_EQ(warnings, QStringList{text("common.save.plan.orderFailed")});
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(state.currentIndex, 2);
    // WHEN the disk is well again and the learner submits the last word again
    m_faults.clear();
    // No advance is needed here, as answerAll ends with a 300 ms step that already opens the
    // throttle.
    submit(QStringLiteral("plum"));
    ASSERT_EVENTUALLY(!dialogs().isEmpty(), 10000);
    // THEN the section completes without a second message and every answer is stored
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(storedAnswers(), (QStringList{"apple", "pear", "plum"}));
}

TEST_F(PracticeLoopTest, practiseAgainRestartsAtTheFirstWordAndPlays) {
    replayOff();
    state.currentIndex = 2;
    submit(QStringLiteral("plum"));
    // Calling an empty std::function throws, so its presence is checked first.
    ASSERT_TRUE(dialog.last.onPracticeAgain);
    dialog.last.onPracticeAgain();
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_EQ(state.wordList().size(), 3);
    // The list answers are reset to one empty text per word, not to an empty list, so rows can be
    // indexed straight away.
    EXPECT_EQ(state.inputState->listAnswers, QStringList(3, QString()));
    // The restart commits the first word as a plain position, which replaces the completed one
    // from before.
    EXPECT_EQ(commits.back().originalIndex, 0);
    EXPECT_FALSE(commits.back().completed);
    EXPECT_EQ(log.calls.last(), QStringLiteral("resume"));
}

TEST_F(PracticeLoopTest, nextSectionAtTheEndOfTheBookWarns) {
    replayOff();
    state.currentIndex = 2;
    submit(QStringLiteral("plum"));
    // No next section is prepared yet, so the result is empty and the learner gets the closing
    // message instead of a new section.
    dialog.last.onNextSection();
    EXPECT_TRUE(log.calls.contains(QStringLiteral("loadNext:0:1")));
    EXPECT_EQ(warnings, QStringList{text("word.complete")});
    // With a next section it is opened and asks for the mode settings.
    sections.next = DictationSelection{};
    sections.next->testIndex = 2;
    // The same callback serves again after the first try found nothing, as the search runs anew at
    // each press.
    dialog.last.onNextSection();
    EXPECT_EQ(log.calls.last(), QStringLiteral("apply:2:1:1"));
}

TEST_F(PracticeLoopTest, aWrongWordRestartWithNoWrongWordLeftSaysSo) {
    state.modeState->wrongWordMode = true;
    // The state's flag selects the mode and the fake's flag does the filtering, so both are needed
    // to end up with an empty practice list.
    sections.wrongWordMode = true;
    TestData test = *state.currentTest;
    for (WordData& word : test.wordsData) {
        word.correct = true;
    }
    state.setCurrentTest(test);
    // A QCoro task starts at the call, and none of the fakes suspends on this path, so the result
    // can be checked at once without running an event loop.
    QCoro::Task<> restart = save->restartCurrentSectionForPracticeOrder(false);
    Q_UNUSED(restart);
    EXPECT_TRUE(state.wordList().isEmpty());
    EXPECT_EQ(infos, QStringList{text("select.other.data.disableWrongOnly")});
}

// The section starts over at its first word and resumes playing, and the completed flag must be
// off again or the next end of the section would be ignored.
TEST_F(PracticeLoopTest, listenOnlyWithTheSectionLoopPlaysOnWithoutADialog) {
    state.modeState->listenOnlyActive = true;
    state.modeState->listenOnlySectionLoopEnabled = true;
    state.currentIndex = 2;
    // advanceAfterAudio does nothing while the flow is paused, so the pause is lifted explicitly.
    state.setIsPracticeFlowPaused(false);
    navigation->advanceAfterAudio(2);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_FALSE(state.modeState->sectionCompleted);
    EXPECT_EQ(log.calls.last(), QStringLiteral("resume"));
}

TEST_F(PracticeLoopTest, aSecondListenOnlyEndWhileTheFirstRunsIsIgnored) {
    // GIVEN listen-only with auto-advance and the first end waiting for its commit
    state.modeState->listenOnlyActive = true;
    state.modeState->listenOnlyAutoAdvanceEnabled = true;
    DictationSelection next;
    next.chapterIndex = state.chapterIndex;
    next.testIndex = 0;
    sections.next = next;
    state.currentIndex = 2;
    // The first call stops inside its position commit and stays there, which keeps the completion
    // under way when the second call arrives.
    holdCommits = true;
    save->completeListenOnlySectionAndContinue();
    // WHEN the end signal comes again before the first has finished
    save->completeListenOnlySectionAndContinue();
    commitGate.release();
    // THEN the section is recorded, committed and advanced once
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.calls.filter(QStringLiteral("apply:")).isEmpty(); },
                                5000));
    // Gives a wrongly accepted second run the chance to show up before the counts are checked.
    QCoreApplication::processEvents();
    // A commit is noted before it waits, so a second run would already have been counted here.
    EXPECT_EQ(commits.size(), 1u);
    EXPECT_EQ(state.wordList()[2].inputHistory.size(), 1);
    EXPECT_EQ(log.count(QStringLiteral("loadNext:0:1")), 1);
    EXPECT_EQ(log.calls.filter(QStringLiteral("apply:")).size(), 1);
}

// With no next section the search falls back to the first one of the book, which is opened without
// a message and without asking for the mode settings, as nobody may be at the screen to answer.
TEST_F(PracticeLoopTest, listenOnlyAutoAdvanceWrapsRoundToTheFirstSection) {
    state.modeState->listenOnlyActive = true;
    state.modeState->listenOnlyAutoAdvanceEnabled = true;
    sections.first = DictationSelection{};
    sections.first->testIndex = 0;
    state.currentIndex = 2;
    save->completeListenOnlySectionAndContinue();
    EXPECT_TRUE(log.calls.contains(QStringLiteral("loadNext:0:1")));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("loadFirst")));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("apply:0:0:0")));
    // The stand-in section controller loads nothing, so the flow stays stopped and paused.
    EXPECT_TRUE(state.modeState->sectionCompleted);
    EXPECT_TRUE(state.isPracticeFlowPaused());
}

// --- List mode -------------------------------------------------------------------------------

class ListModeTest : public PracticeLoopTest {
protected:
    // Replaces the base setup and its three words with five. The word list has to be in place
    // before resetWindow, which would otherwise leave an empty window.
    void SetUp() override {
        givenSection({"apple", "pear", "plum", "fig", "kiwi"});
        replayOff();
        realListMode = true;
        state.modeState->activeMode = QStringLiteral("list");
        list.resetWindow(0);
    }
    // The audio has moved on to `row` with every row up to it revealed.
    void givenAudioAt(int row) {
        state.currentIndex = row;
        // Revealing leaves the active row alone, so the row is set separately below; a test can
        // then point the editor at another row than the audio.
        list.revealIndex(row);
        state.inputState->activeListIndex = row;
    }
    // In list mode the answer comes from the row's editor and not from the shared input text. The
    // row has to be the active one, or the submit is treated as stale.
    void submitRow(int row, const QString& text) {
        list.editorText = text;
        listModeController->submitListModeEditor(row);
    }
    QStringList plays() const { return log.calls.filter(QStringLiteral("play:")); }
    // Takes a position in the practice list, which equals the original index here because this
    // fixture does not shuffle.
    qsizetype recordsOf(int row) const { return state.wordList()[row].inputHistory.size(); }
};

TEST_F(ListModeTest, submittingTheCurrentRowMovesBothOnAndPlaysTheNextWord) {
    submitRow(0, QStringLiteral("apple"));
    EXPECT_EQ(recordsOf(0), 1);
    EXPECT_EQ(state.inputState->listAnswers[0], QStringLiteral("apple"));
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(state.inputState->activeListIndex, 1);
    // The next row is revealed as part of moving on, so the window grows from one row to two.
    EXPECT_EQ(list.windowCount, 2);
    EXPECT_TRUE(list.editorText.isEmpty());
    EXPECT_EQ(plays(), QStringList{QStringLiteral("play:1:0:-")});
    ASSERT_FALSE(commits.empty());
    EXPECT_EQ(commits.back().originalIndex, 1);
    EXPECT_FALSE(commits.back().completed);
}

// The replay carries no auto-advance, so the row cannot run away from the learner before the
// second attempt is made.
TEST_F(ListModeTest, aRepeatKeepsTheRowActiveAndEmptyAndReplaysWithoutAutoAdvance) {
    state.practiceRepeatCount = 2;
    submitRow(0, QStringLiteral("apple"));
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_EQ(state.inputState->activeListIndex, 0);
    EXPECT_TRUE(list.editorText.isEmpty());
    EXPECT_EQ(plays(), QStringList{QStringLiteral("play:0:0:-")});
    timers.advance(300);
    submitRow(0, QStringLiteral("apple"));
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(recordsOf(0), 2);
}

TEST_F(ListModeTest, aBackEditMovesOnlyTheEditorAndLeavesTheNextRowEmpty) {
    // GIVEN the audio at row 4 and an answer stored for row 2
    givenAudioAt(4);
    state.inputState->listAnswers = {"apple", "per", "plum", "", ""};
    // givenAudioAt made row 4 active; the editor now goes back to row 1 while the audio stays
    // where it is.
    state.inputState->activeListIndex = 1;
    // WHEN the learner corrects row 1 and submits it
    submitRow(1, QStringLiteral("pear"));
    // THEN row 1 is recorded, row 2 becomes active with an empty editor, the audio stays
    EXPECT_EQ(recordsOf(1), 1);
    EXPECT_TRUE(state.wordList()[1].inputHistory[0].result);
    EXPECT_EQ(state.inputState->activeListIndex, 2);
    EXPECT_TRUE(list.editorText.isEmpty());
    // Moving on from an edited row clears the answer stored for the following row as well, "plum"
    // here, so the learner types it afresh.
    EXPECT_TRUE(state.inputState->listAnswers[2].isEmpty());
    EXPECT_EQ(state.currentIndex, 4);
    EXPECT_TRUE(plays().isEmpty());
    // Correcting an earlier row must not interrupt the word that is being played.
    EXPECT_EQ(log.count(QStringLiteral("cancelPlayback")), 0);
}

// Row 3 is refused because row 0 is the active one, and row 0 is refused because the section is
// already complete. Neither leaves an attempt or a position behind.
TEST_F(ListModeTest, aStaleOrCompletedSubmitDoesNothing) {
    submitRow(3, QStringLiteral("fig"));
    state.modeState->sectionCompleted = true;
    submitRow(0, QStringLiteral("apple"));
    EXPECT_EQ(recordsOf(0) + recordsOf(3), 0);
    EXPECT_TRUE(commits.empty());
}

TEST_F(ListModeTest, submittingTheLastRowCommitsTheSectionAsCompleted) {
    givenAudioAt(4);
    submitRow(4, QStringLiteral("kiwi"));
    EXPECT_EQ(recordsOf(4), 1);
    ASSERT_FALSE(commits.empty());
    EXPECT_EQ(commits.back().originalIndex, 4);
    EXPECT_TRUE(commits.back().completed);
    // There is no row 5 to go to, so the active row stays on the last one and nothing new is
    // played.
    EXPECT_EQ(state.inputState->activeListIndex, 4);
    EXPECT_TRUE(plays().isEmpty());
}

TEST_F(ListModeTest, theAudioEndingWhileTypingInAnEarlierRowRecordsTheCurrentRowAndKeepsTheEditor) {
    // GIVEN the audio at row 2 while the learner types in row 0 with the answer field focused
    givenAudioAt(2);
    state.inputState->listAnswers = {"", "", "pl", "", ""};
    state.inputState->activeListIndex = 0;
    // Focus is what tells the two cases apart: with the field focused the editor stays on its row,
    // and without focus the active row follows the audio.
    DictationFocusNode focus;
    state.inputState->answerFocusNode = &focus;
    focus.requestFocus();
    list.editorText = QStringLiteral("app");
    // WHEN row 2's audio ends
    listModeController->advanceListModeAfterAudio(2);
    // THEN row 2 is recorded with what it held, the audio moves on, row 0 stays active
    EXPECT_EQ(recordsOf(2), 1);
    // The value comes from the answer stored for row 2, not from the editor, whose "app" belongs
    // to row 0.
    EXPECT_EQ(state.wordList()[2].inputHistory[0].value, QStringLiteral("pl"));
    EXPECT_EQ(state.currentIndex, 3);
    EXPECT_EQ(state.inputState->activeListIndex, 0);
    EXPECT_EQ(list.editorText, QStringLiteral("app"));
    EXPECT_EQ(list.windowCount, 4);
    EXPECT_EQ(plays(), QStringList{QStringLiteral("play:1:0:-")});
    focus.unfocus();
    // The node is a local of this test, so the state must let go of its address before the test
    // ends.
    state.inputState->answerFocusNode = nullptr;
}

TEST_F(ListModeTest, theStatusCellPlaysItsRowOnceAndASecondTapStopsIt) {
    // WHEN row 2's status cell is tapped
    auto first = listModeController->playListModeStatusAudio(2);
    EXPECT_EQ(state.modeState->listPreviewIndex, 2);
    EXPECT_EQ(log.count(QStringLiteral("tempPlay:plum")), 1);
    // THEN the end of that play clears the mark
    playback.temporaryPlays.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.modeState->listPreviewIndex; }, 2000));
    // WHEN it is tapped again while playing, the second tap stops it
    auto second = listModeController->playListModeStatusAudio(2);
    auto stop = listModeController->playListModeStatusAudio(2);
    // The mark goes at the second tap itself, without waiting for the play to end.
    EXPECT_FALSE(state.modeState->listPreviewIndex);
    EXPECT_EQ(log.count(QStringLiteral("stopTransient")), 1);
    // Lets the suspended plays run to their end before the fixture is destroyed.
    playback.temporaryPlays.release();
}

TEST_F(ListModeTest, aTapOnAnotherRowTakesOverTheMark) {
    auto first = listModeController->playListModeStatusAudio(1);
    // Tapping another row moves the mark straight over and starts the new play; the transient
    // player is not stopped in between.
    auto second = listModeController->playListModeStatusAudio(3);
    EXPECT_EQ(state.modeState->listPreviewIndex, 3);
    EXPECT_EQ(log.calls.filter(QStringLiteral("tempPlay:")),
              (QStringList{"tempPlay:pear", "tempPlay:fig"}));
    EXPECT_EQ(log.count(QStringLiteral("stopTransient")), 0);
    playback.temporaryPlays.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.modeState->listPreviewIndex; }, 2000));
}

TEST_F(ListModeTest, theStatusCellPlaysOnlyInListModeForARowOfTheList) {
    // Rows run from 0 to 4, so 5 is the first index past the end.
    auto outside = listModeController->playListModeStatusAudio(5);
    state.modeState->activeMode = QStringLiteral("focus");
    auto focus = listModeController->playListModeStatusAudio(1);
    EXPECT_FALSE(state.modeState->listPreviewIndex);
    EXPECT_TRUE(log.calls.filter(QStringLiteral("tempPlay:")).isEmpty());
}

// The transient player can be in use for something else, so it is stopped only when a marked row
// shows that the preview owns it.
TEST_F(ListModeTest, stoppingThePreviewStopsTheTransientPlayerOnlyWhileARowIsMarked) {
    listModeController->stopListModePreview();
    EXPECT_EQ(log.count(QStringLiteral("stopTransient")), 0);
    auto playing = listModeController->playListModeStatusAudio(0);
    listModeController->stopListModePreview();
    EXPECT_FALSE(state.modeState->listPreviewIndex);
    EXPECT_EQ(log.count(QStringLiteral("stopTransient")), 1);
    playback.temporaryPlays.release();
}

TEST_F(ListModeTest, playingFromTheButtonFocusesTheLastVisibleRow) {
    list.revealIndex(3);
    list.lastVisible = 3;
    // Moves the active row and the keyboard focus together, so the learner can type right after
    // pressing play.
    listModeController->focusLastVisibleListModeInputForPlayback();
    EXPECT_EQ(state.inputState->activeListIndex, 3);
    EXPECT_TRUE(state.inputState->answerFocusNode->hasFocus());
    // Listen-only list mode is not editable: nothing moves.
    state.modeState->listenOnlyActive = true;
    list.lastVisible = 1;
    listModeController->focusLastVisibleListModeInputForPlayback();
    EXPECT_EQ(state.inputState->activeListIndex, 3);
    state.inputState->answerFocusNode->unfocus();
}

TEST_F(ListModeTest, theAudioEndingWithoutFocusMovesTheActiveRowAlong) {
    listModeController->advanceListModeAfterAudio(0);
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(state.inputState->activeListIndex, 1);
    // A stale end (not the current word) does nothing.
    listModeController->advanceListModeAfterAudio(0);
    // The second signal names row 0, which is no longer current. Acting on it would record the row
    // twice and skip row 1.
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(recordsOf(0), 1);
}

// At the end of the last row, the playing flag and the pending playback request both have to be
// cleared, as no further word will replace them.
TEST_F(ListModeTest, theLastRowsAudioEndingCompletesTheSectionAndStopsPlaying) {
    givenAudioAt(4);
    state.setIsPlaying(true);
    state.modeState->playbackRequestActive = true;
    listModeController->advanceListModeAfterAudio(4);
    EXPECT_EQ(recordsOf(4), 1);
    EXPECT_EQ(state.currentIndex, 4);
    EXPECT_FALSE(state.isPlaying());
    EXPECT_FALSE(state.modeState->playbackRequestActive);
    ASSERT_FALSE(commits.empty());
    EXPECT_TRUE(commits.back().completed);
    EXPECT_TRUE(plays().isEmpty());
}

TEST_F(ListModeTest, arrowKeysMoveBetweenRowsWithinTheList) {
    state.inputState->listAnswers = {"apple", "pear", "", "", ""};
    list.editorText = QStringLiteral("apple");
    // At the first row there is nothing above, so the active row stays at 0 and does not wrap
    // round to the last.
    listModeController->previousListModeEditorFromKeyboard();
    EXPECT_EQ(state.inputState->activeListIndex, 0);
    listModeController->nextListModeEditorFromKeyboard();
    EXPECT_EQ(state.inputState->activeListIndex, 1);
    // Moving with the arrow keys loads the answer stored for the new row, unlike a submit, which
    // leaves the next editor empty.
    EXPECT_EQ(list.editorText, QStringLiteral("pear"));
    givenAudioAt(4);
    listModeController->nextListModeEditorFromKeyboard();
    EXPECT_EQ(state.inputState->activeListIndex, 4);
    // Selecting a hidden row reveals it.
    list.resetWindow(4);
    listModeController->selectVisibleListModeInput(1);
    // Row 1 lies before the window that begins at 4, so the window starts afresh at that row with
    // a single entry.
    EXPECT_EQ(list.windowStart, 1);
    EXPECT_EQ(list.windowCount, 1);
    EXPECT_EQ(recordsOf(0) + recordsOf(1), 0);
}

// Outside list mode the same keys act on the whole word: down submits the typed answer and moves
// on, up goes back to the previous word.
TEST_F(ListModeTest, inFocusModeTheArrowKeysSubmitAndGoBack) {
    state.modeState->activeMode = QStringLiteral("focus");
    type(QStringLiteral("apple"));
    listModeController->nextListModeEditorFromKeyboard();
    EXPECT_EQ(state.currentIndex, 1);
    timers.advance(300);
    listModeController->previousListModeEditorFromKeyboard();
    EXPECT_EQ(state.currentIndex, 0);
}

// --- Mode switching --------------------------------------------------------------------------

TEST_F(PracticeLoopTest, switchingToListKeepsTheWordAndClearsTheAnswers) {
    // GIVEN the second word with a countdown running and the voice panel open
    state.currentIndex = 1;
    // Leaves a countdown running on the second word, which the switch has to stop; otherwise it
    // would later move the word on in the new mode.
    submit(QStringLiteral("nope"));
    state.audioState->voicePanelOpen = true;
    log.calls.clear();
    mode->setDictationMode(QStringLiteral("list"));
    EXPECT_EQ(state.currentIndex, 1);
    EXPECT_EQ(state.modeState->modeStr, QStringLiteral("list"));
    EXPECT_EQ(state.inputState->listAnswers, QStringList(3, QString()));
    EXPECT_FALSE(state.audioState->voicePanelOpen);
    EXPECT_FALSE(state.reviewState.reviewActive);
    // Switching does not start any audio by itself.
    EXPECT_EQ(log.calls.filter(QStringLiteral("play:")).size(), 0);
    EXPECT_EQ(log.count(QStringLiteral("save")), 1);
    // Switching to the mode already set does nothing.
    log.calls.clear();
    mode->setDictationMode(QStringLiteral("list"));
    EXPECT_TRUE(log.calls.isEmpty());
}

// Both changes are made while the frame is held, so the restart has to wait for the end of the
// frame and then use the value that is set at that time, here off. Restarting for each toggle
// would throw the learner's position away twice.
TEST_F(PracticeLoopTest, shuffleToggledTwiceInAFrameRestartsOnceForTheFinalValue) {
    state.currentIndex = 2;
    QCoro::Task<> on = mode->setShufflePlaybackEnabled(true);
    QCoro::Task<> off = mode->setShufflePlaybackEnabled(false);
    frame.release();
    ASSERT_EVENTUALLY_EQ(log.count(QStringLiteral("forget")), 1, 1000);
    // Runs any events still pending, so a second restart that came late would be caught by the
    // repeated count.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("forget")), 1);
    EXPECT_FALSE(state.modeState->shufflePlaybackEnabled);
    EXPECT_EQ(state.currentIndex, 0);
    EXPECT_EQ(state.wordList()[0].word, QStringLiteral("apple"));
}

// Section loop and auto-advance answer the same question in different ways, so turning one on
// turns the other off. Clearing sectionCompleted lets a section that had already ended carry on
// under the new setting.
TEST_F(PracticeLoopTest, aContinuationTurnsTheOtherOffAndLetsAStoppedSectionGoOn) {
    state.modeState->setListenOnlyAutoAdvanceEnabled(true);
    state.modeState->sectionCompleted = true;
    mode->setListenOnlySectionLoopEnabled(true);
    EXPECT_TRUE(state.modeState->listenOnlySectionLoopEnabled);
    EXPECT_FALSE(state.modeState->listenOnlyAutoAdvanceEnabled);
    EXPECT_FALSE(state.modeState->sectionCompleted);
    EXPECT_EQ(log.count(QStringLiteral("save")), 1);
}

// --- Article wrong-word summary ----------------------------------------------------------------

TEST(ArticleWrongWordSummary, listsEachTokenOnceMarkedWrongFromItsFirstWrongOccurrence) {
    WordData sentence;
    sentence.setShowWords({
        Json{{"letter", "The"}, {"correct", true}, {"input_letter", "The"}},
        Json{{"letter", "the"}, {"correct", "false"}, {"input_letter", "teh"}},
        Json{{"letter", "THE"}, {"correct", 1}},
        Json{{"letter", ","}, {"class", "punctuation"}, {"correct", false}},
        Json{{"letter", "  "}, {"correct", false}},
        Json{{"letter", "cat"}, {"correct", "TRUE"}},
    });
    // The three spellings of "the" fold into one entry. Its first occurrence is right, the second
    // is wrong and supplies the input "teh", and the later right one does not take that back. The
    // comma and the blank token are left out. `correct` may come as a bool, a number or a text in
    // any case, so "false" is wrong and "TRUE" is right.
    const QList<WordData> summary = buildArticleWrongWordSummary({sentence});
    ASSERT_EQ(summary.size(), 2);
    EXPECT_EQ(summary[0].word, QStringLiteral("the"));
    EXPECT_EQ(summary[0].inputValue, QStringLiteral("teh"));
    EXPECT_EQ(summary[0].originalIndex, 0);
    EXPECT_EQ(summary[0].id, QStringLiteral("article-wrong:the"));
    EXPECT_FALSE(summary[0].correct);
    EXPECT_TRUE(summary[1].correct);
    // Indexes number the entries of the summary, not the tokens of the sentence: "cat" is the
    // sixth token but gets index 1.
    EXPECT_EQ(summary[1].originalIndex, 1);
}

}  // namespace
}  // namespace corvanta
