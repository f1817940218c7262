#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../../dictation_session/session/dictation_shell_views.h"
#include "dictation_settings_panel_rules.h"
#include "fake_timers.h"
#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/page/dictation_page_images.h"
#include "pages/dictation/page/dictation_page_state.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

class FakeSoftKeyboard : public DictationSoftKeyboard {
public:
    bool visible() const override { return up; }
    void hide() override { ++hides; }
    void setUp(bool value) {
        up = value;
        Q_EMIT visibleChanged();
    }
    bool up = false;
    int hides = 0;
};

// The page's shell on a session whose collaborators are recording fakes; a loaded section of
// three words.
class PageViews : public testing::DictationShellViews {
protected:
    DictationSoftKeyboard* softKeyboard() override { return &keyboard; }

    void SetUp() override {
        DictationShellViews::SetUp();
        seedFruitWords();
    }

    // The shell with the settings panel over it, as DictationPage.qml hosts them.
    void showShellWithPanel(int width, int height = 800) {
        showRoot(R"(
            import QtQuick
            import Corvanta.DictationPage
            import Corvanta.DictationSettings
            Item {
                id: host
                property DictationPageScope scope
                DictationPageShell { anchors.fill: parent; scope: host.scope }
                DictationSettingsPanel {
                    objectName: "dictation-settings-panel"
                    layout: host.scope.settingsPanel
                    session: host.scope.session
                }
            })",
                 width, height);
    }
    QObject* panel() const {
        return root ? root->findChild<QObject*>(QStringLiteral("dictation-settings-panel"))
                    : nullptr;
    }
    bool panelOpen() const { return panel() && panel()->property("opened").toBool(); }

    FakeSoftKeyboard keyboard;
};

struct BarCase {
    int width;
    const char* shownItem;
    const char* absentItem;
};
class TopBarWidths : public PageViews, public ::testing::WithParamInterface<BarCase> {};

TEST_P(TopBarWidths, theBarTakesItsLayoutFromTheWindowWidth) {
    ASSERT_NO_FATAL_FAILURE(showShell(GetParam().width));
    EXPECT_TRUE(shown("dictation-page-scaffold"));
    EXPECT_TRUE(shown(GetParam().shownItem)) << GetParam().width;
    EXPECT_FALSE(shown(GetParam().absentItem)) << GetParam().width;
    testing::saveScreenshot(
        window, QStringLiteral("dictation_page_views_%1.png").arg(GetParam().width), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Views, TopBarWidths,
    ::testing::Values(BarCase{599, "dictation-compact-top-bar", "dictation-wide-top-bar"},
                      BarCase{600, "dictation-collapsed-menu", "dictation-wide-action-buttons"},
                      BarCase{1199, "dictation-collapsed-menu", "dictation-wide-action-buttons"},
                      BarCase{1200, "dictation-wide-action-buttons", "dictation-compact-top-bar"}));

TEST_F(PageViews, theSoftKeyboardHidesTheTopSlot) {
    ASSERT_NO_FATAL_FAILURE(showShell(1280));
    EXPECT_TRUE(shown("dictation-top-chrome-slot"));
    keyboard.setUp(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("dictation-top-chrome-slot"); }, 2000));
}

TEST_F(PageViews, aLoadingSectionShowsTheLoadingPage) {
    page->runUpdate([this] { page->session()->state().isLoading = true; });
    ASSERT_NO_FATAL_FAILURE(showShell(1280));
    EXPECT_TRUE(shown("dictation-loading-page"));
    EXPECT_FALSE(find("dictation-page-scaffold"));
}

// GIVEN the window's incubation controller WHEN the section has loaded THEN the loading page
// stays until the practice page is made over the next frames, and goes once it shows.
TEST_F(PageViews, theLoadedPageIsMadeBehindTheLoadingPage) {
    engine.setIncubationController(window.incubationController());
    page->runUpdate([this] { page->session()->state().isLoading = true; });
    ASSERT_NO_FATAL_FAILURE(showShell(1280));
    EXPECT_TRUE(shown("dictation-loading-page"));
    page->runUpdate([this] { page->session()->state().isLoading = false; });
    EXPECT_TRUE(shown("dictation-loading-page"));
    EXPECT_FALSE(find("dictation-page-scaffold"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-page-scaffold"); }, 5000));
    EXPECT_FALSE(find("dictation-loading-page"));
    EXPECT_TRUE(shown("dictation-top-chrome-slot"));
}

// GIVEN the answer field focused WHEN the completion dialog is presented THEN the field loses
// its focus and the keyboard is asked to hide first; the retry runs once and closes the dialog.
TEST_F(PageViews, theCompletionDialogRunsOneChoiceAfterClosing) {
    ASSERT_NO_FATAL_FAILURE(showShell(1280));
    // The page's own view of the dialog, as DictationPage.qml wires it.
    QObject::connect(
        page->completionDialog(), &DictationCompletionDialogPresenter::openRequested, &engine,
        [this](DictationCompletionDialogModel* model) {
            QQmlComponent component(
                &engine,
                QUrl(QStringLiteral("qrc:/Corvanta/DictationPage/DictationCompletionDialog.qml")));
            QObject* dialog = component.createWithInitialProperties(
                {{QStringLiteral("model"), QVariant::fromValue(model)},
                 {QStringLiteral("parent"), QVariant::fromValue(window.contentItem())}});
            ASSERT_TRUE(dialog) << component.errorString().toStdString();
            // As createObject(root) makes it: owned by its parent (without one the collector may
            // take it while it is open), and it destroys itself once closed.
            dialog->setParent(window.contentItem());
            QQmlEngine::setObjectOwnership(dialog, QQmlEngine::JavaScriptOwnership);
            QMetaObject::invokeMethod(dialog, "open");
        });
    DictationFocusNode* focus = page->session()->state().inputState->answerFocusNode;
    ASSERT_TRUE(focus);
    focus->requestFocus();
    int retries = 0;
    DictationCompletionRequest request;
    request.summary = {9, 7, 2};
    request.answerFocusNode = focus;
    request.onPracticeAgain = [&] { ++retries; };
    auto presented = std::make_shared<std::optional<test::Outcome<bool>>>();
    bool done = false;
    auto run = [](DictationCompletionDialogPresenter* presenter, DictationCompletionRequest r,
                  bool* finished) -> QCoro::Task<> {
        QCoro::Task<> presenting = presenter->present(std::move(r));
        co_await std::move(presenting);
        *finished = true;
    };
    QCoro::Task<> task = run(page->completionDialog(), request, &done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-completion-retry"); }, 3000));
    EXPECT_FALSE(focus->hasFocus());
    EXPECT_EQ(keyboard.hides, 1);
    testing::saveScreenshot(window, QStringLiteral("dictation_page_views_dialog.png"), 300);
    testing::clickCentre(&window, find("dictation-completion-retry"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 3000));
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(find("dictation-completion-retry"));
}

}  // namespace
}  // namespace corvanta

namespace corvanta {
namespace {

// GIVEN a wide window WHEN the top bar opens the mode tab THEN the dialog shows with the sidebar,
// the practice is paused once, every tab loads without a warning, and closing releases the
// session's route claim.
TEST_F(PageViews, theSettingsPanelOpensAsADialogInAWideWindow) {
    ASSERT_NO_FATAL_FAILURE(showShellWithPanel(1100));
    page->scope()->openSettingsTab(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-settings-sidebar-navigation"); }, 3000));
    EXPECT_TRUE(page->session()->settingsPanelRouteClaimed());
    EXPECT_TRUE(shown("dictation-practice-mode-select"));
    EXPECT_TRUE(shown("dictation-settings-close-button"));
    testing::saveScreenshot(window, QStringLiteral("dictation_settings_panel_wide.png"), 300);
    // The mode choices stand whole beside their short label: the card row has room for them.
    for (const char* name : {"dictation-practice-mode-select-control",
                             "dictation-vocabulary-range-select-control"}) {
        QQuickItem* choice = find(name);
        ASSERT_TRUE(choice) << name;
        EXPECT_GE(choice->width() + 1, choice->implicitWidth()) << name;
    }
    // A second request while it is open sets its tab but opens no second panel.
    page->scope()->openSettingsTab(2, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("dictation-settings-tab-2"); }, 3000));
    EXPECT_EQ(root->findChildren<QObject*>(QStringLiteral("dictation-settings-panel")).size(), 1);
    auto* layout = page->scope()->settingsPanel();
    for (const int tab : {0, 2, 3, 4}) {
        QMetaObject::invokeMethod(layout, "selectTab", Q_ARG(int, tab));
        const QString key = QStringLiteral("dictation-settings-tab-%1").arg(tab);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return shown(key.toLatin1().constData()); }, 3000)) << tab;
    }
    EXPECT_TRUE(shown("dictation-settings-shortcut-1-10"));
    testing::clickCentre(&window, find("dictation-settings-close-button"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->session()->settingsPanelRouteClaimed(); }, 3000));
}

// GIVEN the window's incubation controller WHEN the panel opens on the mode tab THEN the tab is
// made over the panel's fade-in, a card a step, and shows only once every card of it is there.
TEST_F(PageViews, theModeTabShowsOnlyWhole) {
    engine.setIncubationController(window.incubationController());
    ASSERT_NO_FATAL_FAILURE(showShellWithPanel(1100));
    page->scope()->openSettingsTab(1, false);
    const auto whole = [&] {
        for (const char* card : {"dictation-practice-mode-select",
                                 "dictation-listen-only-playback-card",
                                 "dictation-focus-wrong-answer-card", "dictation-shuffle-switch"}) {
            if (!find(card)) {
                return false;
            }
        }
        return true;
    };
    bool shownBeforeWhole = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const bool tabShown = shown("dictation-settings-tab-1");
            shownBeforeWhole = shownBeforeWhole || (tabShown && !whole());
            return tabShown;
        },
        5000));
    EXPECT_FALSE(shownBeforeWhole);
    EXPECT_TRUE(shown("dictation-practice-mode-select"));
    EXPECT_TRUE(shown("dictation-shuffle-switch"));
}

// GIVEN a narrow window WHEN the keyboard is up THEN the display tab stays shut; the mode tab
// opens the bottom sheet with the top navigation.
TEST_F(PageViews, theSettingsPanelIsABottomSheetInANarrowWindow) {
    ASSERT_NO_FATAL_FAILURE(showShellWithPanel(400, 800));
    keyboard.setUp(true);
    page->scope()->openSettingsTab(2, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->session()->settingsPanelRouteClaimed());
    keyboard.setUp(false);
    page->scope()->openSettingsTab(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-settings-top-navigation"); }, 3000));
    EXPECT_FALSE(shown("dictation-settings-sidebar-navigation"));
    EXPECT_TRUE(shown("dictation-settings-mobile-panel"));
    const QQuickItem* sheet = find("dictation-settings-mobile-panel");
    EXPECT_DOUBLE_EQ(sheet->height(), 580);
    testing::saveScreenshot(window, QStringLiteral("dictation_settings_panel_narrow.png"), 300);
}

// GIVEN the playback tab in English WHEN the accent is the mixed one, the longest label THEN the
// label stays inside its dropdown, and the dropdown inside the window, wide and narrow.
class AccentDropdownWidths : public PageViews, public ::testing::WithParamInterface<int> {};

TEST_P(AccentDropdownWidths, theMixedAccentsLabelStaysInsideItsDropdown) {
    ASSERT_FALSE(
        test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}})).error);
    ASSERT_NO_FATAL_FAILURE(showShellWithPanel(GetParam()));
    page->scope()->openPlaybackSettings();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("dictation-audio-accent-dropdown"); }, 5000));
    QQuickItem* dropdown = find("dictation-audio-accent-dropdown");
    dropdown->setProperty("value", QStringLiteral("mixed"));
    QQuickItem* label = testing::findItem(dropdown, QStringLiteral("p-dropdown-label"));
    ASSERT_TRUE(label);
    ASSERT_EQ(label->property("text").toString(), QStringLiteral("British and American mixed"));
    const QRectF box = testing::drawnSceneRect(dropdown);
    EXPECT_TRUE(box.contains(testing::drawnSceneRect(label)));
    EXPECT_TRUE(QRectF(0, 0, window.width(), window.height()).contains(box));
    testing::saveScreenshot(window, QStringLiteral("dictation_settings_accent_%1.png").arg(GetParam()),
                            300);
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, AccentDropdownWidths, ::testing::Values(1100, 400));

// GIVEN the window's incubation controller, so that the mode tab is made over frames as on the
// page WHEN the panel has opened on it THEN the start-word button takes the width the rule gives
// for its row's final width: in a wide dialog the whole width, in a narrow sheet a narrower one.
class StartWordButtonWidths : public PageViews, public ::testing::WithParamInterface<int> {};

TEST_P(StartWordButtonWidths, theButtonFollowsItsRowsSettledWidth) {
    engine.setIncubationController(window.incubationController());
    // The panel alone: the shell does not bear on its layout.
    ASSERT_NO_FATAL_FAILURE(showRoot(R"(
        import QtQuick
        import Corvanta.DictationPage
        import Corvanta.DictationSettings
        Item {
            id: host
            property DictationPageScope scope
            DictationSettingsPanel {
                objectName: "dictation-settings-panel"
                layout: host.scope.settingsPanel
                session: host.scope.session
            }
        })",
                                     GetParam(), 800));
    page->scope()->openSettingsTab(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelOpen() && shown("dictation-start-word-button"); },
                                5000));
    QQuickItem* button = find("dictation-start-word-button");
    QQuickItem* row = button->parentItem();
    ASSERT_TRUE(row && row->width() > 0);
    // The layouts settle over the next frames.
    const auto expected = [&] {
        return DictationSettingsPanelRules::wordSelectorButtonWidth(row->width());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(button->width() - expected()) < 0.5; }, 2000))
        << "button " << button->width() << " for a row of " << row->width();
    testing::saveScreenshot(
        window, QStringLiteral("dictation_settings_start_word_%1.png").arg(GetParam()), 300);
    if (GetParam() >= 1000) {
        EXPECT_DOUBLE_EQ(button->width(), 280);
    } else {
        EXPECT_LT(button->width(), 280);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, StartWordButtonWidths, ::testing::Values(1280, 400));

// GIVEN a phone in focus mode and a word without a picture THEN the hero layer shows the glow
// placeholder over the upper half.
TEST_F(PageViews, thePhoneHeroLayerShowsThePlaceholderForAWordWithoutPicture) {
    ASSERT_NO_FATAL_FAILURE(showShell(400));
    DictationImageLayerModel layerModel;
    layerModel.setScope(page->scope());
    EXPECT_TRUE(layerModel.shown());
    EXPECT_TRUE(layerModel.sources().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown("dictation-focus-mobile-hero-placeholder"); }, 3000));
    // A light phone shows the brand mark on plain white, without the glow.
    EXPECT_TRUE(shown("dictation-placeholder-brand"));
    EXPECT_FALSE(shown("dictation-glow-painter"));
    EXPECT_TRUE(find("dictation-image-preload-layer"));
    testing::saveScreenshot(window, QStringLiteral("dictation_phone_hero_layer.png"), 300);
}

}  // namespace
}  // namespace corvanta
