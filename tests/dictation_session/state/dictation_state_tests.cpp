/*
 * Checks the dictation state and its parts directly, without a controller: getters, practice
 * counts, list positions, shared input, mode rules, review records and player lifetime. Most tests
 * build small words and sections with the two helpers below, change the state through its setters
 * and then read the derived values back. Several rules depend on the order of calls, for example
 * which section was handed over before an answer was applied, or which texts were shared before a
 * report arrives.
 */
#include "dictation_playback_fixture.h"

#include <gtest/gtest.h>

#include "pages/dictation/main_controller/state/dictation_state.h"

namespace corvanta {
namespace {

// The text follows from the index, so wordAt(4, "a") has the word "word4". Two calls with equal
// arguments give equal words, which the test for unchanged words relies on.
WordData wordAt(qint64 originalIndex, const QString& id, bool correct = false,
                bool practiced = false) {
    WordData word;
    word.originalIndex = originalIndex;
    word.id = id;
    word.word = QStringLiteral("word%1").arg(originalIndex);
    word.correct = correct;
    word.practiced = practiced;
    return word;
}

// The stored count is read from the moved-to list, because the parameter may be empty after the
// move. Each call makes a list of its own, even when the words are equal to those of another
// section.
TestData sectionOf(const QString& id, QList<WordData> words) {
    TestData test;
    test.id = id;
    test.wordsData = std::move(words);
    test.wordsNumber = test.wordsData.size();
    return test;
}

TEST(DictationStateGetters, guardAnEmptyListAndAnIndexBeyondIt) {
    // With no words the bounded index has no value at all, rather than 0, so a caller must check
    // it before use.
    DictationState state;
    EXPECT_FALSE(state.hasCurrentWord());
    EXPECT_FALSE(state.currentWordData());
    EXPECT_EQ(state.targetWord(), QString());
    EXPECT_FALSE(state.boundedCurrentIndex());
    EXPECT_FALSE(state.isAtLastPracticeWord());
    EXPECT_FALSE(state.inputTargetWordData());

    state.setWordList({wordAt(0, "a"), wordAt(1, "b")});
    // Index 7 lies beyond two words. The current word is then refused, but the bounded index is
    // clamped to 1, and since that is the last position the state reports the last practice word.
    state.currentIndex = 7;
    EXPECT_FALSE(state.hasCurrentWord());
    EXPECT_EQ(state.boundedCurrentIndex(), 1);
    EXPECT_TRUE(state.isAtLastPracticeWord());
}

TEST(DictationStateGetters, sectionKeyIsBuiltByteForByte) {
    // Separators inside the parts are kept as they are: the key is an opaque token.
    DictationState state;
    // The key joins corpus name, chapter index, test index and section id with underscores. Before
    // a section is set the id part is empty but its separator remains, giving "my_book|2_3_4_".
    state.corpusName = QStringLiteral("my_book|2");
    state.chapterIndex = 3;
    state.testIndex = 4;
    EXPECT_EQ(state.currentDictationSectionKey(), QStringLiteral("my_book|2_3_4_"));
    state.setCurrentTest(sectionOf(QStringLiteral("id_5"), {}));
    EXPECT_EQ(state.currentDictationSectionKey(), QStringLiteral("my_book|2_3_4_id_5"));
}

// With no words to count, the figures come from the stored rate and the word total of 20. A rate
// of "85" gives 17 correct, 150 is cut to 100 and gives 20, and -3 is raised to 0. A stored
// practiced number is used even when the practice flag is false, as the 7 in the first row;
// without one, the flag decides between all 20 and none.
TEST(DictationStateCounts, aSectionWithoutLoadedWordsCountsFromItsStoredFigures) {
    struct Row {
        Json correctRate;
        std::optional<qint64> practicedNumber;
        bool practice;
        int correct;
        int practiced;
    } rows[] = {
        {Json("85"), 7, false, 17, 7},      // a text rate
        {Json(150.0), std::nullopt, true, 20, 20},  // above 100 is clamped
        {Json(-3), std::nullopt, false, 0, 0},
    };
    for (const Row& row : rows) {
        DictationState state;
        TestData test = sectionOf(QStringLiteral("s"), {});
        test.wordsNumber = 20;
        test.correctRate = row.correctRate;
        test.practicedNumber = row.practicedNumber;
        test.practice = row.practice;
        state.setCurrentTest(test);
        // The next lines dereference the statistics, so the test has to stop here if they are
        // absent.
        ASSERT_TRUE(state.currentTestPracticeStats);
        EXPECT_EQ(state.currentTestPracticeStats->total, 20);
        EXPECT_EQ(state.currentTestPracticeStats->correct, row.correct) << row.correctRate.dump();
        EXPECT_EQ(state.currentTestPracticeStats->practiced, row.practiced);
        // The percentage is worked out from the clamped count, so the second row reads 100 and not
        // the stored 150.
        EXPECT_DOUBLE_EQ(state.correctRatePercent(), row.correct * 100.0 / 20);
    }
}

TEST(DictationStateCounts, theSameSectionKeepsAppliedChangesAndANewWordListDropsThem) {
    // GIVEN a section of two unanswered words, one of them answered right
    DictationState state;
    ChapterData chapter;
    const TestData test = sectionOf(QStringLiteral("s"), {wordAt(0, "a"), wordAt(1, "b")});
    chapter.chapterData = {test};
    // The chapter holds the same section and is set before it, so the answer applied below also
    // shows in the chapter's figures.
    state.currentChapter = chapter;
    state.setCurrentTest(test);
    // One of two words is now right, hence 50 percent. The local section object still holds the
    // unanswered words, which makes handing it over again a real test of whether the answer
    // survives.
    state.applyCurrentTestWordChange(0, wordAt(0, "a", true, true));
    EXPECT_DOUBLE_EQ(state.correctRatePercent(), 50.0);
    EXPECT_EQ(state.currentChapterPracticeStats->correct, 1);

    // WHEN the same section object comes again, the answer stays
    state.setCurrentTest(test);
    EXPECT_EQ(state.currentTestPracticeStats->correct, 1);
    EXPECT_TRUE(state.mutableCurrentTestWords().at(0).correct);

    // WHEN a section object with another words list comes, the counts restart from it
    state.setCurrentTest(sectionOf(QStringLiteral("s"), {wordAt(0, "a"), wordAt(1, "b")}));
    // The new section has the same id and equal words, yet the counts drop to zero: neither the id
    // nor equal content is enough to keep applied changes.
    EXPECT_EQ(state.currentTestPracticeStats->correct, 0);
    EXPECT_DOUBLE_EQ(state.correctRatePercent(), 0.0);
}

TEST(DictationStateCounts, aWrongIndexOrTheSameWordChangesNothing) {
    DictationState state;
    state.setCurrentTest(sectionOf(QStringLiteral("s"), {wordAt(0, "a", true, true),
                                                         wordAt(1, "b")}));
    int notified = 0;
    // Connected after the section is set, so the signal that step may send is not counted.
    QObject::connect(&state, &DictationState::correctRatePercentChanged, [&] { ++notified; });
    // Index 5 is past the two words and -1 is before them, so both are ignored. The third call has
    // a valid index but an equal word. None of them may change the count or send the signal.
    state.applyCurrentTestWordChange(5, wordAt(5, "x", true, true));
    state.applyCurrentTestWordChange(-1, wordAt(0, "a"));
    state.applyCurrentTestWordChange(0, wordAt(0, "a", true, true));
    EXPECT_EQ(state.currentTestPracticeStats->correct, 1);
    EXPECT_EQ(notified, 0);
}

TEST(DictationStateCounts, replacingAWordFindsItByOriginalIndexAndId) {
    DictationState state;
    // The word of original index 1 now stands at position 0.
    state.setCurrentTest(sectionOf(QStringLiteral("s"), {wordAt(1, "b"), wordAt(0, "a")}));
    WordData changed = wordAt(1, "b");
    changed.audioSrc = QStringLiteral("new.mp3");
    EXPECT_TRUE(state.replaceCurrentTestWord(changed));
    EXPECT_EQ(state.currentTest->wordsData.at(0).audioSrc, QStringLiteral("new.mp3"));
    EXPECT_EQ(state.currentTestPracticeStats->total, 2);
    // Kept across the next hand-over of the same section.
    state.setCurrentTest(state.currentTest);
    EXPECT_EQ(state.mutableCurrentTestWords().at(0).audioSrc, QStringLiteral("new.mp3"));

    // The index matches the word "b" but the id does not, so nothing is replaced and the result is
    // false.
    EXPECT_FALSE(state.replaceCurrentTestWord(wordAt(1, "other")));
    EXPECT_EQ(state.currentTest->wordsData.at(0).id, QStringLiteral("b"));
}

TEST(DictationStatePositions, mapOriginalIndexesOfTheCurrentList) {
    DictationState state;
    state.setWordList({wordAt(4, "a"), wordAt(2, "b"), wordAt(4, "c")});
    EXPECT_EQ(state.wordListPositionForOriginalIndex(4), 2);  // a later duplicate wins
    EXPECT_EQ(state.wordListPositionForOriginalIndex(2), 1);
    EXPECT_FALSE(state.wordListPositionForOriginalIndex(9));
    // A new list replaces the whole mapping: 9 is now at position 0, and 4 from the earlier list
    // is no longer found.
    state.setWordList({wordAt(9, "z")});
    EXPECT_EQ(state.wordListPositionForOriginalIndex(9), 0);
    EXPECT_FALSE(state.wordListPositionForOriginalIndex(4));
}

TEST(DictationInputState, keepsAtMostFourSupersededAnswers) {
    DictationState state;
    DictationInputState& input = *state.inputState;
    for (const char* text : {"one", "two", "three", "four", "five", "six"}) {
        input.setSharedInputText(QString::fromLatin1(text));
    }
    // Each new text moves the previous one into the list, so five answers were superseded by the
    // time "six" is shared. Just four are kept and the oldest, "one", falls out; "six" is the
    // current value and is not listed.
    EXPECT_EQ(input.supersededInputs, QStringList({"two", "three", "four", "five"}));
    // Sharing the current value again supersedes nothing, so the list stays at four.
    input.setSharedInputText(QStringLiteral("six"));
    EXPECT_EQ(input.supersededInputs.size(), 4);
    EXPECT_FALSE(input.applyingSharedValue);
    // The cursor is put at the end of the shared text, position 3 for "six".
    EXPECT_EQ(input.answerController->cursorPosition(), 3);

    // A late change event carrying an old answer puts the shared value back.
    input.answerController->setValue(QStringLiteral("four"), 4);
    EXPECT_TRUE(input.absorbStaleSharedInput(QStringLiteral("four")));
    EXPECT_EQ(input.answerController->text(), QStringLiteral("six"));
    // A text that was never shared is not stale; the false result tells the caller to accept it as
    // the learner's input.
    EXPECT_FALSE(input.absorbStaleSharedInput(QStringLiteral("typed")));
}

// Each report goes through the check as the focus field's edits do; the field then shows the
// controller's text. After the next word's reset, the learner types the previous answer again.
TEST(DictationInputState, anOldAnswerTypedAgainAfterTheResetIsKept) {
    // Each row lists the texts the field reports one after another and the text that must remain
    // at the end.
    struct Row {
        const char* name;
        QStringList reports;
        const char* shown;
    };
    // The check ends with the first report that is neither the shared value nor a superseded
    // answer. "z" and "zzqa" are such texts, so the "zzq" that follows them is kept. When "zzq"
    // comes first, or after an empty report that merely repeats the reset value, it counts as an
    // echo and the field returns to empty.
    const Row rows[] = {
        {"the same answer letter by letter", {"z", "zz", "zzq"}, "zzq"},
        {"a late echo of the old answer is still taken back", {"zzq"}, ""},
        {"an echo of the reset value does not end the check", {"", "zzq"}, ""},
        {"typed over and back", {"zzqa", "zzq"}, "zzq"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DictationState state;
        DictationInputState& input = *state.inputState;
        input.setSharedInputText(QStringLiteral("zzq"));
        // This stands for the next word's reset: "zzq" becomes a superseded answer and the shared
        // value is empty.
        input.setSharedInputText(QString());
        for (const QString& text : row.reports) {
            input.answerController->setValue(text, static_cast<int>(text.size()));
            if (!input.absorbStaleSharedInput(text)) {
                // Written straight to the field, because the setter would also list the previous
                // text as superseded.
                input.sharedInputValue = text;
            }
        }
        EXPECT_EQ(input.answerController->text(), QString::fromLatin1(row.shown));
    }
}

TEST(DictationModeState, sectionEntryRules) {
    // An article is in focus mode without listen-only whatever is stored or asked, and its stored
    // mode is left alone. Otherwise a first entry starts in focus mode and overwrites the stored
    // mode, unless listen-only is asked for, which gives list mode with listen-only on. A later
    // entry keeps both stored settings and ignores the request, so the last row stays in list mode
    // with listen-only off.
    struct Row {
        const char* name;
        bool article;
        bool storedListenOnly;
        const char* storedMode;
        bool firstEntry;
        bool askListenOnly;
        const char* activeMode;
        bool listenOnlyActive;
        const char* modeStrAfter;
    } rows[] = {
        {"article", true, true, "list", true, true, "focus", false, "list"},
        {"fromBookList", false, true, "list", true, false, "focus", false, "focus"},
        {"laterSection", false, true, "list", false, false, "list", true, "list"},
        {"askListenOnly", false, false, "list", true, true, "list", true, "list"},
        {"askOnLaterEntry", false, false, "list", false, true, "list", false, "list"},
    };
    for (const Row& row : rows) {
        DictationModeState mode;
        mode.isArticle = row.article;
        mode.listenOnlyMode = row.storedListenOnly;
        mode.modeStr = QString::fromLatin1(row.storedMode);
        mode.applySectionEntryMode(row.firstEntry, row.askListenOnly);
        EXPECT_EQ(mode.activeMode, QString::fromLatin1(row.activeMode)) << row.name;
        EXPECT_EQ(mode.listenOnlyActive, row.listenOnlyActive) << row.name;
        EXPECT_EQ(mode.modeStr, QString::fromLatin1(row.modeStrAfter)) << row.name;
    }
}

TEST(DictationModeState, listenOnlyLoopAndAutoAdvanceExcludeEachOther) {
    DictationModeState mode;
    mode.setListenOnlySectionLoopEnabled(true);
    mode.setListenOnlyAutoAdvanceEnabled(true);
    EXPECT_FALSE(mode.listenOnlySectionLoopEnabled);
    mode.setListenOnlySectionLoopEnabled(true);
    EXPECT_FALSE(mode.listenOnlyAutoAdvanceEnabled);
    // Switching one option off does not touch the other: exclusion acts only when an option is
    // switched on.
    mode.setListenOnlyAutoAdvanceEnabled(false);
    EXPECT_TRUE(mode.listenOnlySectionLoopEnabled);
}

TEST(DictationModeState, articleTokensPadAndNotify) {
    DictationModeState mode;
    int listRevisions = 0;
    QObject::connect(&mode, &DictationModeState::articleShowWordsRevisionChanged,
                     [&] { ++listRevisions; });
    // A negative index is refused before anything grows, so no signal is sent either.
    mode.setArticleShowWordToken(-1, Json{{"a", 1}});
    EXPECT_TRUE(mode.articleShowWords.isEmpty());
    EXPECT_EQ(listRevisions, 0);
    // Writing index 5 into an empty list first fills positions 0 to 4 with empty objects, giving
    // six entries. The growth counts as one list change, not six.
    mode.setArticleShowWordToken(5, Json{{"a", 1}});
    ASSERT_EQ(mode.articleShowWords.size(), 6);
    EXPECT_EQ(mode.articleShowWords.at(4), Json::object());
    EXPECT_EQ(listRevisions, 1);
    EXPECT_EQ(mode.articleTokenRevisions().at(5), 1);
    mode.setArticleShowWordToken(2, Json{{"b", 2}});  // no growth: the list revision stays
    EXPECT_EQ(listRevisions, 1);
    // The list shrinks to one entry but the revision counters stay at six. The counter of index 5
    // still moves from 1 to 2, so a reader that remembers the old revision notices that its token
    // is gone.
    mode.setArticleShowWords({Json::object()});
    EXPECT_EQ(mode.articleTokenRevisions().size(), 6u);  // never shrinks
    EXPECT_EQ(mode.articleTokenRevisions().at(5), 2);
}

TEST(DictationReviewParts, practiceRepeatsAndTheReviewSession) {
    DictationState state;
    // A repeat count of 0 still asks for one attempt: with none made a repeat is pending, and
    // after one it is not.
    state.practiceRepeatCount = 0;  // behaves as 1
    EXPECT_TRUE(state.practiceRepeatPending());
    state.reviewState.attemptCount = 1;
    EXPECT_FALSE(state.practiceRepeatPending());

    DictationReviewSession& session = *state.reviewState.reviewSession;
    session.record(QStringLiteral("x"), false, QStringLiteral("k1"), wordAt(3, "c"));
    session.record(QStringLiteral("y"), true, QStringLiteral("k1"), wordAt(1, "a"));
    // Original index 3 was already recorded under this key, so this answer takes the place of the
    // wrong one. The list stays at two words and in the order of first recording, 3 then 1.
    session.record(QStringLiteral("z"), true, QStringLiteral("k1"), wordAt(3, "c"));
    const QList<WordData> words = session.wordsFor(QStringLiteral("k1"));
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words.at(0).originalIndex, 3);  // replaced in place
    EXPECT_EQ(words.at(0).inputValue, QStringLiteral("z"));
    EXPECT_TRUE(words.at(0).correct && words.at(0).practiced);
    EXPECT_TRUE(session.wordsFor(QStringLiteral("k2")).isEmpty());
    // The session holds the words of one key at a time: the first record under "k2" discards those
    // of "k1".
    session.record(QStringLiteral("w"), true, QStringLiteral("k2"), wordAt(7, "g"));
    EXPECT_TRUE(session.wordsFor(QStringLiteral("k1")).isEmpty());
    EXPECT_EQ(session.wordsFor(QStringLiteral("k2")).size(), 1);
}

TEST(DictationStateUi, focusWordInputRules) {
    DictationState state;
    state.setWordList({wordAt(0, "a")});
    EXPECT_TRUE(DictationStateUIExtension::isFocusWordInput(state, true, true));
    EXPECT_FALSE(DictationStateUIExtension::isFocusWordInput(state, true, false));
    state.reviewState.reviewActive = true;  // docked during a review countdown
    EXPECT_TRUE(DictationStateUIExtension::isFocusWordInput(state, true, false));
    // The review is still active here, which shows that listen-only outranks it.
    state.modeState->listenOnlyActive = true;
    EXPECT_FALSE(DictationStateUIExtension::isFocusWordInput(state, true, true));
    // Taken back so that the article flag alone accounts for the next refusal.
    state.modeState->listenOnlyActive = false;
    state.modeState->isArticle = true;
    EXPECT_FALSE(DictationStateUIExtension::isFocusWordInput(state, true, true));
    EXPECT_TRUE(state.usesTokenizedInput(false));
}

TEST(DictationStateLifecycle, bothPlayersComeFromTheFactoryAndDisposeOnce) {
    testing::RecordingAudioPlayer* word = nullptr;
    auto state = testing::dictationStateWithRecordingPlayer(&word);
    ASSERT_TRUE(word);
    // The helper hands out just the first player, so the second is reached through the state; the
    // cast also proves that it came from the recording factory.
    auto* second = dynamic_cast<testing::RecordingAudioPlayer*>(state->audioState->unlockPlayer);
    ASSERT_TRUE(second);
    EXPECT_NE(static_cast<AudioPlayer*>(second), state->audioState->wordPlayer);
    EXPECT_EQ(state->audioState->idleWaveformLevels.size(), 56u);
    state->dispose();
    // The second call must have no effect. The local pointers are not used from here on, since the
    // state has let go of both players.
    state->dispose();
    EXPECT_TRUE(state->isDisposed());
    EXPECT_FALSE(state->audioState->wordPlayer);
    EXPECT_FALSE(state->audioState->unlockPlayer);
}

TEST(DictationStateLifecycle, noPlayerFactoryLeavesThePlayersOut) {
    // GIVEN a process without a media plug-in WHEN a state is made THEN it has no players and
    // still disposes.
    DictationState state;
    EXPECT_FALSE(state.audioState->wordPlayer);
    EXPECT_FALSE(state.audioState->unlockPlayer);
    state.dispose();
}

}  // namespace
}  // namespace corvanta
