#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../../dictation_session/session/dictation_shell_views.h"
#include "fake_timers.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/page/dictation_page_state.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "l10n/uii18n.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

// Settings that note each save in the session log.
class SavingSettings final : public DictationPageSettingsControllerApi {
public:
    explicit SavingSettings(testing::SessionLog log) : m_log(std::move(log)) {}
    QCoro::Task<> save() override {
        m_log->append(QStringLiteral("save:settings"));
        co_return;
    }

private:
    testing::SessionLog m_log;
};

// The recording collaborators with the real study controller and notes view.
class StudyFactory : public testing::RecordingFactory {
public:
    explicit StudyFactory(testing::SessionLog log) : RecordingFactory(log), m_log(log) {}
    std::unique_ptr<DictationPageSettingsControllerApi> settings(Root&) override {
        return std::make_unique<SavingSettings>(m_log);
    }
    std::unique_ptr<DictationStudyControllerApi> study(Root& root) override {
        return DictationCollaboratorFactory::study(root);
    }
    Plain notes(Root& root, const DictationStudyPageData& data) override {
        return DictationCollaboratorFactory::notes(root, data);
    }

private:
    testing::SessionLog m_log;
};

// The dictation page's shell with a loaded section of three words and the study panel shown on
// the word list.
class StudyPaneViews : public testing::DictationShellViews {
protected:
    std::shared_ptr<DictationCollaboratorFactory> makeFactory() override {
        return std::make_shared<StudyFactory>(log);
    }

    void SetUp() override {
        DictationShellViews::SetUp();
        seedFruitWords();
        study = page->scope()->studyController();
        ASSERT_TRUE(study);
    }

    void resize(int width) {
        page->scope()->setWindowWidth(width);
        qobject_cast<QQuickItem*>(root.get())->setWidth(width);
        window.resize(width, 800);
    }

    QString emptyText() const {
        QQuickItem* empty = find(QStringLiteral("dictation-study-empty"));
        return empty ? empty->property("messageKey").toString() : QString();
    }

    DictationStudyController* study = nullptr;
};

// GIVEN the page 1280 wide with the panel shown WHEN it is drawn THEN the workspace and the
// panel with its six tabs and close button sit side by side (screenshot); choosing tab 3 switches
// the content at once and saves, without a page rebuild.
TEST_F(StudyPaneViews, thePanelSitsBesideTheWorkspaceAndItsTabsSwitchAtOnce) {
    showShell(1280);
    ASSERT_TRUE(shown(QStringLiteral("dictation-study-panel")));
    for (int tab = 0; tab < 6; ++tab) {
        EXPECT_TRUE(shown(QStringLiteral("dictation-study-tab-%1").arg(tab))) << tab;
    }
    EXPECT_TRUE(shown(QStringLiteral("dictation-study-panel-close")));
    EXPECT_TRUE(shown(QStringLiteral("dictation-study-panel-drawer-handle")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-workspace-controls")); }, 3000));
    testing::saveScreenshot(window, QStringLiteral("dictation_study_pane_1280.png"), 300);

    const int pageRevision = page->scope()->pageRevision();
    log->clear();
    // Tab 3 lies past the visible end of the scrolling tab bar at this width.
    QMetaObject::invokeMethod(find(QStringLiteral("dictation-study-tab-bar")), "change",
                              Q_ARG(int, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-study-tab-content-3")); }, 3000));
    EXPECT_EQ(study->studyPanelTab(), 3);
    EXPECT_TRUE(log->contains(QStringLiteral("save:settings"))) << log->join(u' ').toStdString();
    EXPECT_EQ(page->scope()->pageRevision(), pageRevision);
}

// GIVEN stored tabs WHEN the panel shows them THEN a tab out of 0..5 shows "learning.panel.content"
// and the note tabs without a current word show "study.no.current.word".
TEST_F(StudyPaneViews, tabsWithNothingToShowShowTheStudyEmptyState) {
    showShell(1280);
    study->chooseTab(9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return emptyText() == QStringLiteral("learning.panel.content"); }, 3000)) << emptyText().toStdString();
    page->runUpdate([this] { page->session()->state().currentIndex = 7; });
    study->chooseTab(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return emptyText() == QStringLiteral("study.no.current.word"); }, 3000)) << emptyText().toStdString();
}

// GIVEN focus mode beside a 460 panel WHEN the workspace is 539 wide THEN it is compact, with the
// image layer slot and no controls under the surface; at 540 it shows the controls.
TEST_F(StudyPaneViews, aWorkspaceUnderFiveHundredFortyIsCompact) {
    // The chrome keeps 20 on each side: a 1039 window leaves a 999 slot and a 539 workspace.
    showShell(1039);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-study-workspace-compact")); }, 3000));
    EXPECT_TRUE(find(QStringLiteral("dictation-compact-image-layer")));
    EXPECT_FALSE(shown(QStringLiteral("dictation-workspace-controls")));
    resize(1040);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-study-workspace-wide")); }, 3000));
    EXPECT_TRUE(shown(QStringLiteral("dictation-workspace-controls")));
}

// GIVEN the docked panel WHEN its close button is pressed THEN it hides, is saved and slides
// out, leaving the workspace the whole slot.
TEST_F(StudyPaneViews, theCloseButtonHidesTheDockedPanel) {
    showShell(1280);
    testing::clickCentre(&window, find(QStringLiteral("dictation-study-panel-close")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !study->showStudyPanel(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("dictation-study-panel-container")); }, 3000));
    EXPECT_EQ(find(QStringLiteral("dictation-study-workspace-slot"))->width(), 1240);
}

// GIVEN a narrow window WHEN the study button is pressed THEN the panel opens as a sheet on the
// stored tab; closing the panel closes that sheet and a second close does nothing.
TEST_F(StudyPaneViews, onANarrowWindowThePanelIsASheetThatClosingCloses) {
    showShell(420);
    study->chooseTab(5);
    page->scope()->openStudyPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-mobile-study-sheet")); }, 3000));
    EXPECT_TRUE(study->mobileSheetOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-study-tab-content-5")); }, 3000));
    testing::saveScreenshot(window, QStringLiteral("dictation_study_sheet_420.png"), 300);
    study->closeStudyPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("dictation-mobile-study-sheet")); }, 3000));
    EXPECT_FALSE(study->mobileSheetOpen());
    study->closeStudyPanel();
    EXPECT_TRUE(page->session());
}

// GIVEN the study sheet open on a narrow window, with no focus at all (as opened) or with the
// answer field holding it WHEN Escape is pressed THEN the sheet closes and the page stays; an
// Escape with no sheet closes nothing.
TEST_F(StudyPaneViews, escapeClosesTheSheetWhateverHoldsTheFocus) {
    showShell(420);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const bool fieldFocused : {false, true}) {
        SCOPED_TRACE(fieldFocused);
        page->scope()->openStudyPanel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("dictation-mobile-study-sheet")); }, 3000));
        if (fieldFocused) {
            QQuickItem* field = nullptr;
            for (QQuickItem* editor : testing::findItems(window.contentItem(), QStringLiteral("double-layer-editor"))) {
                if (editor->isVisible()) {
                    field = editor;
                }
            }
            ASSERT_TRUE(field);
            field->forceActiveFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));
        }
        QTest::keyClick(&window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("dictation-mobile-study-sheet")); }, 3000));
        EXPECT_FALSE(study->mobileSheetOpen());
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::qWait(50);
        EXPECT_TRUE(page->session());
        EXPECT_TRUE(shown(QStringLiteral("dictation-page-shell")));
    }
}

}  // namespace
}  // namespace corvanta
