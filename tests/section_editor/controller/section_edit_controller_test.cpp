/*
 * Checks the section editing logic without any UI: each controller test builds a section, calls
 * SectionEditController directly and reads back its state. The fixture's hooks stand in for the
 * clock, the messages, the page pop and the save, and they write what they receive into fixture
 * fields. Hooks are put into request and environment before the editor is constructed from them.
 * Tests about overlapping work hold a coroutine at a TaskGate, look at the state in between, then
 * release it. The last tests cover the plain functions that parse, format and compare practice
 * times.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "l10n/uii18n.h"
#include "pages/dictation/section_editor/section_edit_controller.h"
#include "pages/dictation/section_editor/section_edit_timestamps.h"
#include "task_gate.h"
#include "task_outcome.h"
#include "widgets/app_info_message.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// The index is the word's originalIndex, which may differ from its place in the list. Tests use
// values such as 10 and 11 to tell the two apart. The audio source is filled in, so a test about
// missing audio has to blank it itself.
WordData word(qint64 index, const QString& text, bool correct = false) {
    WordData w;
    w.originalIndex = index;
    w.word = text;
    w.transStr = text + QStringLiteral("-zh");
    w.correct = correct;
    w.audioSrc = QStringLiteral("https://audio.example/") + text + QStringLiteral(".mp3");
    return w;
}

// Histories in these tests are written newest first, so the first entry of a list is the latest
// answer. Time 0 is for tests where the moment of the answer plays no part.
InputHistory answer(const QString& value, qint64 t = 0) {
    InputHistory entry;
    entry.value = value;
    entry.timeSeconds = t;
    return entry;
}

TestData sectionOf(QList<WordData> words) {
    TestData section;
    section.id = QStringLiteral("s1");
    section.name = QStringLiteral("Unit 1");
    section.wordsData = std::move(words);
    return section;
}

struct Shown {
    QString text;
    AppInfoMessageType type;
};

// The hooks capture this and write to the fields below, so an editor must not outlive its fixture.
// Tests that need another hook assign it before they call givenEditor.
class SectionEditControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed time has 9 seconds on purpose: stamps are expected as "2024-03-05 07:08",
        // which shows that the seconds are dropped.
        environment.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); };
        environment.message = [this](const QString& text, AppInfoMessageType type) {
            shown.append({text, type});
        };
        // An empty popResult can mean that no pop happened or that the page was popped without a
        // section. The counter tells these two apart, so tests check both.
        environment.pop = [this](std::optional<TestData> result) {
            ++pops;
            popResult = std::move(result);
        };
        // The lambda only passes on the task of a static coroutine. That coroutine gets the
        // fixture as a parameter, which is kept in its own frame, whereas captures of a coroutine
        // lambda live in the closure and would be gone if the closure died first.
        request.save = [this](TestData section) -> QCoro::Task<> {
            return recordSave(this, std::move(section));
        };
    }

    // Records the section before it waits or throws, so a test can inspect what was handed over
    // while the save is still pending. A failing save therefore leaves an entry in saved too.
    static QCoro::Task<> recordSave(SectionEditControllerTest* self, TestData section) {
        self->saved.append(section);
        if (self->holdSave) {
            co_await self->saveGate.wait();
        }
        // Thrown inside a coroutine, the error is stored in the task and reaches the controller
        // when it awaits the save, not when it calls the hook.
        if (self->failSave) {
            throw std::runtime_error("disk full");
        }
    }

    // Replaces the section in the shared request and keeps its other fields, so the save and play
    // hooks set earlier still apply.
    std::unique_ptr<SectionEditController> givenEditor(QList<WordData> words) {
        request.section = sectionOf(std::move(words));
        return std::make_unique<SectionEditController>(request, environment);
    }

    SectionEditRequest request;
    SectionEditEnvironment environment;
    QList<Shown> shown;
    QList<TestData> saved;
    int pops = 0;
    std::optional<TestData> popResult;
    bool holdSave = false;
    bool failSave = false;
    test::TaskGate saveGate;
};

TEST_F(SectionEditControllerTest, opensAtThePracticedWordOrAtTheFirstPosition) {
    // GIVEN sections whose practiced index names the second word, no word, or nothing
    request.section = sectionOf({word(10, "a"), word(11, "b")});
    // The practiced index is matched against originalIndex, not the list position: 11 belongs to
    // the second word, so the live input is position 1.
    request.section.practicedIndex = 11;
    // The first entry is the newest but blank, so it is skipped and " bee " is taken with its
    // spaces.
    request.section.wordsData[1].inputHistory = {answer(QStringLiteral("  ")),
                                                 answer(QStringLiteral(" bee "))};
    SectionEditController atSecond(request, environment);
    // No word has originalIndex 99, so the editor falls back to position 0. The first editor must
    // be unaffected by this change to the shared request, because its state is checked only later.
    request.section.practicedIndex = 99;
    SectionEditController unknown(request, environment);
    request.section = sectionOf({});
    // With no words the active position is still 0, so that value alone does not prove that a word
    // exists there.
    SectionEditController empty(request, environment);
    // THEN the live input starts there, with the newest non-blank answer untrimmed
    EXPECT_EQ(atSecond.activeInputIndex(), 1);
    EXPECT_EQ(atSecond.inputText(), " bee ");
    EXPECT_EQ(unknown.activeInputIndex(), 0);
    EXPECT_EQ(empty.activeInputIndex(), 0);
    EXPECT_EQ(empty.inputText(), "");
}

// Each case toggles one word and compares the rate as text. In the first, one of three is correct,
// the toggle makes it two, and 2 / 3 gives "66.67". In the last, the only correct word is turned
// off, which gives "0.00".
TEST_F(SectionEditControllerTest, correctRateIsWrittenWithTwoDecimals) {
    struct Case {
        QList<bool> correct;
        int toggle;
        const char* rate;
    };
    const QList<Case> cases{
        {{true, false, false}, 1, "66.67"},
        {{true, true, false}, 2, "100.00"},
        {{true, false}, 0, "0.00"},
    };
    for (const Case& c : cases) {
        QList<WordData> words;
        for (int i = 0; i < c.correct.size(); ++i) {
            words.append(word(i, QStringLiteral("w%1").arg(i), c.correct[i]));
        }
        auto editor = givenEditor(words);
        editor->toggleCorrect(c.toggle);
        // The rate is a JSON string, not a number, so the trailing zeros of "100.00" are part of
        // the expected value.
        EXPECT_EQ(editor->section().correctRate, Json(c.rate)) << c.rate;
    }
    // An empty section must give "0.00" as well, without dividing by its word count of zero.
    auto none = givenEditor({});
    none->markAllCorrect(true);
    EXPECT_EQ(none->section().correctRate, Json("0.00"));
}

TEST_F(SectionEditControllerTest, togglingOneWordTouchesOnlyThatWord) {
    auto editor = givenEditor({word(4, "a"), word(5, "b"), word(6, "c")});
    // The argument is an originalIndex: 5 names the word at position 1, and a list of three has no
    // position 5. The same 5 is then expected as the section's practicedIndex.
    editor->toggleMastery(5);
    const TestData& s = editor->section();
    EXPECT_TRUE(s.wordsData[1].pass);
    EXPECT_TRUE(s.wordsData[1].practiced);
    EXPECT_EQ(s.wordsData[1].time, "2024-03-05 07:08");
    EXPECT_FALSE(s.wordsData[0].practiced);
    EXPECT_TRUE(s.wordsData[0].time.isEmpty());
    EXPECT_EQ(s.practicedIndex, 5);
    // One toggle stamps both the word and the section with the clock's time, and practicedNumber
    // counts the one word now marked as practiced.
    EXPECT_EQ(s.recordTime, "2024-03-05 07:08");
    EXPECT_EQ(s.practicedNumber, 1);
    EXPECT_TRUE(editor->hasUnsavedChanges());
}

TEST_F(SectionEditControllerTest, markingAllCorrectCountsEveryWordAndSaysSo) {
    auto editor = givenEditor({word(0, "a"), word(1, "b"), word(2, "c")});
    // A filter is active while all words are marked. The rate of "100.00" and the count of 3 show
    // that marking works on the whole section and not on the search result.
    editor->updateSearchQuery(QStringLiteral("a"));
    editor->markAllCorrect(true);
    EXPECT_EQ(editor->section().correctRate, Json("100.00"));
    EXPECT_EQ(editor->section().practicedNumber, 3);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].type, AppInfoMessageType::success);
    EXPECT_EQ(shown[0].text, UiI18n::tr(QStringLiteral("words.marked.value"),
                                        {UiI18n::tr(QStringLiteral("common.correct"))}));
}

// Follows an answer from draft to commit. The first word starts out correct so that the test can
// show that a commit stores the answer without grading it.
TEST_F(SectionEditControllerTest, draftsCommitOnSelectingAnotherRowWithoutTouchingCorrect) {
    auto editor = givenEditor({word(0, "apple", true), word(1, "pear")});
    int notifications = 0;
    QObject::connect(editor.get(), &SectionEditController::changed, [&] { ++notifications; });
    // WHEN the learner types into the live row
    editor->updateInputDraft(0, QStringLiteral("appel"));
    // Clearing the field is an edit too: the empty draft replaces "appel" and still counts as an
    // unsaved change. Treating an empty draft as no draft would lose a deliberate deletion.
    editor->updateInputDraft(0, QString());
    // THEN there are unsaved changes, but the section is unchanged until a commit
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_EQ(editor->section().wordsData[0].inputValue, "");
    EXPECT_FALSE(editor->section().wordsData[0].practiced);
    // A draft for a row that is not live is ignored
    editor->updateInputDraft(1, QStringLiteral("x"));
    EXPECT_EQ(editor->drafts().size(), 1);
    // WHEN another row is selected, the empty answer is committed
    editor->selectInput(1);
    EXPECT_TRUE(editor->drafts().isEmpty());
    // A lookup of a missing key could look like an empty answer here, so the practiced flag
    // checked next is the firmer sign that the commit took place.
    EXPECT_EQ(editor->committedInputs().value(0), "");
    EXPECT_TRUE(editor->section().wordsData[0].practiced);
    // The empty answer does not match "apple", yet the word stays correct, since only the explicit
    // marks and the restore action are expected to change that flag.
    EXPECT_TRUE(editor->section().wordsData[0].correct);
    EXPECT_EQ(editor->activeInputIndex(), 1);
    // Only a lower bound is checked, so the controller may notify once or several times for these
    // edits.
    EXPECT_GE(notifications, 1);
}

TEST_F(SectionEditControllerTest, searchIgnoresCaseAndSpacesAndMatchesSavedAnswersNotDrafts) {
    WordData answered = word(2, "plum");
    // The third word, "plum", can match "app" only through its saved answer, which is in capitals
    // to cover case as well.
    answered.inputValue = QStringLiteral("APPLY");
    auto editor = givenEditor({word(0, "Apple"), word(1, "pear"), answered});
    editor->updateInputDraft(editor->activeInputIndex(), QStringLiteral("zzz"));
    // Collects positions in the full list, not in the filtered one. For " APP " the result is 0
    // and 2, so a row keeps its position while others are hidden.
    const auto positions = [&] {
        QList<int> p;
        for (const auto& [position, w] : editor->visibleWords()) {
            p.append(position);
        }
        return p;
    };
    // A query of spaces only counts as no query and shows all words.
    editor->updateSearchQuery(QStringLiteral("   "));
    EXPECT_EQ(positions(), (QList<int>{0, 1, 2}));
    editor->updateSearchQuery(QStringLiteral(" APP "));
    EXPECT_EQ(positions(), (QList<int>{0, 2}));
    // "zzz" exists only as the draft of the live row, so an empty result shows that drafts are not
    // searched.
    editor->updateSearchQuery(QStringLiteral("zzz"));
    EXPECT_TRUE(positions().isEmpty());
    editor->clearSearchQuery();
    EXPECT_EQ(positions().size(), 3);
}

// The first word's newest answer is right, since " apple " equals "Apple" once case and outer
// spaces are ignored. The second word's newest answer is "peer", so the older "pear" does not help
// it. One of two correct gives "50.00".
TEST_F(SectionEditControllerTest, restoreUsesOnlyTheNewestAnswer) {
    WordData newestRight = word(0, "Apple");
    newestRight.inputHistory = {answer(QStringLiteral(" apple ")), answer(QStringLiteral("x"))};
    WordData olderRight = word(1, "pear");
    olderRight.inputHistory = {answer(QStringLiteral("peer")), answer(QStringLiteral("pear"))};
    auto editor = givenEditor({newestRight, olderRight});
    editor->restoreWrongModeAccuracy();
    const TestData& s = editor->section();
    EXPECT_TRUE(s.wordsData[0].correct);
    // Trimming serves the comparison only; the answer is restored with its spaces.
    EXPECT_EQ(s.wordsData[0].inputValue, " apple ");
    EXPECT_FALSE(s.wordsData[1].correct);
    // A wrong newest answer still marks the word as practiced.
    EXPECT_TRUE(s.wordsData[1].practiced);
    EXPECT_EQ(s.correctRate, Json("50.00"));
}

TEST_F(SectionEditControllerTest, reviewExclusionFlipsWithoutTouchingWords) {
    auto editor = givenEditor({word(0, "a")});
    editor->toggleReviewExclusion();
    EXPECT_TRUE(editor->section().exclusiveFromRemember);
    // Flipping the flag is not practice, so neither the section's record time nor the word is
    // stamped.
    EXPECT_TRUE(editor->section().recordTime.isEmpty());
    EXPECT_FALSE(editor->section().wordsData[0].practiced);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text,
              UiI18n::tr(QStringLiteral("section.included.forgotten.curveReviewPlan")));
}

TEST_F(SectionEditControllerTest, collectionActionsNeedASelection) {
    int calls = 0;
    // The hook counts its calls. The co_return makes the lambda a coroutine, so it returns a
    // finished task even though it awaits nothing.
    environment.addToReviewPlan = [&](QList<WordData>) -> QCoro::Task<> {
        ++calls;
        co_return;
    };
    auto editor = givenEditor({word(0, "a"), word(1, "b")});
    // With nothing selected the action stops before the hook and shows one warning.
    awaitOutcome(editor->addSelectedWordsToReviewPlan());
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].type, AppInfoMessageType::warn);
    // With a selection the words go and the selection is cleared
    editor->toggleSelection(1);
    awaitOutcome(editor->addSelectedWordsToReviewPlan());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(editor->selection().isEmpty());
    // Selecting words and sending them to the plan does not change the section, so there is
    // nothing to save afterwards.
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

TEST_F(SectionEditControllerTest, aFailedPersonalAddUsesTheReviewPlanFailureKeyAndKeepsSelection) {
    environment.addToPersonal = [](std::optional<LoginUser>, QList<WordData>,
                                   QString) -> QCoro::Task<bool> {
        throw std::runtime_error("offline");
        // This line is not reached, but it makes the lambda a coroutine. Without it the exception
        // would leave at the call instead of being carried by the returned task.
        co_return false;
    };
    auto editor = givenEditor({word(0, "a")});
    editor->toggleAllSelection(true);
    awaitOutcome(editor->addSelectedWordsToPersonal());
    // The selection survives the failure, so the learner can try again without choosing the words
    // once more.
    EXPECT_EQ(editor->selection().size(), 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].type, AppInfoMessageType::error);
    EXPECT_EQ(shown[0].text, UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"),
                                        {std::runtime_error("offline")}));
}

// The gate keeps the first save pending while the second is started. The second must finish at
// once without calling the hook, which leaves one entry in saved.
TEST_F(SectionEditControllerTest, savingTwiceQuicklySavesOnceAndPopsWithTheSection) {
    holdSave = true;
    auto editor = givenEditor({word(0, "a")});
    editor->updateInputDraft(0, QStringLiteral("typed"));
    test::TaskProbe first(editor->save());
    test::TaskProbe second(editor->save());
    EXPECT_TRUE(second.done());
    EXPECT_TRUE(editor->saving());
    ASSERT_EQ(saved.size(), 1);
    // The draft was not committed by selecting another row, so save itself must commit it before
    // handing the section over.
    EXPECT_EQ(saved[0].wordsData[0].inputValue, "typed");
    // Releasing the gate lets the first save finish. Only then may the saving flag drop and the
    // page pop.
    saveGate.release();
    ASSERT_TRUE(first.done());
    EXPECT_FALSE(editor->saving());
    EXPECT_FALSE(editor->hasUnsavedChanges());
    EXPECT_EQ(pops, 1);
    ASSERT_TRUE(popResult);
    EXPECT_EQ(popResult->wordsData[0].inputValue, "typed");
}

// The hook throws after it is called, so the controller has to reset its saving flag on the error
// path too. If it did not, a later attempt would be turned away as a repeat.
TEST_F(SectionEditControllerTest, aFailedSaveKeepsTheEditsAndThePage) {
    failSave = true;
    auto editor = givenEditor({word(0, "a")});
    editor->toggleCorrect(0);
    awaitOutcome(editor->save());
    EXPECT_FALSE(editor->saving());
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_EQ(pops, 0);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().type, AppInfoMessageType::error);
}

TEST_F(SectionEditControllerTest, leavingFollowsTheDialogChoice) {
    struct Case {
        const char* name;
        // Three answers are possible: no value cancels and stays, false leaves without saving, and
        // true saves and then leaves.
        std::optional<bool> choice;
        int saves;
        int pops;
        bool popsWithSection;
    };
    const QList<Case> cases{
        {"cancel", std::nullopt, 0, 0, false},
        {"do not save", false, 0, 1, false},
        {"save", true, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all rounds, so its records are reset to let each case count
        // from zero.
        saved.clear();
        pops = 0;
        popResult.reset();
        int asked = 0;
        // The hook is replaced in each round before the editor is built, because it refers to that
        // round's own counter.
        environment.askToSaveChanges = [&asked, choice = c.choice]() -> QCoro::Task<std::optional<bool>> {
            ++asked;
            co_return choice;
        };
        auto editor = givenEditor({word(0, "a")});
        editor->toggleCorrect(0);
        awaitOutcome(editor->requestExit());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(saved.size(), c.saves);
        EXPECT_EQ(pops, c.pops);
        // Leaving without saving pops with no section, so the caller can tell it from a save,
        // which pops with one.
        EXPECT_EQ(popResult.has_value(), c.popsWithSection);
        EXPECT_FALSE(editor->exitDialogShowing());
    }
    // Without changes the page pops at once, with no dialog
    int asked = 0;
    environment.askToSaveChanges = [&asked]() -> QCoro::Task<std::optional<bool>> {
        ++asked;
        co_return true;
    };
    pops = 0;
    auto clean = givenEditor({word(0, "a")});
    awaitOutcome(clean->requestExit());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(pops, 1);
}

TEST_F(SectionEditControllerTest, anOlderPlaybackEndingDoesNotClearTheNewerOne) {
    test::TaskGate firstEnds;
    test::TaskGate secondEnds;
    int plays = 0;
    // The first call waits on one gate and the second on the other, so the test decides which
    // playback ends first. The inner lambdas capture nothing and take the gate as a parameter,
    // which keeps the pointer in the coroutine frame.
    request.playWord = [&](WordData) -> QCoro::Task<> {
        return (++plays == 1 ? [](test::TaskGate* g) -> QCoro::Task<> { co_await g->wait(); }(&firstEnds)
                             : [](test::TaskGate* g) -> QCoro::Task<> { co_await g->wait(); }(&secondEnds));
    };
    auto editor = givenEditor({word(0, "a"), word(1, "b")});
    test::TaskProbe first(editor->playWordAudio(editor->section().wordsData[0]));
    test::TaskProbe second(editor->playWordAudio(editor->section().wordsData[1]));
    EXPECT_EQ(editor->playingWord(), 1);
    // The older playback ends while the newer one runs. It must clear the playing word only if
    // that word is still its own, so word 1 stays marked until the second gate opens.
    firstEnds.release();
    ASSERT_TRUE(first.done());
    EXPECT_EQ(editor->playingWord(), 1);
    secondEnds.release();
    ASSERT_TRUE(second.done());
    EXPECT_FALSE(editor->playingWord());
}

TEST_F(SectionEditControllerTest, aWordWithoutAudioWarnsWhenTheControllerPlaysItself) {
    // No playWord hook is set here, so the controller takes its own playback path, where an audio
    // source of spaces counts as missing.
    auto editor = givenEditor({word(0, "a")});
    WordData silent = editor->section().wordsData[0];
    silent.audioSrc = QStringLiteral("   ");
    awaitOutcome(editor->playWordAudio(silent));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].type, AppInfoMessageType::warn);
    EXPECT_FALSE(editor->playingWord());
}

// Time stamps of the practice-time tooltip.
TEST(SectionEditTimestamps, parseTable) {
    // Text without a zone is read as local time. Computing the expected values the same way keeps
    // the test independent of the machine's time zone.
    const qint64 local = QDateTime(QDate(2024, 3, 5), QTime(7, 8)).toSecsSinceEpoch();
    const qint64 withSeconds = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)).toSecsSinceEpoch();
    struct Case {
        const char* text;
        qint64 expected;
    };
    // Whole numbers come back unchanged, so 1709622480000 stays in milliseconds and the unit is
    // left for later code to settle. A prefix sets the base, which turns "0x10" into 16. Both
    // blank and unreadable text give 0, so 0 means that no time is known.
    const QList<Case> cases{
        {"", 0},
        {"   ", 0},
        {"1709622480", 1709622480},
        {"1709622480000", 1709622480000},
        {"-5", -5},
        {"0x10", 16},
        {"2024-03-05 07:08", local},
        {"2024-03-05    07:08", local},
        {"2024-03-05T07:08:09", withSeconds},
        {"2024-03-05T07:08:00Z",
         QDateTime(QDate(2024, 3, 5), QTime(7, 8), QTimeZone::utc()).toSecsSinceEpoch()},
        {"yesterday", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseSectionEditTimestamp(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

TEST(SectionEditTimestamps, formatReadsSecondsAndMilliseconds) {
    // With 59 seconds the expected minute is still 07:08, so seconds are cut off and not rounded.
    // The same instant in milliseconds is a thousand times larger and must give the same text.
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 59));
    EXPECT_EQ(formatSectionEditTimestamp(at.toSecsSinceEpoch()), "2024-03-05 07:08");
    EXPECT_EQ(formatSectionEditTimestamp(at.toMSecsSinceEpoch()), "2024-03-05 07:08");
}

TEST(SectionEditTimestamps, tooltipTakesTheNewestInstantWhateverItsUnit) {
    const QDateTime older(QDate(2024, 3, 5), QTime(7, 8));
    const QDateTime newer(QDate(2024, 3, 6), QTime(9, 30));
    WordData w;
    // A millisecond `time` must not outrank a newer answer stamped in seconds.
    w.time = QString::number(older.toMSecsSinceEpoch());
    w.inputHistory = {answer(QStringLiteral("x"), newer.toSecsSinceEpoch())};
    EXPECT_EQ(sectionEditPracticeTimeTooltip(w),
              UiI18n::tr(QStringLiteral("common.last.practice.dateValue"), {"2024-03-06 09:30"}));
    WordData blank;
    EXPECT_EQ(sectionEditPracticeTimeTooltip(blank),
              UiI18n::tr(QStringLiteral("common.last.practice.dateValue"),
                         {UiI18n::tr(QStringLiteral("common.no.records.yet"))}));
    WordData odd;
    // Text that cannot be read as a time is shown trimmed, rather than being replaced by the "no
    // records" text.
    odd.time = QStringLiteral("  last week ");
    EXPECT_EQ(sectionEditPracticeTimeTooltip(odd),
              UiI18n::tr(QStringLiteral("common.last.practice.dateValue"), {"last week"}));
}

}  // namespace
}  // namespace corvanta
