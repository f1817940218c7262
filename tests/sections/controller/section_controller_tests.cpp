/*
 * Drives a section controller through installing, importing, exporting, clearing and editing
 * sections, and checks two free functions against tables of cases. A test sets fixture fields to
 * choose what the fakes answer, awaits a controller task, then compares the real state object with
 * the recorded calls and messages. Two gates can park a hydration or a write halfway, so that a
 * second pick or the destruction of the controller falls inside it. The fakes capture the fixture
 * and not the controller, so they can still run after a test has reset the controller.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "coroutine_gate.h"
#include "eventually.h"
#include "fake_timers.h"
#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "services/utils/app_exception.h"
#include "pages/dictation/section_controller/dictation_section_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing::CoroutineGate;
using testing::FakeTimers;

// The texts derive from the id alone, so word(7, "x") and word(0, "x") differ only in
// originalIndex, while word(1, "other") differs from word(1, "y") in id and texts. The write-back
// tests rely on this to vary one key at a time.
WordData word(qint64 index, const QString& id, bool correct = false, bool pass = false) {
    WordData w;
    w.originalIndex = index;
    w.id = id;
    w.word = QStringLiteral("word-%1").arg(id);
    w.transStr = QStringLiteral("t-%1").arg(id);
    w.correct = correct;
    w.pass = pass;
    return w;
}

TestData section(const QString& id, QList<WordData> words) {
    TestData t;
    t.id = id;
    t.name = QStringLiteral("section ") + id;
    t.wordsData = std::move(words);
    // Counted from the member, because the parameter has already been moved from.
    t.wordsNumber = t.wordsData.size();
    return t;
}

DictationSelection selectionOf(const QString& corpus, int chapterIndex, int testIndex,
                               QList<TestData> sections) {
    DictationSelection s;
    s.corpusName = corpus;
    s.corpusLabel = corpus;
    s.chapterIndex = chapterIndex;
    s.testIndex = testIndex;
    s.chapter.chapterName = QStringLiteral("chapter");
    s.chapter.chapterData = std::move(sections);
    // QList::value gives a default TestData when testIndex is out of range, where operator[] would
    // not allow it. The result is a copy, so s.test and the entry in the chapter are two objects
    // that the controller has to keep in step.
    s.test = s.chapter.chapterData.value(testIndex);
    return s;
}

// Reduces a list to its original indexes, so one comparison checks both which words were kept and
// in what order, as in {2, 0} after a reversal that lost word 1.
QList<qint64> indexesOf(const QList<WordData>& words) {
    QList<qint64> result;
    for (const WordData& w : words) {
        result << w.originalIndex;
    }
    return result;
}

struct Message {
    QString text;
    bool error = false;
};

// A controller over fakes of the loader, the data service and the persistence; each fake
// records its calls and answers what the test put in.
class SectionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The locale must be loaded first, since lastMessageIs compares messages with translated
        // texts. A fatal failure in SetUp also keeps GoogleTest from running the test body.
        ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}}))
                         .error);
        state = std::make_unique<DictationState>();
        DictationSectionController::Inputs in;
        in.state = state.get();
        // Reads the flag at each call, so a test can unmount the page after the controller has
        // been built.
        in.mounted = [this] { return isMounted; };
        // The return type has to be spelled out: a plain lambda would return a copy, and the
        // reference handed on would not be to the fixture's object. Through the reference, a later
        // change to configuration is seen by the next load.
        in.configuration = [this]() -> const DictationPageConfiguration& { return configuration; };
        in.timers = timers.timers();
        in.loader.loadSelectionForInitialEntry = [this](QString, int chapter,
                                                        int test) -> QCoro::Task<std::optional<DictationSelection>> {
            // Counted before the checks, so a load that finds nothing counts as well; the retry
            // test expects 2 for one miss and one hit.
            ++initialLoads;
            if (!stored) {
                co_return std::nullopt;
            }
            // A section outside the stored chapter is reported as absent, not as an error: index 3
            // against a chapter of one section gives nullopt.
            if (test < 0 || test >= stored->chapter.chapterData.size()) {
                co_return std::nullopt;
            }
            DictationSelection s = *stored;
            s.chapterIndex = chapter;
            s.testIndex = test;
            s.test = s.chapter.chapterData[test];
            co_return s;
        };
        in.loader.hydrateSelection = [this](DictationSelection s) -> QCoro::Task<DictationSelection> {
            if (gateHydration) {
                // Cleared before the wait, so only one hydration parks. A second pick made in the
                // meantime goes straight through and can overtake the first.
                gateHydration = false;
                auto wait = hydrationGate.wait();
                co_await wait;
            }
            co_return s;
        };
        in.loader.loadNextSelection = [this](QString, int, int) -> QCoro::Task<std::optional<DictationSelection>> {
            if (nextFails) {
                // Thrown inside a coroutine, so the exception is kept in the task and comes out
                // where the task is awaited.
                throw std::runtime_error("offline");
            }
            co_return std::optional<DictationSelection>(next);
        };
        in.loader.loadFirstSelection = [](QString) -> QCoro::Task<std::optional<DictationSelection>> {
            co_return std::nullopt;
        };
        in.loader.clearCache = [this] { ++cacheClears; };
        in.data.importSection = [this](DictationSelection) -> QCoro::Task<std::optional<TestData>> {
            // While a test leaves imported unset this answers nullopt, which plays the part of a
            // cancelled import.
            co_return std::optional<TestData>(imported);
        };
        in.data.exportSection = [this](DictationSelection) -> QCoro::Task<QString> {
            co_return QString(exportedPath);
        };
        in.data.replaceSection = [this](DictationSelection, TestData t) -> QCoro::Task<> {
            // The wait comes first, then the failure, and the record last, so written holds only
            // writes that ran to their end. A test that finds a section there knows the write was
            // neither parked nor refused.
            if (holdReplace) {
                auto wait = replaceGate.wait();
                co_await wait;
            }
            if (replaceFails) {
                throw AppException(QStringLiteral("disk full"));
            }
            written.append(t);
            co_return;
        };
        in.images.attachToWords = [](const QList<WordData>& w) { return w; };
        in.images.attachFromCache = [](QList<WordData> w, QString) -> QCoro::Task<QList<WordData>> {
            co_return w;
        };
        in.images.prepareForDictation = [](QString) -> QCoro::Task<> { co_return; };
        in.persistence.flush = [this]() -> QCoro::Task<> {
            ++flushes;
            co_return;
        };
        in.persistence.commitPositionSnapshot = [this](Json, int, QString, QString testId, int,
                                                       qint64 wordIndex) -> QCoro::Task<> {
            // Keeps just the section id and the word index, joined as in "b@1", so a whole
            // sequence of commits can be compared as one string list.
            positions << QStringLiteral("%1@%2").arg(testId).arg(wordIndex);
            co_return;
        };
        // A reversal stands in for the random order: {0, 1, 2} becomes {2, 1, 0}, which is
        // predictable and still differs from the stored order.
        in.shuffle = [](QList<WordData>& words) { std::reverse(words.begin(), words.end()); };
        in.message = [this](const QString& text, bool error, bool) {
            messages.append({text, error});
        };
        in.confirm = [this](QString, QString, QString) -> QCoro::Task<bool> {
            // Counted even when the answer is no, so a test can tell a refusal made before the
            // dialog from a dialog that was declined.
            ++confirmations;
            co_return confirmAnswer;
        };
        in.editor.cancelCurrentPlayback = [this] { ++playbackCancels; };
        in.editor.account = [] { return std::optional<LoginUser>(); };
        in.editor.open = [this](SectionEditRequest request) -> QCoro::Task<> {
            editorRequests.append(request);
            co_return;
        };
        // Built last, since the inputs are moved into it. From here on a test steers the fakes
        // only through the fixture members they captured.
        controller = std::make_unique<DictationSectionController>(std::move(in));
    }

    // The assertion is fatal only to this helper: it returns from apply and the calling test goes
    // on, so tests check the state themselves afterwards.
    void apply(const DictationSelection& s, DictationSectionController::ApplyOptions options = {}) {
        ASSERT_TRUE(test::awaitOutcome(controller->applySelectionWith(s, options)).value);
    }
    // Compares only the part of the translated text before its first placeholder, because the
    // message has the values already filled in. A template such as "Saved {x}" would be matched by
    // any message starting with "Saved ". The empty check must stay in front, as last() needs an
    // element.
    bool lastMessageIs(const char* key) const {
        return !messages.isEmpty() &&
               messages.last().text.startsWith(UiI18n::tr(QString::fromLatin1(key)).section('{', 0, 0));
    }

    // Declared ahead of controller because members are destroyed in reverse order: the controller
    // holds a raw pointer to this state, which therefore outlives it.
    std::unique_ptr<DictationState> state;
    std::unique_ptr<DictationSectionController> controller;
    DictationPageConfiguration configuration;
    FakeTimers timers;
    CoroutineGate hydrationGate;
    bool gateHydration = false;
    CoroutineGate replaceGate;
    bool holdReplace = false;
    bool isMounted = true;
    std::optional<DictationSelection> stored;
    std::optional<DictationSelection> next;
    bool nextFails = false;
    std::optional<TestData> imported;
    QString exportedPath;
    bool replaceFails = false;
    bool confirmAnswer = true;
    QList<TestData> written;
    QStringList positions;
    QList<Message> messages;
    int initialLoads = 0;
    int cacheClears = 0;
    int flushes = 0;
    int confirmations = 0;
    int playbackCancels = 0;
    QList<SectionEditRequest> editorRequests;
};

// The selection is chapter 2 of "book", and live answers may replace stored ones only when both
// book and chapter agree. On a match the record time, the practice flag and the practised index (1
// to 5) come from the live side; otherwise all three stay as stored.
TEST(SectionMergeLiveState, LiveAnswersWinOnlyForTheSameBookAndChapter) {
    TestData storedSection = section(QStringLiteral("a"), {word(0, QStringLiteral("w0"))});
    storedSection.recordTime = QStringLiteral("old");
    storedSection.correctRate = 40;
    storedSection.practicedIndex = 1;
    const DictationSelection selection = selectionOf(QStringLiteral("book"), 2, 0, {storedSection});

    TestData liveSection = storedSection;
    liveSection.recordTime = QStringLiteral("new");
    liveSection.practice = true;
    liveSection.correctRate = nullptr;  // absent: the stored rate stays
    liveSection.practicedIndex = 5;
    liveSection.wordsData.clear();  // words always come from the stored side
    ChapterData live;
    live.chapterData = {liveSection};

    struct Case {
        const char* name;
        std::optional<ChapterData> live;
        int chapterIndex;
        QString corpus;
        bool merged;
    } cases[] = {
        {"no live chapter", std::nullopt, 2, QStringLiteral("book"), false},
        {"other book", live, 2, QStringLiteral("other"), false},
        {"other chapter", live, 3, QStringLiteral("book"), false},
        {"same book, padded name", live, 2, QStringLiteral(" book "), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DictationSelection result =
            mergeLivePracticeStateIntoSelection(selection, c.live, c.chapterIndex, c.corpus);
        const TestData& t = result.chapter.chapterData[0];
        EXPECT_EQ(t.recordTime, c.merged ? QStringLiteral("new") : QStringLiteral("old"));
        EXPECT_EQ(t.practice, c.merged);
        EXPECT_EQ(t.practicedIndex, c.merged ? 5 : 1);
        // Expected to be 40 in merged and unmerged cases alike: the live rate is null, and a null
        // must not wipe out the stored value.
        EXPECT_EQ(t.correctRate, Json(40));
        EXPECT_EQ(t.wordsData.size(), 1);
        // The selection holds the section twice, in the chapter and as test. A merge that updated
        // only the chapter's copy would fail here.
        EXPECT_EQ(result.test.recordTime, t.recordTime);
    }
}

// A resume value is first looked up as an original index: 7 belongs to the second word, hence
// position 1. The value 2 belongs to no word, so it counts as a position and, being within 0 to 2,
// stays 2. The value -3 is clamped to 0, and an empty list or no value also gives 0.
TEST(SectionResumeIndex, FindsTheOriginalIndexOrClamps) {
    const QList<WordData> words = {word(4, QStringLiteral("a")), word(7, QStringLiteral("b")),
                                   word(9, QStringLiteral("c"))};
    struct Case {
        QList<WordData> words;
        std::optional<qint64> resume;
        int expected;
    } cases[] = {
        {words, std::nullopt, 0}, {words, 7, 1}, {words, 2, 2},
        {words, -3, 0},           {{}, 5, 0},
    };
    for (const Case& c : cases) {
        // The -1 is only a label printed for a case without a resume value; it is never passed to
        // the function.
        EXPECT_EQ(resumeWordListIndex(c.words, c.resume), c.expected)
            << (c.resume ? *c.resume : -1);
    }
}

TEST_F(SectionControllerTest, InstallsTheSectionAtTheResumeWordAndRecordsThePosition) {
    const DictationSelection s = selectionOf(
        QStringLiteral("book"), 0, 1,
        {section(QStringLiteral("a"), {word(0, QStringLiteral("x"))}),
         section(QStringLiteral("b"), {word(0, QStringLiteral("p")), word(1, QStringLiteral("q")),
                                       word(2, QStringLiteral("r"), false, true)})});
    DictationSectionController::ApplyOptions options;
    // Names the original index of "q". The passed word "r" is filtered out behind it, so the
    // position in the practice list is 1 too.
    options.resumeWordIndex = 1;
    apply(s, options);

    EXPECT_FALSE(state->isLoading);
    ASSERT_TRUE(state->currentTest);
    EXPECT_EQ(state->currentTest->id, QStringLiteral("b"));
    // The selected flag must be set on the installed section and on no other entry, so the
    // neighbour in the chapter is checked as well.
    EXPECT_TRUE(state->currentTest->selected);
    EXPECT_FALSE(state->currentChapter->chapterData[0].selected);
    // The passed word is not practised.
    EXPECT_EQ(indexesOf(state->wordList()), (QList<qint64>{0, 1}));
    EXPECT_EQ(state->currentIndex, 1);
    EXPECT_EQ(positions, QStringList{QStringLiteral("b@1")});
    EXPECT_TRUE(lastMessageIs("common.switched.value.value"));
    EXPECT_EQ(flushes, 0);  // nothing to flush before the first section

    state->modeState->shufflePlaybackEnabled = true;
    // Picks the other section of the same chapter. There is now a section to leave, so its answers
    // must be flushed before it is replaced, and the count goes from 0 to 1.
    apply(selectionOf(QStringLiteral("book"), 0, 0, s.chapter.chapterData));
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(state->currentTest->id, QStringLiteral("a"));
}

TEST_F(SectionControllerTest, WrongWordModeOffersAllWordsOnlyWhileUnpassedWordsRemain) {
    state->modeState->wrongWordMode = true;
    // Every unpassed word is answered correctly: installed empty, the mode settings asked for.
    apply(selectionOf(QStringLiteral("book"), 0, 0,
                      {section(QStringLiteral("a"), {word(0, QStringLiteral("x"), true),
                                                     word(1, QStringLiteral("y"), false, true)})}));
    // Word "x" is unpassed but already correct, so the wrong-word list is empty, yet practising
    // all words would still offer it. The section is therefore installed with an empty list
    // instead of being rejected.
    EXPECT_TRUE(state->currentTest);
    EXPECT_TRUE(state->wordList().isEmpty());
    EXPECT_TRUE(state->sectionState.requestModeSettings);
    EXPECT_TRUE(lastMessageIs("select.other.data.disableWrongOnly"));
}

TEST_F(SectionControllerTest, ASectionWithOnlyPassedWordsFailsTheFirstLoad) {
    state->modeState->wrongWordMode = true;
    // The only word is both correct and passed, so leaving wrong-word mode would bring nothing
    // back. In contrast to the test above, no section is installed and the load error is set,
    // while the task itself still completes normally, as apply asserts.
    apply(selectionOf(QStringLiteral("book"), 0, 0,
                      {section(QStringLiteral("a"), {word(0, QStringLiteral("x"), true, true)})}));
    EXPECT_FALSE(state->currentTest);
    ASSERT_TRUE(state->sectionState.loadError);
    EXPECT_EQ(*state->sectionState.loadError,
              UiI18n::tr(QStringLiteral("common.small.section.unpraktikableWordData")));
}

// A newer pick must win even if the older one finishes later. The first pick is parked in
// hydration, the second runs to its end, and only then may the first go on.
TEST_F(SectionControllerTest, OnlyTheSecondOfTwoQuickPicksIsInstalled) {
    const QList<TestData> sections = {section(QStringLiteral("a"), {word(0, QStringLiteral("x"))}),
                                      section(QStringLiteral("b"), {word(0, QStringLiteral("y"))})};
    gateHydration = true;
    QCoro::Task<> first =
        controller->applySelectionWith(selectionOf(QStringLiteral("book"), 0, 0, sections), {});
    // QCoro tasks start running when they are called, so the first pick is already at the gate
    // although nothing has awaited it yet.
    ASSERT_EQ(hydrationGate.parked(), 1);
    ASSERT_TRUE(test::awaitOutcome(controller->applySelectionWith(
                                       selectionOf(QStringLiteral("book"), 0, 1, sections), {}))
                    .value);
    // The first pick resumes after "b" is in place. It has to notice that it is out of date:
    // otherwise "a" would replace "b" and a second position would be recorded behind "b@0".
    hydrationGate.release();
    ASSERT_TRUE(test::awaitOutcome(std::move(first)).value);
    EXPECT_EQ(state->currentTest->id, QStringLiteral("b"));
    EXPECT_EQ(positions, QStringList{QStringLiteral("b@0")});
}

TEST_F(SectionControllerTest, AMissingSectionShowsTheErrorViewAndTheRetryLoadsIt) {
    configuration.section.corpusName = QStringLiteral("book");
    configuration.section.chapterIndex = 0;
    configuration.section.testIndex = 3;
    stored = selectionOf(QStringLiteral("book"), 0, 0,
                         {section(QStringLiteral("a"), {word(0, QStringLiteral("x"))})});
    ASSERT_TRUE(test::awaitOutcome(controller->loadChapterData()).value);
    ASSERT_TRUE(state->sectionState.loadError);
    // The chapter and section indexes appear in the error as (chapter:section), here chapter 0 and
    // the missing section 3.
    EXPECT_TRUE(state->sectionState.loadError->contains(QStringLiteral("(0:3)")))
        << state->sectionState.loadError->toStdString();
    EXPECT_TRUE(lastMessageIs("common.fetch.book.dataFailed"));

    // The configuration is read again by each load, so correcting the index is all the retry
    // needs. A successful load must also remove the earlier error.
    configuration.section.testIndex = 0;
    ASSERT_TRUE(test::awaitOutcome(controller->loadChapterData()).value);
    EXPECT_FALSE(state->sectionState.loadError);
    EXPECT_EQ(state->currentTest->id, QStringLiteral("a"));
    EXPECT_EQ(initialLoads, 2);
}

TEST_F(SectionControllerTest, NextSectionFailureFinishesTheOverlayAndPassesOn) {
    apply(selectionOf(QStringLiteral("book"), 0, 0,
                      {section(QStringLiteral("a"), {word(0, QStringLiteral("x"))})}));
    nextFails = true;
    // The loader's exception has to come out of the awaited task, so that the caller learns that
    // no next section was loaded.
    const auto outcome = test::awaitOutcome(controller->loadNextSelection(0, 0));
    EXPECT_TRUE(outcome.error);
}

// Two delayed notifications raise the revision once, and exactly when the delay is over: nothing
// at one millisecond less, one step at the last. Passing true skips the delay and raises it at
// once, to before + 2. On an unmounted page even that call changes nothing.
TEST_F(SectionControllerTest, WordListNotificationsCoalesceWithinTheDelay) {
    const int before = controller->wordListRevision();
    controller->notifyWordListChanged(false);
    controller->notifyWordListChanged(false);
    timers.advance(DictationSectionController::kWordListNotifyDelayMs - 1);
    EXPECT_EQ(controller->wordListRevision(), before);
    timers.advance(1);
    EXPECT_EQ(controller->wordListRevision(), before + 1);
    controller->notifyWordListChanged(true);
    EXPECT_EQ(controller->wordListRevision(), before + 2);
    isMounted = false;
    controller->notifyWordListChanged(true);
    EXPECT_EQ(controller->wordListRevision(), before + 2);
}

TEST_F(SectionControllerTest, AudioWriteBackIgnoresWordsThatMovedOrChanged) {
    apply(selectionOf(QStringLiteral("book"), 0, 0,
                      {section(QStringLiteral("a"), {word(0, QStringLiteral("x")),
                                                     word(1, QStringLiteral("y"))})}));
    const int version = state->currentWordVersion;
    // Has the id of the first word but an index that is not in the list; the next one has a valid
    // index but another id. Neither key is enough alone, so a late audio result cannot land on a
    // different word.
    WordData gone = word(7, QStringLiteral("x"));
    WordData renamed = word(1, QStringLiteral("other"));
    controller->replaceWordAudioSource(gone, QStringLiteral("a.mp3"));
    controller->replaceWordAudioSource(renamed, QStringLiteral("a.mp3"));
    EXPECT_TRUE(state->wordList()[1].audioSrc.isEmpty());

    controller->replaceWordAudioSource(word(1, QStringLiteral("y")), QStringLiteral("y.mp3"));
    // The same word lives in the practice list, the current section and the chapter. The path must
    // reach all three, or a copy without it would come back when the list is rebuilt from another
    // one.
    EXPECT_EQ(state->wordList()[1].audioSrc, QStringLiteral("y.mp3"));
    EXPECT_EQ(state->currentTest->wordsData[1].audioSrc, QStringLiteral("y.mp3"));
    EXPECT_EQ(state->currentChapter->chapterData[0].wordsData[1].audioSrc, QStringLiteral("y.mp3"));
    // The version follows the current word only. Practice is at position 0, so writing to position
    // 1 leaves it alone, while the write to word 0 below raises it by one.
    EXPECT_EQ(state->currentWordVersion, version);  // not the current word

    controller->replaceWordAudioSource(word(0, QStringLiteral("x")), QStringLiteral("x.mp3"));
    EXPECT_EQ(state->currentWordVersion, version + 1);
}

TEST_F(SectionControllerTest, TranslationWriteBackTouchesWordFieldsOnlyForThePrimaryLanguage) {
    WordData w = word(0, QStringLiteral("x"));
    // The zh_cn entry carries the same text as the word's own transStr, "t-x", and is the primary
    // language here; en is an additional translation.
    w.setTranslateList({WordTranslation{QStringLiteral("zh_cn"), QStringLiteral("t-x"), {}},
                        WordTranslation{QStringLiteral("en"), QStringLiteral("tx"), {}}});
    apply(selectionOf(QStringLiteral("book"), 0, 0, {section(QStringLiteral("a"), {w})}));

    // The blanks around the path are there to be trimmed. Only the en entry may take it: the
    // word-level field belongs to the primary language and has to stay empty.
    controller->replaceWordTranslationAudioSource(w, QStringLiteral("en"), QStringLiteral(" e.mp3 "));
    WordData now = state->wordList()[0];
    EXPECT_EQ(now.translateList()[1].audioSrc, QStringLiteral("e.mp3"));
    EXPECT_TRUE(now.translationAudioSrc().isEmpty());

    controller->replaceWordTranslationAudioSource(w, QStringLiteral("zh_cn"), QStringLiteral("z.mp3"));
    // Read anew because now is a copy, which a later write to the state does not reach.
    now = state->wordList()[0];
    EXPECT_EQ(now.translateList()[0].audioSrc, QStringLiteral("z.mp3"));
    EXPECT_EQ(now.translationAudioSrc(), QStringLiteral("z.mp3"));

    // Not translated into that language: nothing changes.
    controller->replaceWordTranslationAudioSource(w, QStringLiteral("ja"), QStringLiteral("j.mp3"));
    EXPECT_EQ(state->wordList()[0].translationAudioSrc(), QStringLiteral("z.mp3"));
}

TEST_F(SectionControllerTest, ImportIntoTheRunningSectionKeepsThePracticeOrder) {
    state->modeState->shufflePlaybackEnabled = true;  // the fake shuffle reverses
    const QList<TestData> sections = {
        section(QStringLiteral("a"), {word(0, QStringLiteral("p")), word(1, QStringLiteral("q")),
                                      word(2, QStringLiteral("r"))}),
        section(QStringLiteral("b"), {word(0, QStringLiteral("s"))})};
    const DictationSelection s = selectionOf(QStringLiteral("book"), 0, 0, sections);
    apply(s);
    ASSERT_EQ(indexesOf(state->wordList()), (QList<qint64>{2, 1, 0}));

    // The file drops the middle word and marks the first one correct.
    TestData file = section(QStringLiteral("a"), {word(0, QStringLiteral("p"), true),
                                                  word(2, QStringLiteral("r"))});
    imported = file;
    ASSERT_TRUE(test::awaitOutcome(controller->importSection(s)).value);
    // Words the file no longer has drop out and the others keep their practice order, so {2, 1, 0}
    // becomes {2, 0}. Taking the file's order would give {0, 2} and move the learner to other
    // words in mid-practice.
    EXPECT_EQ(indexesOf(state->wordList()), (QList<qint64>{2, 0}));
    // Position 1 holds original word 0, the one the file marks correct, so the answers come from
    // the file although the order does not.
    EXPECT_TRUE(state->wordList()[1].correct);
    EXPECT_EQ(written.size(), 1);
    // Counted from the start of the test, so it covers the first apply and this import together.
    EXPECT_EQ(cacheClears, 2);
    EXPECT_TRUE(lastMessageIs("common.small.data.imported"));

    // Another section of the chapter: only the chapter's list changes.
    imported = section(QStringLiteral("b"), {word(0, QStringLiteral("s"), true)});
    ASSERT_TRUE(test::awaitOutcome(controller->importSection(
                                       selectionOf(QStringLiteral("book"), 0, 1, sections)))
                    .value);
    EXPECT_EQ(indexesOf(state->wordList()), (QList<qint64>{2, 0}));
    EXPECT_TRUE(state->currentChapter->chapterData[1].wordsData[0].correct);

    // Another chapter: stored, nothing in memory.
    imported = section(QStringLiteral("a"), {});
    ASSERT_TRUE(test::awaitOutcome(controller->importSection(
                                       selectionOf(QStringLiteral("book"), 4, 0, sections)))
                    .value);
    EXPECT_EQ(state->currentTest->wordsData.size(), 2);
    EXPECT_EQ(written.size(), 3);
}

TEST_F(SectionControllerTest, DataActionsReportThroughMessages) {
    const DictationSelection s = selectionOf(
        QStringLiteral("book"), 0, 0, {section(QStringLiteral("a"), {word(0, QStringLiteral("x"))})});
    apply(s);
    // The install leaves its own message, which would hide whether the cancelled actions below
    // stay silent.
    messages.clear();

    // Cancelled import and export say nothing.
    ASSERT_TRUE(test::awaitOutcome(controller->importSection(s)).value);
    ASSERT_TRUE(test::awaitOutcome(controller->exportSection(s)).value);
    EXPECT_TRUE(messages.isEmpty());

    exportedPath = QStringLiteral("/tmp/a.json");
    ASSERT_TRUE(test::awaitOutcome(controller->exportSection(s)).value);
    EXPECT_TRUE(lastMessageIs("common.processing.result.saved"));

    // The confirmation is answered yes by default, so the clear gets as far as the write and fails
    // there. The task still ends normally: the exception is turned into an error message that
    // includes its text.
    replaceFails = true;
    ASSERT_TRUE(test::awaitOutcome(controller->clearSection(s)).value);
    EXPECT_TRUE(messages.last().error);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("disk full")))
        << messages.last().text.toStdString();
}

TEST_F(SectionControllerTest, ClearIsRefusedInWrongWordModeBeforeAnyDialog) {
    TestData practised = section(QStringLiteral("a"), {word(0, QStringLiteral("x"), true)});
    practised.practice = true;
    const DictationSelection s = selectionOf(QStringLiteral("book"), 0, 0, {practised});
    apply(s, {.includePassedWords = true});

    // Switched on only after the install: in this mode the section's single word, already correct,
    // would leave nothing to practise.
    state->modeState->wrongWordMode = true;
    ASSERT_TRUE(test::awaitOutcome(controller->clearSection(s)).value);
    // No dialog may have been shown, since asking for a confirmation and then refusing would be
    // pointless for the learner.
    EXPECT_EQ(confirmations, 0);
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(messages.last().error);
    EXPECT_TRUE(lastMessageIs("error.word.mode.cannotEmptyRecord"));

    state->modeState->wrongWordMode = false;
    confirmAnswer = false;
    ASSERT_TRUE(test::awaitOutcome(controller->clearSection(s)).value);
    EXPECT_TRUE(written.isEmpty());

    confirmAnswer = true;
    ASSERT_TRUE(test::awaitOutcome(controller->clearSection(s)).value);
    ASSERT_EQ(written.size(), 1);
    // Both the stored section and the one in memory must lose their answers, or the next flush
    // could write the old ones back.
    EXPECT_FALSE(written[0].practice);
    EXPECT_FALSE(state->currentTest->wordsData[0].correct);
    EXPECT_TRUE(lastMessageIs("common.small.record.empty"));
}

TEST_F(SectionControllerTest, LeavingWhileAClearIsWrittenEndsQuietlyWithTheWriteDone) {
    // GIVEN a confirmed clear whose write is still under way
    const DictationSelection s = selectionOf(
        QStringLiteral("book"), 0, 0, {section(QStringLiteral("a"), {word(0, QStringLiteral("x"))})});
    apply(s);
    messages.clear();
    holdReplace = true;
    // Kept in a variable and not awaited, so the clear can be left at the write gate while the
    // test destroys the controller. The task object owns the running coroutine and must live until
    // it is awaited below.
    QCoro::Task<> clearing = controller->clearSection(s);
    ASSERT_EVENTUALLY(replaceGate.parked() == 1, 5000);
    // WHEN the learner leaves the page and the write then ends
    controller.reset();
    replaceGate.release();
    // THEN the section is written, the cache dropped, and nothing of the page is read or said
    const int clearsBefore = cacheClears;
    ASSERT_TRUE(test::awaitOutcome(std::move(clearing)).value);
    ASSERT_EQ(written.size(), 1);
    EXPECT_GT(cacheClears, clearsBefore);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SectionControllerTest, TheEditorGetsTheInstalledSectionWithPassedWordsAndSavesThroughTheStore) {
    // GIVEN a section with a mastered word
    const QList<TestData> sections = {section(
        QStringLiteral("a"), {word(0, QStringLiteral("p"), false, true), word(1, QStringLiteral("q"))})};
    const DictationSelection s = selectionOf(QStringLiteral("book"), 0, 0, sections);
    // WHEN the editor is opened for it
    ASSERT_TRUE(test::awaitOutcome(controller->openEditor(s)).value);
    // THEN it is installed, the playback stops and the editor gets every word
    ASSERT_EQ(editorRequests.size(), 1);
    EXPECT_EQ(playbackCancels, 1);
    EXPECT_EQ(editorRequests[0].section.wordsData.size(), 2);
    EXPECT_EQ(state->currentTest->id, "a");
    // WHEN the editor saves a change
    TestData edited = editorRequests[0].section;
    edited.wordsData[1].correct = true;
    const int clearsBefore = cacheClears;
    // The editor gets its way to save inside the request. One call has to write the section, drop
    // the cache and replace the section in memory.
    ASSERT_TRUE(test::awaitOutcome(editorRequests[0].save(edited)).value);
    // THEN it is written, the group cache dropped and the section in memory replaced
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].wordsData[1].correct);
    EXPECT_GT(cacheClears, clearsBefore);
    EXPECT_TRUE(state->currentTest->wordsData[1].correct);
}

TEST_F(SectionControllerTest, TheEditorsSaveStillWritesAfterThePageHasGone) {
    const DictationSelection s = selectionOf(
        QStringLiteral("book"), 0, 0, {section(QStringLiteral("a"), {word(0, QStringLiteral("p"))})});
    ASSERT_TRUE(test::awaitOutcome(controller->openEditor(s)).value);
    ASSERT_EQ(editorRequests.size(), 1);
    TestData edited = editorRequests[0].section;
    edited.wordsData[0].correct = true;
    // The request in the fixture outlives the controller. Its save callback must therefore write
    // without using the controller, or an edit finished after leaving the page would be lost.
    controller.reset();
    ASSERT_TRUE(test::awaitOutcome(editorRequests[0].save(edited)).value);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].wordsData[0].correct);
}

TEST_F(SectionControllerTest, NoEditorOpensOnAnUnmountedPage) {
    isMounted = false;
    const DictationSelection s = selectionOf(
        QStringLiteral("book"), 0, 0, {section(QStringLiteral("a"), {word(0, QStringLiteral("p"))})});
    // The task still completes normally; the refusal shows only in that no request is made and the
    // playback is not cancelled.
    ASSERT_TRUE(test::awaitOutcome(controller->openEditor(s)).value);
    EXPECT_TRUE(editorRequests.isEmpty());
    EXPECT_EQ(playbackCancels, 0);
}

}  // namespace
}  // namespace corvanta
