/*
 * Checks the decisions behind the dictation page as plain values, without loading QML: titles,
 * playback rows, control forms, top bar layouts, page updates, completion choices and recognition
 * dots. The rules that are functions of their inputs are tested through tables or direct calls,
 * with cases placed on both sides of a limit or arranged to show which condition wins. The update
 * runner, the completion dialog model and the recognition progress keep state between calls, so in
 * their tests the order of the calls is part of what is checked. Texts that depend on the
 * interface language are tested in a fixture that fixes that language first.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "../../shell/tool_chrome/chrome_test_support.h"
#include "l10n/uii18n.h"
#include "pages/dictation/completion/dictation_completion_dialog.h"
#include "pages/dictation/controls/dictation_playback_controls_rules.h"
#include "pages/dictation/voice/view/dictation_recognition_progress.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/page/dictation_page_rules.h"
#include "pages/dictation/progress/dictation_progress_texts.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/top_bar/dictation_top_bar_rules.h"

namespace corvanta {
namespace {

class PageTexts : public ::testing::Test {
protected:
    // The expected texts are partly looked up through UiI18n, so the language must be set before a
    // test body runs. A derived fixture with its own SetUp would have to call this one.
    void SetUp() override { testing::givenInterfaceLanguage(QStringLiteral("en")); }
    static QString numbered(int section) {
        // Looks up the same key with a one-based number instead of spelling out the wording, so a
        // reworded translation does not break the title tests.
        return UiI18n::tr(QStringLiteral("learningPlan.active.sectionTitle"), {section});
    }
};

// ---- Progress texts ------------------------------------------------------------------------

struct TitleCase {
    // Used only for failure output. The suites are instantiated without a name generator, so the
    // test names themselves carry an index such as TitleTable/0.
    const char* name;
    DictationProgressTitleInputs inputs;
    const char* progressTitle;
    // Empty: the numbered section title is expected, with {0} = testIndex + 1.
    const char* sectionTitle;
    // An empty string means that no book title is expected, which happens when it would only
    // repeat the section title.
    const char* bookTitle;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. Without it a failing case would be shown as raw bytes.
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

// The corpus name comes last here, although the struct takes it fourth, so that a row can leave it
// out. The defaults describe a first test in a named corpus; titles("B", "Ch", "", true, 2)
// changes only the index.
DictationProgressTitleInputs titles(const char* label, const char* chapter, const char* section,
                                    bool hasTest = true, int testIndex = 0,
                                    const char* corpus = "book") {
    // Aggregate initialisation goes by position, so this order must follow the field order of
    // DictationProgressTitleInputs. Two swapped strings would still compile.
    return {QString::fromUtf8(label),
            QString::fromUtf8(chapter),
            QString::fromUtf8(section),
            QString::fromUtf8(corpus),
            hasTest,
            testIndex};
}

// PageTexts already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would add a second Test base.
class TitleTable : public PageTexts, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTable, givesTheProgressSectionAndBookTitles) {
    const TitleCase& c = GetParam();
    EXPECT_EQ(progressTitle(c.inputs), QString::fromUtf8(c.progressTitle));
    const QString section = dictationSectionTitle(c.inputs);
    // A leading '#' stands for the numbered title and the rest is appended to it: "# · Ch" with
    // testIndex 2 becomes numbered(3) followed by " · Ch". Any other string is compared as
    // written. The UTF-8 conversion is needed for the middle dot.
    const QString expected = c.sectionTitle[0] == '#' ? numbered(c.inputs.testIndex + 1) +
                                                            QString::fromUtf8(c.sectionTitle + 1)
                                                      : QString::fromUtf8(c.sectionTitle);
    EXPECT_EQ(section, expected);
    // The book title depends on the section title, so the value just computed is passed in. For
    // label "Same" and section "Same" both would read alike, and the book title is empty.
    EXPECT_EQ(dictationBookTitle(c.inputs, section), QString::fromUtf8(c.bookTitle));
}

// The rows show where the three titles differ. The progress title keeps the label's spaces,
// shortens "Chapter 12" to "C12" and drops a blank section; the section title keeps the whole
// chapter and replaces a blank section by its number when there is a test. A chapter equal to the
// book stays in the progress title but not in the section title.
INSTANTIATE_TEST_SUITE_P(
    Progress, TitleTable,
    ::testing::Values(
        TitleCase{"chapterShortened", titles("Word Book", "Chapter 12", "Unit 1"),
                  "Word Book >> C12 >> Unit 1", "Unit 1 · Chapter 12", "Word Book"},
        TitleCase{"chapterCaseIgnored", titles("Word Book", "CHAPTER 7", "S"),
                  "Word Book >> C7 >> S", "S · CHAPTER 7", "Word Book"},
        TitleCase{"chapterWithMoreKept", titles("Word Book", "Chapter 7 Review", "S"),
                  "Word Book >> Chapter 7 Review >> S", "S · Chapter 7 Review", "Word Book"},
        TitleCase{"emptySectionLeftOut", titles("Word Book", "Chapter 2", "  "), "Word Book >> C2",
                  "# · Chapter 2", "Word Book"},
        // A section index of 2 shows as 3.
        TitleCase{"numberedSection", titles("B", "Ch", "", true, 2), "B >> Ch", "# · Ch", "B"},
        TitleCase{"labelUntrimmedInTitle", titles(" B ", "", "S"), " B  >> S", "S", "B"},
        TitleCase{"chapterEqualToBookLeftOut", titles("Words", "Words", "S"), "Words >> Words >> S",
                  "S", "Words"},
        TitleCase{"noSectionShowsTheBook", titles("Words", "", "", false), "Words", "Words", ""},
        TitleCase{"blankLabelFallsBackToCorpusName", titles(" ", "", "", false, 0, " corpus "), " ",
                  "corpus", ""},
        TitleCase{"bookEqualToSectionHasNoSubtitle", titles("Same", "", "Same"), "Same >> Same",
                  "Same", ""}));

// The inputs are filled by position: wrong-word, article and listen-only flags, then the mode
// name, then the long-sentence flag.
struct DescriptionCase {
    const char* name;
    DictationProgressModeInputs inputs;
    const char* key;
};
void PrintTo(const DescriptionCase& c, std::ostream* os) {
    *os << c.name;
}
// Compares translation keys, not translated texts, so it needs no interface language and does not
// use PageTexts.
class DescriptionTable : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionTable, theFirstMatchingModeWins) {
    EXPECT_EQ(progressDescriptionKey(GetParam().inputs), QString::fromUtf8(GetParam().key));
}

// To prove the precedence, each of the first four rows leaves the later long-sentence flag on, and
// "wrongWordOverAll" sets everything at once. The last two rows differ only in that flag, which
// separates long sentence from focus.
INSTANTIATE_TEST_SUITE_P(
    Progress, DescriptionTable,
    ::testing::Values(
        DescriptionCase{"wrongWordOverAll",
                        {true, true, true, "list", true},
                        "common.currently.wrong.wrongMode"},
        DescriptionCase{
            "article", {false, true, true, "list", true}, "article.intensive.listening.modeDesc"},
        DescriptionCase{
            "listenOnly", {false, false, true, "list", true}, "common.listen.only.modeDesc"},
        DescriptionCase{
            "list", {false, false, false, "list", true}, "common.list.dictation.modeDesc"},
        DescriptionCase{"longSentence",
                        {false, false, false, "focus", true},
                        "common.long.sentence.dictationModeDesc"},
        DescriptionCase{
            "focus", {false, false, false, "focus", false}, "common.focused.dictation.modeDesc"}));

TEST(ProgressMetrics, positionAccuracyAndBar) {
    // An empty list reads 0/0, not 1/0, although the index is otherwise shown one higher.
    EXPECT_EQ(progressPositionText(0, 0), QStringLiteral("0/0"));
    // A plain 0/0 division would give NaN, which never equals 0.0, so this also proves that the
    // empty case is handled separately.
    EXPECT_EQ(progressFraction(0, 0), 0.0);
    EXPECT_EQ(progressPositionText(2, 20), QStringLiteral("3/20"));
    // The current word counts as reached: index 2 of 20 gives 3 / 20 = 0.15, in step with the
    // "3/20" text above.
    EXPECT_DOUBLE_EQ(progressFraction(2, 20), 0.15);
    // The input is already a percentage, not a fraction: 200 / 3 = 66.666... is rounded to two
    // decimals, and a whole 100 still shows both.
    EXPECT_EQ(progressAccuracyText(200.0 / 3.0), QStringLiteral("66.67%"));
    EXPECT_EQ(progressAccuracyText(100), QStringLiteral("100.00%"));
}

TEST_F(PageTexts, listeningTitleJoinsSectionAndChapterElseTheLabel) {
    EXPECT_EQ(resolveListeningTitle(titles("Book", "Chapter A", "", true, 2)),
              numbered(3) + QStringLiteral(" · Chapter A"));
    // A blank chapter and no test leave nothing to join, so the label is used. With hasTest true
    // the empty section would have given a number instead.
    EXPECT_EQ(resolveListeningTitle(titles("Book", " ", "", false)), QStringLiteral("Book"));
}

// ---- Playback rows -------------------------------------------------------------------------

using Entry = DictationPlaybackEntry;
using Mode = DictationPlaybackControlsMode;

// The rows pin down what each mode drops. Focus mode loses the study panel when compact, while
// list mode keeps it. Compact focus has voice only with the docked input box. Listen-only removes
// voice and clear, and a compact long sentence offers clear in place of speed.
struct RowCase {
    const char* name;
    DictationPlaybackActionInputs inputs;
    // Compared as a whole vector, so an extra, missing or swapped entry fails. The order matters:
    // listening puts speed first, whereas the other modes put it after next.
    std::vector<Entry> row;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}
class RowTable : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowTable, givesTheEntriesInOrder) {
    EXPECT_EQ(buildDictationPlaybackActions(GetParam().inputs), GetParam().row);
}

// mode, compact, listenOnly, showDockedInput, hasStudyPanel, hasPlaylist
INSTANTIATE_TEST_SUITE_P(
    Controls, RowTable,
    ::testing::Values(
        RowCase{"focusDesktopWithStudy",
                {Mode::focus, false, false, false, true, false},
                {Entry::voice, Entry::studyPanel, Entry::previous, Entry::playPause, Entry::next,
                 Entry::speed, Entry::clear}},
        RowCase{"focusCompactInputBox",
                {Mode::focus, true, false, true, true, false},
                {Entry::voice, Entry::previous, Entry::playPause, Entry::next, Entry::speed}},
        RowCase{"focusCompactNoInputBox",
                {Mode::focus, true, false, false, false, false},
                {Entry::previous, Entry::playPause, Entry::next, Entry::speed}},
        RowCase{"focusListenOnly",
                {Mode::focus, false, true, true, true, false},
                {Entry::studyPanel, Entry::previous, Entry::playPause, Entry::next, Entry::speed}},
        RowCase{"listDesktop",
                {Mode::list, false, false, false, true, false},
                {Entry::studyPanel, Entry::previous, Entry::playPause, Entry::next, Entry::speed}},
        RowCase{"listCompactKeepsStudy",
                {Mode::list, true, false, false, true, false},
                {Entry::studyPanel, Entry::previous, Entry::playPause, Entry::next, Entry::speed}},
        RowCase{"longSentenceCompact",
                {Mode::longSentence, true, false, false, false, false},
                {Entry::voice, Entry::previous, Entry::playPause, Entry::next, Entry::clear}},
        RowCase{"longSentenceDesktopNoStudy",
                {Mode::longSentence, false, false, false, false, false},
                {Entry::voice, Entry::previous, Entry::playPause, Entry::next, Entry::speed}},
        RowCase{"articleListenOnly",
                {Mode::article, false, true, false, true, false},
                {Entry::studyPanel, Entry::previous, Entry::playPause, Entry::next, Entry::speed}},
        RowCase{"listeningWithPlaylist",
                {Mode::listening, true, false, false, false, true},
                {Entry::speed, Entry::previous, Entry::playPause, Entry::next, Entry::playlist}}));

TEST(PlaybackMetrics, scaleOnePointTwoOnTheDesktop) {
    const DictationPlaybackMetrics desktop = dictationPlaybackMetrics(1.2, false);
    // At scale 1.2 the expected sizes are 1.2 times 65, 40, 30, 25 and 20. The product with 1.2 is
    // not exact in binary, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(desktop.playDiameter, 78);
    EXPECT_DOUBLE_EQ(desktop.button, 48);
    EXPECT_DOUBLE_EQ(desktop.buttonIcon, 36);
    EXPECT_DOUBLE_EQ(desktop.gap, 30);
    EXPECT_DOUBLE_EQ(desktop.playGap, 24);
    // Taken at scale 1.0, so the expected 55 and 20 are the compact sizes themselves with no
    // factor in them.
    const DictationPlaybackMetrics compact = dictationPlaybackMetrics(1.0, true);
    EXPECT_DOUBLE_EQ(compact.playDiameter, 55);
    EXPECT_DOUBLE_EQ(compact.gap, 20);
}

// ---- Controls form -------------------------------------------------------------------------

struct FormCase {
    const char* name;
    double width;
    // Forces a mobile form even at a width that would otherwise give the desktop one.
    bool compact;
    const char* mode;
    bool tokenized;
    DictationControlsForm form;
};
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}
class FormTable : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormTable, choosesTheForm) {
    const FormCase& c = GetParam();
    EXPECT_EQ(
        resolveDictationControlsForm(c.width, c.compact, QString::fromUtf8(c.mode), c.tokenized),
        c.form);
}

// The limit lies at 600: 599 is mobile and 600 is desktop unless compact is set. Among the mobile
// forms, only focus mode without tokenized input gets the docked one; tokenized focus and list
// both get the bottom bar.
INSTANTIATE_TEST_SUITE_P(Controls, FormTable,
                         ::testing::Values(FormCase{"phoneFocus", 599, false, "focus", false,
                                                    DictationControlsForm::mobileFocusDocked},
                                           FormCase{"phoneTokenized", 599, false, "focus", true,
                                                    DictationControlsForm::mobileBottomBar},
                                           FormCase{"phoneList", 599, false, "list", false,
                                                    DictationControlsForm::mobileBottomBar},
                                           FormCase{"desktopAt600", 600, false, "focus", false,
                                                    DictationControlsForm::desktop},
                                           FormCase{"forcedCompactAt600", 600, true, "focus", false,
                                                    DictationControlsForm::mobileFocusDocked}));

TEST(ControlsForm, desktopWidthThresholdFollowsTheScaleAndListModeIsAlwaysWide) {
    // The same 410 is too narrow at scale 1.0 and wide enough at 0.95. For a limit proportional to
    // the scale, that places it between 410 and about 431.6 at scale 1.0.
    EXPECT_FALSE(dictationDesktopControlsWide(410, 1.0, QStringLiteral("focus")));
    EXPECT_TRUE(dictationDesktopControlsWide(410, 0.95, QStringLiteral("focus")));
    // 300 is well below the width that was refused in focus mode at this scale, so the result can
    // come only from the list mode.
    EXPECT_TRUE(dictationDesktopControlsWide(300, 1.0, QStringLiteral("list")));
}

TEST(ControlsMode, articleThenListThenLongSentence) {
    // All three conditions hold here, and each following call removes the winner of the one
    // before, so the calls together prove the order.
    EXPECT_EQ(resolvePlaybackControlsMode(true, QStringLiteral("list"), true), Mode::article);
    EXPECT_EQ(resolvePlaybackControlsMode(false, QStringLiteral("list"), true), Mode::list);
    EXPECT_EQ(resolvePlaybackControlsMode(false, QStringLiteral("focus"), true),
              Mode::longSentence);
    EXPECT_EQ(resolvePlaybackControlsMode(false, QStringLiteral("focus"), false), Mode::focus);
}

// ---- Top bar -------------------------------------------------------------------------------

struct BarCase {
    double width;
    bool listenOnly;
    DictationTopBarLayout layout;
};
// views_tests.cpp has a BarCase with other fields. The anonymous namespaces keep the two types
// apart when both files are linked into one program.
class BarTable : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarTable, choosesTheLayout) {
    EXPECT_EQ(dictationTopBarLayout(GetParam().width, GetParam().listenOnly), GetParam().layout);
}

// Both limits belong to the wider layout: 600 already gives wideMenu and 1200 wideButtons.
// Listen-only keeps the menu even at 1400, far beyond the second limit.
INSTANTIATE_TEST_SUITE_P(TopBar, BarTable,
                         ::testing::Values(BarCase{599, false, DictationTopBarLayout::compact},
                                           BarCase{600, false, DictationTopBarLayout::wideMenu},
                                           BarCase{1199, false, DictationTopBarLayout::wideMenu},
                                           BarCase{1200, false, DictationTopBarLayout::wideButtons},
                                           BarCase{1400, true, DictationTopBarLayout::wideMenu}));

TEST(CollapsedMenu, displayDoesNothingWhenTheKeyboardWasUp) {
    // The two flags are whether the keyboard was up and whether this is a phone. Only the first
    // changes between these calls, so it alone suppresses the action.
    EXPECT_FALSE(dictationCollapsedMenuChoice(QStringLiteral("display"), true, true).action);
    EXPECT_EQ(dictationCollapsedMenuChoice(QStringLiteral("display"), false, true).action,
              DictationTopBarAction::displaySettings);
}

TEST(CollapsedMenu, panelEntriesEnableTheDesktopPanelsOnlyOffPhones) {
    const auto pad = dictationCollapsedMenuChoice(QStringLiteral("word_list"), false, false);
    EXPECT_TRUE(pad.enableDesktopPanels);
    EXPECT_EQ(pad.action, DictationTopBarAction::wordList);
    EXPECT_FALSE(dictationCollapsedMenuChoice(QStringLiteral("study_review"), false, true)
                     .enableDesktopPanels);
    // Settings opens no side panel, so the flag stays off here too, although the device is no
    // phone.
    EXPECT_FALSE(
        dictationCollapsedMenuChoice(QStringLiteral("settings"), false, false).enableDesktopPanels);
    // Compares the order as well as the set, since the list gives the entries as the menu holds
    // them.
    EXPECT_EQ(dictationCollapsedMenuValues(),
              QStringList({"word_list", "study_review", "display", "settings", "feedback"}));
}

// ---- Fast path and update runner -----------------------------------------------------------

// A list-mode state with real words, a display-settings value and a runner over them.
class UpdateRunner : public ::testing::Test {
protected:
    void SetUp() override {
        QList<WordData> words;
        for (int i = 0; i < 5; ++i) {
            WordData word;
            word.word = QStringLiteral("w%1").arg(i);
            words.append(word);
        }
        state.setWordList(words);
        // List mode and a finished load are both needed for the fast path. Without either of them
        // every run would rebuild the page, and the tests of partial redraws would have nothing to
        // see.
        state.modeState->activeMode = QStringLiteral("list");
        state.isLoading = false;
        // The runner gets callbacks, not values, so whatever a test changes in the fixture is seen
        // at the next run.
        DictationPageUpdateRunner::Reads reads;
        reads.mounted = [this] { return mounted; };
        reads.state = [this] { return &state; };
        reads.snapshot = [this] { return captureListSurfaceState(state, display, true); };
        reads.showStudyPanel = [this] { return display.showStudyPanel; };
        // Counted apart from the runner's own pageRevision, so that a test can check that the
        // revision and the notification go together.
        reads.pageRebuilt = [this] { ++rebuilds; };
        runner = std::make_unique<DictationPageUpdateRunner>(std::move(reads));
    }

    DictationState state;
    DictationPageDisplaySettings display;
    bool mounted = true;
    int rebuilds = 0;
    // Declared last and therefore destroyed first: its callbacks refer to the state, display and
    // counters above it.
    std::unique_ptr<DictationPageUpdateRunner> runner;
};

TEST_F(UpdateRunner, typingInTheListRedrawsOnlyTheListSurface) {
    // Attached before the first run, so the count at the end covers both runs.
    QSignalSpy listSurface(&state, &DictationState::listSurfaceRevisionChanged);
    // The selected row is part of the list snapshot, so the captures before and after this change
    // differ. The page itself can stay as it is because the fast path holds and the study panel
    // has not moved.
    runner->run([this] { state.inputState->activeListIndex = 2; });
    EXPECT_EQ(runner->pageRevision(), 0);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(state.listSurfaceRevision(), 1);
    // An unchanged snapshot redraws nothing.
    runner->run([] {});
    EXPECT_EQ(state.listSurfaceRevision(), 1);
    EXPECT_EQ(listSurface.count(), 1);
}

TEST_F(UpdateRunner, showingTheStudyPanelRebuildsThePage) {
    // Toggled rather than set, so it is a real change whatever the default is.
    runner->run([this] { display.showStudyPanel = !display.showStudyPanel; });
    EXPECT_EQ(runner->pageRevision(), 1);
    EXPECT_EQ(rebuilds, 1);
    // The toggle leaves the list snapshot equal, so the page is rebuilt without counting a
    // list-surface build.
    EXPECT_EQ(runner->listSurfaceBuildRevision(), 0);
    EXPECT_EQ(state.listSurfaceRevision(), 0);
}

TEST_F(UpdateRunner, listenOnlyOrLoadingAlwaysRebuild) {
    // Set outside the runner, so the fast path is already off before the run. The empty change
    // that follows shows that the rebuild comes from the state and not from a difference.
    state.modeState->listenOnlyActive = true;
    runner->run([] {});
    EXPECT_EQ(runner->pageRevision(), 1);
    state.modeState->listenOnlyActive = false;
    state.isLoading = true;
    runner->run([] {});
    EXPECT_EQ(runner->pageRevision(), 2);
    // A rebuild with a changed snapshot counts a list-surface build too.
    runner->run([this] { state.currentIndex = 3; });
    // isLoading is still true from above, which is why this run rebuilds the page. The new
    // currentIndex changes the snapshot, and that raises the list-surface build count from 0 to 1.
    EXPECT_EQ(runner->pageRevision(), 3);
    EXPECT_EQ(runner->listSurfaceBuildRevision(), 1);
}

TEST_F(UpdateRunner, leavingTheFastPathRebuilds) {
    // The fast path holds before this change but not after it, so checking only the state before
    // the run would miss the rebuild.
    runner->run([this] { state.modeState->activeMode = QStringLiteral("focus"); });
    EXPECT_EQ(runner->pageRevision(), 1);
}

TEST_F(UpdateRunner, aChangeAfterThePageHasGoneDoesNotRun) {
    mounted = false;
    bool ran = false;
    runner->run([&] { ran = true; });
    // The change itself is skipped, not just the redraw, so a late callback cannot alter the state
    // of a page that is gone.
    EXPECT_FALSE(ran);
}

TEST_F(UpdateRunner, aReplacedWordCountsThoughTheListKeepsItsLength) {
    const DictationListSurfaceSnapshot before = captureListSurfaceState(state, display, true);
    WordData changed = state.wordList().at(0);
    changed.word = QStringLiteral("new");
    QList<WordData> words = state.wordList();
    // QList shares its data until it is written to, so this write gives the local list its own
    // copy. The state keeps the old word until setWordList.
    words[0] = changed;
    state.setWordList(words);
    // There are still five words, so a snapshot that compared only the length would miss the
    // replacement and leave the old word on the screen.
    EXPECT_FALSE(captureListSurfaceState(state, display, true) == before);
    // Two captures of an untouched state have to be equal, otherwise every run would redraw the
    // list.
    EXPECT_TRUE(captureListSurfaceState(state, display, true) ==
                captureListSurfaceState(state, display, true));
}

TEST(FastPath, globalBuildUnlessTheFastPathHeldAndTheStudyPanelStayed) {
    DictationState state;
    state.isLoading = false;
    state.modeState->activeMode = QStringLiteral("list");
    // The arguments are whether the fast path held before, the study panel before, the state after
    // the change and the study panel after it. This is the one combination here that avoids a
    // global build; each check below breaks a single condition.
    EXPECT_FALSE(dictationPageMutationRequiresGlobalBuild(true, true, state, true));
    EXPECT_TRUE(dictationPageMutationRequiresGlobalBuild(false, true, state, true));
    EXPECT_TRUE(dictationPageMutationRequiresGlobalBuild(true, true, state, false));
    state.modeState->listenOnlyActive = true;
    EXPECT_TRUE(dictationPageMutationRequiresGlobalBuild(true, true, state, true));
}

// ---- Completion dialog ---------------------------------------------------------------------

TEST(CompletionSummary, accuracyAndWrongCount) {
    // No answers give 0, where dividing 0 by 0 would give NaN and fail the comparison.
    EXPECT_EQ(dictationCompletionAccuracy({0, 0, 0}), 0.0);
    EXPECT_EQ(dictationCompletionWrong({0, 0, 0}), 0);
    // Five correct out of three would be about 166.7 percent, so the result is capped at 100. The
    // wrong count below likewise stays at 0, where 3 - 5 would give -2.
    EXPECT_EQ(dictationCompletionAccuracy({3, 5, 0}), 100.0);
    EXPECT_EQ(dictationCompletionWrong({3, 5, 0}), 0);
    EXPECT_DOUBLE_EQ(dictationCompletionAccuracy({9, 7, 2}), 7.0 / 9.0 * 100.0);
    EXPECT_EQ(dictationCompletionWrong({9, 7, 2}), 2);
}

TEST(CompletionDialog, theFirstChoiceClosesFirstAndRunsOnceTheRestAreIgnored) {
    // Declared before the model, which is then destroyed first, so the lambdas that hold
    // references to the log do not outlive it.
    QStringList log;
    DictationCompletionRequest request;
    request.summary = {9, 7, 2};
    request.onPracticeAgain = [&] { log.append(QStringLiteral("again")); };
    request.onNextSection = [&] { log.append(QStringLiteral("next")); };
    request.onExport = [&](const QString& action) { log.append(action); };
    DictationCompletionDialogModel model(request);
    QObject::connect(&model, &DictationCompletionDialogModel::closeRequested,
                     [&] { log.append(QStringLiteral("closing")); });
    // The first choice wins. It emits closeRequested before it runs its action, so "closing" comes
    // before "pdf" in the log.
    model.exportWrongWords(QStringLiteral("pdf"));
    model.practiceAgain();
    model.nextSection();
    // Already closing, so this emits no second closeRequested; the log would otherwise have
    // another "closing" entry.
    model.close();
    EXPECT_EQ(log, QStringList({"closing", "pdf"}));
}

TEST(CompletionDialog, theCloseButtonRunsNoAction) {
    int actions = 0;
    DictationCompletionRequest request;
    request.onPracticeAgain = [&] { ++actions; };
    DictationCompletionDialogModel model(request);
    model.close();
    // Closing uses up the single choice just as an action does, so a click that arrives while the
    // dialog is going away starts nothing.
    model.practiceAgain();
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(model.isClosing());
}

// ---- Recognition progress ------------------------------------------------------------------

TEST_F(PageTexts, recognitionDotsRunThreeThenNoneThenOne) {
    // The ticks are given by hand, so the test waits for no timer. The text starts with the full
    // three dots, and the first tick wraps to none.
    DictationRecognitionProgressState progress;
    const QString base = UiI18n::tr(QStringLiteral("common.browser.voice.recognitionInProgress"));
    EXPECT_EQ(progress.text(), base + QStringLiteral("..."));
    progress.tick();
    EXPECT_EQ(progress.text(), base);
    progress.tick();
    EXPECT_EQ(progress.text(), base + QStringLiteral("."));
}

}  // namespace
}  // namespace corvanta
