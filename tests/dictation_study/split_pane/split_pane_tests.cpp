#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointingDevice>
#include <QTest>
#include <QThreadPool>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <memory>

#include "../../dictation_session/session/session_fakes.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/study/view/dictation_study_painters.h"
#include "pages/dictation/study/view/dictation_study_split_pane_state.h"
#include "qml_test_helpers.h"
#include "theme_controller.h"

namespace corvanta {
namespace {

using State = DictationStudySplitPaneState;

// A study controller on plain panel settings that counts its saves.
class PanelSettings {
public:
    explicit PanelSettings(double width, bool shown = true) {
        display.studyPanelWidth = width;
        display.showStudyPanel = shown;
        DictationStudyController::Inputs inputs;
        inputs.mounted = [] { return true; };
        inputs.state = &state;
        inputs.display = &display;
        inputs.save = [this] { ++saves; };
        inputs.mediaWidth = [] { return 1300.0; };
        inputs.theme = &theme;
        controller = std::make_unique<DictationStudyController>(std::move(inputs));
    }

    DictationState state;
    DictationPageDisplaySettings display;
    ThemeController theme{nullptr};
    std::unique_ptr<DictationStudyController> controller;
    int saves = 0;
};

struct ClampCase {
    double slot;
    double stored;
    double max;
    double width;
};

// GIVEN slots and stored widths WHEN the pane lays out THEN the maximum is the slot less 320
// clamped to 320..720 (a 600 slot: panel 320, workspace 280) and the stored width is left as
// it was until a drag.
TEST(SplitPaneState, thePanelWidthIsClampedToTheSlot) {
    for (const ClampCase c : {ClampCase{1000, 720, 680, 680}, ClampCase{1300, 460, 720, 460},
                              ClampCase{600, 460, 320, 320}, ClampCase{640, 900, 320, 320},
                              ClampCase{2000, 200, 720, 320}, ClampCase{400, 460, 320, 320}}) {
        PanelSettings settings(c.stored);
        State state;
        state.setController(settings.controller.get());
        state.setSlotWidth(c.slot);
        EXPECT_EQ(state.maxPanelWidth(), c.max) << c.slot;
        EXPECT_EQ(state.panelWidth(), c.width) << c.slot;
        EXPECT_EQ(settings.display.studyPanelWidth, c.stored) << c.slot;
    }
}

class SplitPaneDrag : public ::testing::Test {
protected:
    void SetUp() override {
        state.setController(settings.controller.get());
        state.setSlotWidth(1300);
        state.setFrameScheduler(frames);
    }

    PanelSettings settings{460};
    std::shared_ptr<testing::FakeFrames> frames = std::make_shared<testing::FakeFrames>();
    State state;
};

// GIVEN a 460 panel in a 1300 slot WHEN the handle is dragged 50 to the left in two updates of
// one frame THEN the layout changes once, at the frame, to 510, which is saved at the drag end.
TEST_F(SplitPaneDrag, dragUpdatesLandOncePerFrameAndTheEndSaves) {
    int layouts = 0;
    QObject::connect(&state, &State::geometryChanged, [&] { ++layouts; });
    state.startResize();
    EXPECT_TRUE(state.resizing());
    EXPECT_TRUE(state.handleActive());
    state.updateResize(-20);
    state.updateResize(-30);
    EXPECT_EQ(state.panelWidth(), 460);
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(frames->pending(), 1);
    frames->frame();
    EXPECT_EQ(state.panelWidth(), 510);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(settings.saves, 0);

    state.finishResize(true);
    EXPECT_FALSE(state.resizing());
    EXPECT_FALSE(state.handleActive());
    EXPECT_EQ(settings.display.studyPanelWidth, 510);
    EXPECT_EQ(settings.saves, 1);
    // A late frame after the drag changes nothing.
    frames->frame();
    EXPECT_EQ(state.panelWidth(), 510);
}

// GIVEN a drag WHEN it moves less than 0.1 THEN nothing is pending and nothing changes; WHEN
// it runs past the maximum THEN the width stops at 720.
TEST_F(SplitPaneDrag, tinyMovesAreIgnoredAndTheDragStopsAtTheMaximum) {
    state.startResize();
    state.updateResize(-0.05);
    frames->frame();
    EXPECT_EQ(state.panelWidth(), 460);
    state.updateResize(-1000);
    frames->frame();
    EXPECT_EQ(state.panelWidth(), 720);
    state.finishResize(true);
    EXPECT_EQ(settings.display.studyPanelWidth, 720);
}

// GIVEN a drag to 500 WHEN it is cancelled THEN the width stays on screen and in the settings
// controller but is not saved.
TEST_F(SplitPaneDrag, aCancelledDragKeepsTheWidthWithoutSaving) {
    state.startResize();
    state.updateResize(-40);
    state.cancelResize();
    EXPECT_EQ(state.panelWidth(), 500);
    EXPECT_EQ(settings.display.studyPanelWidth, 500);
    EXPECT_EQ(settings.saves, 0);
    EXPECT_FALSE(state.resizing());
    // An end without a drag only clears the highlight.
    state.setHandleActive(true);
    state.finishResize(true);
    EXPECT_FALSE(state.handleActive());
    EXPECT_EQ(settings.saves, 0);
}

// GIVEN a shown panel WHEN it is hidden THEN it stays in the layout until its slide ends; a
// width changed elsewhere reaches the layout; the override decides over the setting.
TEST_F(SplitPaneDrag, aHiddenPanelLeavesTheLayoutWhenItsSlideEnds) {
    EXPECT_TRUE(state.drawerMounted());
    settings.controller->closeStudyPanel();
    EXPECT_FALSE(state.panelVisible());
    EXPECT_TRUE(state.drawerMounted());
    state.slideFinished();
    EXPECT_FALSE(state.drawerMounted());

    settings.display.studyPanelWidth = 600;
    settings.controller->openStudyPanel({});
    EXPECT_TRUE(state.drawerMounted());
    EXPECT_EQ(state.panelWidth(), 600);

    state.setVisibilityOverride(false);
    EXPECT_FALSE(state.panelVisible());
    state.setVisibilityOverride(QVariant());
    EXPECT_TRUE(state.panelVisible());
}

// GIVEN a pane that has seen the light theme WHEN the design turns dark THEN the panel redraws,
// though nothing else changed; the first flag seen redraws nothing.
TEST_F(SplitPaneDrag, switchingBetweenLightAndDarkRedrawsThePanel) {
    state.setDark(false);
    EXPECT_EQ(settings.controller->studyPanelRevision(), 0);
    state.setDark(true);
    EXPECT_EQ(settings.controller->studyPanelRevision(), 1);
}

// Paints an item into an image with a margin round it, so that what spills over shows too.
QImage render(tessera::PPaintedItem& item, int margin) {
    QImage image(int(item.width()) + 2 * margin, int(item.height()) + 2 * margin,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(margin, margin);
    item.paint(&painter);
    return image;
}

// GIVEN the handle tab 24 by 84 WHEN painted THEN the body is filled, the top end flares (a
// corner pixel by the panel edge is filled, one further out is not), the left corners are
// round, the outline runs on the left but not down the right edge, and a shadow shows left.
TEST(StudyPainters, theHandleTabFlaresAndCastsItsShadowLeft) {
    DictationDrawerHandlePainter tab;
    tab.setSize(QSizeF(24, 84));
    tab.setFillColor(Qt::white);
    QImage plain = render(tab, 30);
    const auto at = [](const QImage& image, int x, int y) { return image.pixelColor(x + 30, y + 30); };
    EXPECT_EQ(at(plain, 12, 42), QColor(Qt::white));
    EXPECT_EQ(at(plain, 22, 2).alpha(), 255);
    EXPECT_EQ(at(plain, 15, 1).alpha(), 0);
    EXPECT_EQ(at(plain, 0, 10).alpha(), 0);
    EXPECT_EQ(at(plain, -3, 42).alpha(), 0);

    tab.setOutlineColor(QColor(0x5B, 0x5C, 0xF6));
    tab.setShadowColor(QColor(0, 0, 0, 120));
    QImage drawn = render(tab, 30);
    EXPECT_GT(at(drawn, -3, 42).alpha(), 0);
    EXPECT_LT(at(drawn, -3, 42).alpha(), 120);
    const QColor left = at(drawn, 0, 42);
    EXPECT_GT(left.blue(), left.red() + 40);
    EXPECT_EQ(at(drawn, 23, 42), QColor(Qt::white));
}

// One box pass by its definition: each channel the sum of the 2r + 1 pixels around, those off
// the image counted as zero, divided by their count.
QImage boxPassByDefinition(const QImage& in, int r, bool horizontal) {
    QImage out = in.copy();
    for (int y = 0; y < in.height(); ++y) {
        for (int x = 0; x < in.width(); ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int d = -r; d <= r; ++d) {
                const int sx = horizontal ? x + d : x;
                const int sy = horizontal ? y : y + d;
                if (sx < 0 || sy < 0 || sx >= in.width() || sy >= in.height()) {
                    continue;
                }
                const QRgb p = in.pixel(sx, sy);
                sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
            }
            const int span = 2 * r + 1;
            out.setPixel(x, y, qRgba(sum[0] / span, sum[1] / span, sum[2] / span, sum[3] / span));
        }
    }
    return out;
}

// GIVEN images smaller and larger than the blur's reach, some in bands of equal rows (a
// shadow's straight sides) longer or shorter than the blur's window, WHEN blurred THEN every
// pixel is that of three box passes each way by their definition.
TEST(StudyPainters, theBlurIsThreeBoxPassesEachWay) {
    struct Case {
        int w, h;
        double sigma;
        int radius;
        int band = 1;
    };
    for (const Case c : {Case{1, 1, 6, 6}, Case{3, 40, 6, 6}, Case{37, 23, 4, 4}, Case{64, 9, 1, 1},
                         Case{30, 100, 6, 6, 20}, Case{25, 61, 4, 4, 3}, Case{20, 50, 6, 6, 50}}) {
        QImage image(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
        quint32 seed = 12345;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int a = int(seed >> 24);
                const int v = a == 0 ? 0 : int((seed >> 8) & 0xff) % (a + 1);
                image.setPixel(x, y, qRgba(v, v / 2, a - v / 3, a));
            }
        }
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                image.setPixel(x, y, image.pixel(x, y - y % c.band));
            }
        }
        QImage expected = image;
        for (int pass = 0; pass < 3; ++pass) {
            expected = boxPassByDefinition(expected, c.radius, true);
            expected = boxPassByDefinition(expected, c.radius, false);
        }
        blurImage(image, c.sigma);
        EXPECT_EQ(image, expected) << c.w << "x" << c.h << " sigma " << c.sigma;
    }
}

// GIVEN the panel shadow WHEN painted THEN it shows beside the panel's left edge and fades out
// towards the right; no elevation or a transparent colour paints nothing.
TEST(StudyPainters, thePanelShadowFadesOutTowardsTheRight) {
    DictationRightPanelShadowPainter shadow;
    shadow.setSize(QSizeF(200, 300));
    shadow.setColor(QColor(0, 0, 0, 200));
    shadow.setElevation(6);
    const QImage image = render(shadow, 40);
    const int leftAlpha = image.pixelColor(40 - 3, 40 + 150).alpha();
    const int rightAlpha = image.pixelColor(40 + 200 + 3, 40 + 150).alpha();
    EXPECT_GT(leftAlpha, 20);
    EXPECT_LT(rightAlpha, leftAlpha / 4);
    EXPECT_EQ(image.pixelColor(40 + 200 + 39, 40 + 150).alpha(), 0);

    for (const auto& change : {std::function<void()>([&] { shadow.setElevation(0); }),
                               std::function<void()>([&] {
                                   shadow.setElevation(6);
                                   shadow.setColor(QColor(0, 0, 0, 0));
                               })}) {
        change();
        const QImage none = render(shadow, 40);
        EXPECT_EQ(none.pixelColor(40 - 3, 40 + 150).alpha(), 0);
    }
}

// GIVEN the panel shadow's layer made on a worker before its first paint WHEN painted as
// prepared, after a change it has not caught up with, or after one it has THEN every pixel is
// that of a shadow of the same size and look painted at once.
TEST(StudyPainters, thePanelShadowMadeAheadPaintsAsOneMadeAtOnce) {
    struct Case {
        const char* name;
        QSizeF painted;
        double elevation;
        bool caughtUp;
    };
    const QSizeF prepared(300.5, 420);
    for (const Case c : {Case{"as prepared", prepared, 6, false},
                         Case{"wider since", QSizeF(301.25, 420), 6, false},
                         Case{"lower since", prepared, 4, false},
                         Case{"wider and caught up", QSizeF(302, 421.5), 6, true}}) {
        DictationRightPanelShadowPainter ahead;
        ahead.setColor(QColor(0, 0, 0, 36));
        ahead.setElevation(6);
        ahead.setSize(prepared);
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
        ahead.setSize(c.painted);
        ahead.setElevation(c.elevation);
        if (c.caughtUp) {
            QCoreApplication::processEvents();
            QThreadPool::globalInstance()->waitForDone();
        }
        DictationRightPanelShadowPainter atOnce;
        atOnce.setColor(QColor(0, 0, 0, 36));
        atOnce.setElevation(c.elevation);
        atOnce.setSize(c.painted);
        const QImage drawn = render(ahead, 40);
        EXPECT_EQ(drawn, render(atOnce, 40)) << c.name;
        EXPECT_GT(drawn.pixelColor(40 - 3, 40 + 200).alpha(), 0) << c.name;
    }
}

// The split pane in an offscreen window 1300 wide, a plain workspace and panel.
class SplitPaneView : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        warnings = std::make_unique<testing::QmlWarningCollector>(&engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Corvanta.DictationStudy
            DictationDesktopSplitPane {
                workspace: Component { Rectangle { color: "#eef" } }
                panel: Component { Rectangle { color: "#fee" } }
            })",
                          QUrl(QStringLiteral("qrc:/split_pane_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        root.reset(component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(settings.controller.get())},
             {QStringLiteral("width"), 1300},
             {QStringLiteral("height"), 700}}));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        pane = qobject_cast<QQuickItem*>(root.get());
        pane->setParentItem(window.contentItem());
        window.resize(1300, 700);
        window.show();
        ASSERT_TRUE(testing::waitForFrame(window));
        state = pane->property("paneState").value<State*>();
        ASSERT_TRUE(state);
    }
    void TearDown() override {
        root.reset();
        const QStringList qml = warnings->warnings().filter(QStringLiteral(".qml"));
        EXPECT_TRUE(qml.isEmpty()) << qml.join(QLatin1Char('\n')).toStdString();
    }

    QPoint handleCentre() const {
        QQuickItem* tab = testing::findItem(window.contentItem(),
                                            QStringLiteral("dictation-study-panel-drawer-handle"));
        return tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint();
    }
    double workspaceWidth() const {
        return testing::findItem(window.contentItem(), QStringLiteral("dictation-study-workspace-slot"))
            ->width();
    }

    PanelSettings settings{460};
    QQmlEngine engine;
    std::unique_ptr<testing::QmlWarningCollector> warnings;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem* pane = nullptr;
    State* state = nullptr;
};

// GIVEN the pane 1300 wide with a 460 panel WHEN the handle is dragged 50 to the left with the
// mouse THEN the panel is 510 wide, the workspace 790, and 510 is saved at the release.
TEST_F(SplitPaneView, aMouseDragOnTheHandleResizesAndSaves) {
    EXPECT_EQ(workspaceWidth(), 840);
    const QPoint start = handleCentre();
    QTest::mousePress(&window, Qt::LeftButton, {}, start);
    for (int dx = 5; dx <= 50; dx += 5) {
        QTest::mouseMove(&window, start - QPoint(dx, 0));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->panelWidth() == 510.0; }, 3000)) << state->panelWidth();
    EXPECT_TRUE(state->resizing());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, start - QPoint(50, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.saves == 1; }, 3000)) << settings.saves;
    EXPECT_EQ(settings.display.studyPanelWidth, 510);
    EXPECT_FALSE(state->resizing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspaceWidth() == 790.0; }, 3000)) << workspaceWidth();
}

// GIVEN a touch drag under way WHEN the system cancels the touch THEN the drag is cancelled:
// the new width stays in effect and in memory, but nothing is saved.
TEST_F(SplitPaneView, aCancelledDragKeepsTheWidthUnsaved) {
    QPointingDevice* touch = QTest::createTouchDevice();
    const QPoint start = handleCentre();
    QTest::touchEvent(&window, touch).press(0, start);
    for (int dx = 5; dx <= 40; dx += 5) {
        QTest::touchEvent(&window, touch).move(0, start - QPoint(dx, 0));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->panelWidth() == 500.0; }, 3000))
        << state->panelWidth();
    QTouchEvent cancel(QEvent::TouchCancel, touch);
    QCoreApplication::sendEvent(&window, &cancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->resizing(); }, 3000));
    EXPECT_EQ(state->panelWidth(), 500);
    EXPECT_EQ(settings.display.studyPanelWidth, 500);
    EXPECT_EQ(settings.saves, 0);
}

// GIVEN a shown panel WHEN it is hidden THEN the workspace widens over the slide while the
// panel takes no input, and the panel leaves the layout when the slide ends.
TEST_F(SplitPaneView, hidingSlidesThePanelOutWithTheWorkspaceInStep) {
    QQuickItem* container =
        testing::findItem(window.contentItem(), QStringLiteral("dictation-study-panel-container"));
    ASSERT_TRUE(container);
    settings.controller->closeStudyPanel();
    EXPECT_FALSE(container->isEnabled());
    EXPECT_TRUE(state->drawerMounted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspaceWidth() > 840 && workspaceWidth() < 1300; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->drawerMounted(); }, 3000));
    EXPECT_EQ(workspaceWidth(), 1300);
    EXPECT_FALSE(container->isVisible());
}

}  // namespace
}  // namespace corvanta
