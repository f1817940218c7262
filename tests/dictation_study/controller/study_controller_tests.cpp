#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/study/dictation_notes_view.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/study/dictation_study_functions.h"
#include "task_outcome.h"
#include "theme_controller.h"

namespace corvanta {
namespace {

// A section controller that records the order of section loads in a shared log.
class RecordingSections : public DictationSectionControllerApi {
public:
    explicit RecordingSections(QStringList* log) : m_log(log) {}
    QCoro::Task<> applySelection(DictationSelection selection, bool showMessage, bool,
                                 bool requestModeSettings) override {
        m_log->append(QStringLiteral("load:%1:%2:%3")
                          .arg(selection.testIndex)
                          .arg(showMessage)
                          .arg(requestModeSettings));
        co_return;
    }

private:
    QStringList* m_log;
};

// Stands for the bottom sheet openMobileStudyPanel opened.
class FakeSheet : public QObject {
    Q_OBJECT
public:
    explicit FakeSheet(QStringList* log) : m_log(log) {}
    Q_INVOKABLE void close() { m_log->append(QStringLiteral("sheet:close")); }

private:
    QStringList* m_log;
};

WordData word(const char* text, const char* id = "w", qint64 originalIndex = 0) {
    WordData made;
    made.word = QString::fromUtf8(text);
    made.id = QString::fromUtf8(id);
    made.originalIndex = originalIndex;
    made.transStr = QStringLiteral("t-") + made.word;
    return made;
}

class StudyControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        notes = std::make_unique<DictationNotesView>(&state, DictationStudyPageData(), [] {});
        DictationStudyController::Inputs inputs;
        inputs.mounted = [this] { return mounted; };
        inputs.updateRunner = [this](std::function<void()> change) {
            // The page update does nothing once the page is gone.
            if (mounted) {
                ++updates;
                change();
            }
        };
        inputs.state = &state;
        inputs.sections = &sections;
        inputs.notes = notes.get();
        inputs.display = &display;
        inputs.save = [this] { ++saves; };
        inputs.mediaWidth = [this] { return width; };
        inputs.theme = &theme;
        controller = std::make_unique<DictationStudyController>(std::move(inputs));
    }

    void showOn(int tab) {
        display.showStudyPanel = true;
        display.studyPanelTab = tab;
    }

    QStringList log;
    DictationState state;
    DictationPageDisplaySettings display;
    RecordingSections sections{&log};
    ThemeController theme{nullptr};
    std::unique_ptr<DictationNotesView> notes;
    std::unique_ptr<DictationStudyController> controller;
    double width = 1280;
    bool mounted = true;
    int updates = 0;
    int saves = 0;
};

struct WidthCase {
    double width;
    bool narrowActionRuns;
};

// GIVEN windows around the 600 px boundary WHEN the study button is pressed THEN 600 and more
// toggle the docked panel and narrower windows run the narrow action instead.
TEST_F(StudyControllerTest, theDockedPanelToggleStartsAtSixHundredPixels) {
    for (const WidthCase c : {WidthCase{600, false}, WidthCase{599.5, true}, WidthCase{320, true}}) {
        width = c.width;
        display.showStudyPanel = false;
        int narrowRuns = 0;
        controller->openStudyPanel([&] { ++narrowRuns; });
        EXPECT_EQ(narrowRuns, c.narrowActionRuns ? 1 : 0) << c.width;
        EXPECT_EQ(display.showStudyPanel, !c.narrowActionRuns) << c.width;
    }
}

// GIVEN the docked panel on tab 3 WHEN the study button is pressed twice THEN it hides keeping
// tab 3, then shows on the word list; each press redraws and saves.
TEST_F(StudyControllerTest, openingTheDockedPanelAlwaysShowsTheWordList) {
    showOn(3);
    controller->openStudyPanel({});
    EXPECT_FALSE(display.showStudyPanel);
    EXPECT_EQ(display.studyPanelTab, 3);
    controller->openStudyPanel({});
    EXPECT_TRUE(display.showStudyPanel);
    EXPECT_EQ(display.studyPanelTab, 0);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(controller->studyPanelRevision(), 2);
}

struct WordListCase {
    bool shown;
    int tab;
    bool shownAfter;
    int tabAfter;
};

// GIVEN the panel in several states WHEN the word-list button is pressed THEN only a panel
// already showing the word list hides; anything else shows the word list.
TEST_F(StudyControllerTest, theWordListButtonHidesOnlyAShowingWordList) {
    for (const WordListCase c : {WordListCase{true, 2, true, 0}, WordListCase{true, 0, false, 0},
                                 WordListCase{false, 4, true, 0}}) {
        display.showStudyPanel = c.shown;
        display.studyPanelTab = c.tab;
        controller->openWordListPanel({});
        EXPECT_EQ(display.showStudyPanel, c.shownAfter) << c.shown << c.tab;
        EXPECT_EQ(display.studyPanelTab, c.tabAfter) << c.shown << c.tab;
    }
    EXPECT_EQ(saves, 3);
}

// GIVEN a docked panel WHEN the close button is pressed THEN the panel hides through the page
// update and is saved, without a panel redraw; after the page has gone nothing changes.
TEST_F(StudyControllerTest, closingHidesTheDockedPanelAndDoesNothingOnceThePageHasGone) {
    showOn(1);
    controller->closeStudyPanel();
    EXPECT_FALSE(display.showStudyPanel);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(controller->studyPanelRevision(), 0);

    showOn(1);
    mounted = false;
    controller->closeStudyPanel();
    controller->notifyStudyPanelChanged();
    EXPECT_TRUE(display.showStudyPanel);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(controller->studyPanelRevision(), 0);
}

// GIVEN a narrow window WHEN the panel is closed THEN only the sheet the controller opened
// closes, once; with no sheet open nothing is closed (the page's own route stays).
TEST_F(StudyControllerTest, onANarrowWindowClosingClosesOnlyTheOpenedSheet) {
    width = 400;
    controller->closeStudyPanel();
    EXPECT_TRUE(log.isEmpty());

    FakeSheet sheet(&log);
    controller->mobileSheetOpened(&sheet);
    controller->closeStudyPanel();
    controller->closeStudyPanel();
    EXPECT_EQ(log, QStringList{QStringLiteral("sheet:close")});
    EXPECT_EQ(saves, 0);

    // A sheet that closed by its own dismissal is forgotten.
    log.clear();
    FakeSheet other(&log);
    controller->mobileSheetOpened(&other);
    controller->mobileSheetClosed(&other);
    controller->closeStudyPanel();
    EXPECT_TRUE(log.isEmpty());
}

// GIVEN a section chosen in the panel WHEN the window is wide THEN the docked panel stays open;
// WHEN it is narrow THEN the sheet closes before the load starts. The load asks for the mode
// settings and shows its message.
TEST_F(StudyControllerTest, choosingASectionClosesOnlyANarrowSheetBeforeTheLoad) {
    showOn(0);
    DictationSelection selection;
    selection.testIndex = 4;
    ASSERT_FALSE(test::awaitOutcome(controller->selectSection(selection)).error);
    EXPECT_EQ(log, QStringList{QStringLiteral("load:4:1:1")});
    EXPECT_TRUE(display.showStudyPanel);

    log.clear();
    width = 500;
    FakeSheet sheet(&log);
    controller->mobileSheetOpened(&sheet);
    ASSERT_FALSE(test::awaitOutcome(controller->selectSection(selection)).error);
    EXPECT_EQ(log, (QStringList{QStringLiteral("sheet:close"), QStringLiteral("load:4:1:1")}));
}

// GIVEN no current word (an empty list, an index past it) WHEN the notes tabs build THEN both
// show "study.no.current.word"; with a word they key their views by its text.
TEST_F(StudyControllerTest, theNotesTabsFollowTheCurrentWord) {
    for (int index : {0, 3, -1}) {
        state.setWordList(index == 0 ? QList<WordData>() : QList<WordData>{word("apple")});
        state.currentIndex = index;
        for (int tab : {2, 3}) {
            const QVariantMap notesTab = controller->notesTab(tab);
            EXPECT_TRUE(notesTab.value(QStringLiteral("empty")).toBool()) << index << tab;
            EXPECT_EQ(notesTab.value(QStringLiteral("emptyTextKey")).toString(),
                      QStringLiteral("study.no.current.word"));
        }
    }
    state.setWordList({word("apple"), word("Pear")});
    state.currentIndex = 1;
    const QVariantMap learning = controller->notesTab(2);
    EXPECT_FALSE(learning.value(QStringLiteral("empty")).toBool());
    EXPECT_EQ(learning.value(QStringLiteral("viewKey")).toString(),
              QStringLiteral("dictation-learning-note-tiptap-Pear"));
    EXPECT_EQ(learning.value(QStringLiteral("translation")).toString(), QStringLiteral("t-Pear"));
    EXPECT_EQ(controller->notesTab(3).value(QStringLiteral("viewKey")).toString(),
              QStringLiteral("classmate-notes-Pear"));
}

// GIVEN a shown panel with cached hosts WHEN the theme mode changes THEN the hosts are dropped
// and the panel redraws, though none of its data changed; after dispose it no longer follows.
TEST_F(StudyControllerTest, aThemeModeChangeRedrawsThePanel) {
    QObject host;
    controller->cachePanelHost(&host);
    controller->cacheWordListHost(&host);
    theme.setThemeMode(ThemeController::ThemeMode::Dark);
    EXPECT_EQ(controller->studyPanelRevision(), 1);
    EXPECT_EQ(controller->cachedPanelHost(), nullptr);
    EXPECT_EQ(controller->cachedWordListHost(), nullptr);

    controller->dispose();
    theme.setThemeMode(ThemeController::ThemeMode::Light);
    EXPECT_EQ(controller->studyPanelRevision(), 1);
}

// GIVEN the record-section dialog's callback WHEN the docked panel is shown THEN it hides
// directly, redraws and saves; a hidden panel is left alone.
TEST_F(StudyControllerTest, recordingHidesTheDockedPanelFirst) {
    showOn(2);
    controller->hidePanelBeforeRecording();
    EXPECT_FALSE(display.showStudyPanel);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(saves, 1);
    controller->hidePanelBeforeRecording();
    EXPECT_EQ(saves, 1);
}

TEST(StudyFunctions, theWordKeyJoinsIdIndexAndTheLowerCasedWord) {
    EXPECT_EQ(dictationStudyWordKey(word("Hello World", "id-7", 12)),
              QStringLiteral("id-7:12:hello world"));
    EXPECT_EQ(dictationStudyWordKey(word("", "", 0)), QStringLiteral(":0:"));
}

}  // namespace
}  // namespace corvanta

#include "study_controller_tests.moc"
