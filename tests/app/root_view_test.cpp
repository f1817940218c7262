#include <QFont>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "eventually.h"
#include "font_match_log.h"
#include "qml_test_helpers.h"
#include "view_controller.h"

namespace {

// The root view, once the module has put it in place after its first frame.
QQuickItem* rootViewAfterFirstFrame(QQuickWindow* window) {
    window->show();
    QQuickItem* root = nullptr;
    QTest::qWaitFor(
        [&] {
            root = corvanta::testing::findItem(window->contentItem(), "corvanta-root-view");
            return root != nullptr;
        },
        10000);
    return root;
}

TEST(AppModule, ShowsItsRootViewWithoutQmlWarnings) {
    // GIVEN the module as built, in the data folder beside the host
    velo::Project project(QStringLiteral(CORVANTA_TEST_BIN_DIR "/data"));
    std::unique_ptr<velo::ViewController> controller;
    QQuickItem* root = nullptr;
    QStringList warnings;
    {
        QQmlEngine probe;  // keeps the collector's process-wide handler for the start
        corvanta::testing::QmlWarningCollector collector(&probe);
        controller = std::make_unique<velo::ViewController>(400, 300, project);
        ASSERT_NE(controller->engine(), nullptr) << controller->errorString().toStdString();
        root = rootViewAfterFirstFrame(controller->view()->nativeWindow());
        warnings = collector.warnings();
    }
    // Loading the module after the application object exists starts the web view's library
    // late; the host starts it first, this test process cannot.
    warnings.removeIf([](const QString& warning) {
        return warning.startsWith(QStringLiteral("Qt WebEngine seems to be initialized from a plugin"));
    });

    // THEN the root view took the window after the first frame, filling it, and nothing said a word
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    ASSERT_NE(root, nullptr);
    QQuickWindow* window = controller->view()->nativeWindow();
    ASSERT_TRUE(corvanta::testing::waitForFrame(*window));
    EXPECT_EQ(root->width(), 400);
    EXPECT_EQ(root->height(), 300);
    window->grabWindow().save("app_root_view.png");
}

// The window's width when it draws its first frame: the host's, or narrower after the entry ran
// (where the splash's texts are smaller).
class AppModuleFirstFrame : public ::testing::TestWithParam<int> {};

TEST_P(AppModuleFirstFrame, DrawsTheLoadingPagesSplashFirstAndTheRootViewReplacesItUnseen) {
    // GIVEN the module's entry run in a window of the host's size, then made that wide
    velo::Project project(QStringLiteral(CORVANTA_TEST_BIN_DIR "/data"));
    velo::ViewController controller(1280, 720, project);
    ASSERT_NE(controller.engine(), nullptr) << controller.errorString().toStdString();
    QQuickWindow* window = controller.view()->nativeWindow();
    window->resize(GetParam(), 720);

    // THEN the first frame is the splash of Qt Quick alone, the root view not made yet
    EXPECT_EQ(corvanta::testing::findItem(window->contentItem(), "corvanta-root-view"), nullptr);
    QPointer<QQuickItem> firstFrame =
        corvanta::testing::findItem(window->contentItem(), "app-startup-first-frame");
    ASSERT_FALSE(firstFrame.isNull());

    // WHEN the window draws it (grabbed as it is drawn, before the queued hand-over) and the root
    // view takes its place
    QImage first;
    QMetaObject::Connection grab = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            QObject::disconnect(grab);
            first = window->grabWindow();
        },
        Qt::DirectConnection);
    QQuickItem* root = rootViewAfterFirstFrame(window);
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(first.isNull());

    // THEN the splash is gone in the same turn, and the root view's loading page draws the same
    // pixels (its bars still at rest: they stretch from 300 ms after their start)
    EXPECT_TRUE(firstFrame.isNull());
    const QImage replaced = window->grabWindow();
    QQuickItem* bar = corvanta::testing::findItem(root, "p-splash-segment-blue");
    ASSERT_NE(bar, nullptr);
    if (bar->width() != 18) {
        GTEST_SKIP() << "the bars had started to stretch before the grab";
    }
    ASSERT_EQ(first.size(), replaced.size());
    int differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            differing += first.pixel(x, y) != replaced.pixel(x, y) ? 1 : 0;
        }
    }
    if (differing != 0) {
        first.save(QStringLiteral("app_first_frame_%1.png").arg(GetParam()));
        replaced.save(QStringLiteral("app_first_frame_replaced_%1.png").arg(GetParam()));
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, AppModuleFirstFrame, ::testing::Values(1280, 900));

TEST(AppModule, BeginsItsStartUpOnlyAfterTheHostsNextFrameWork) {
    // GIVEN the module's entry run, and a next-frame callback set as the host sets its own
    // (after the module's entry), which reads the start-up stage the loading page shows
    velo::Project project(QStringLiteral(CORVANTA_TEST_BIN_DIR "/data"));
    velo::ViewController controller(400, 300, project);
    ASSERT_NE(controller.engine(), nullptr) << controller.errorString().toStdString();
    QQuickWindow* window = controller.view()->nativeWindow();
    QQmlComponent reader(controller.engine()->qmlEngine());
    reader.setData("import QtQml\nimport Corvanta.Startup\nQtObject { readonly property string "
                   "stage: AppStartupProgress.active ? AppStartupProgress.message : \"\" }",
                   QUrl());
    std::unique_ptr<QObject> stage(reader.create());
    ASSERT_TRUE(stage) << reader.errorString().toStdString();
    ASSERT_TRUE(stage->property("stage").toString().isEmpty());
    std::optional<QString> stageAtCallback;
    controller.engine()->setNextFrameCallback(
        [&] { stageAtCallback = stage->property("stage").toString(); });

    // WHEN the first frame is drawn
    window->show();
    ASSERT_EVENTUALLY(stageAtCallback.has_value(), 5000);

    // THEN the callback ran before the start-up began, and the start-up begins after it
    EXPECT_TRUE(stageAtCallback->isEmpty()) << stageAtCallback->toStdString();
    EXPECT_EVENTUALLY(!stage->property("stage").toString().isEmpty(), 5000);
}

TEST(AppModule, LaysItsFirstPageOutOnlyAtTheWindowsSize) {
    // GIVEN the font database's matching reported while the module starts in a 1280-wide window
    velo::Project project(QStringLiteral(CORVANTA_TEST_BIN_DIR "/data"));
    std::vector<corvanta::testing::FontMatchLog::Request> requests;
    std::unique_ptr<velo::ViewController> controller;
    {
        corvanta::testing::FontMatchLog log;
        controller = std::make_unique<velo::ViewController>(1280, 720, project);
        requests = log.requests();
    }
    ASSERT_NE(controller->engine(), nullptr) << controller->errorString().toStdString();

    // THEN the loading page's bold texts (the logo and the product name) were matched only at
    // the sizes they have in this window: the page was not first laid out at no width at all
    QQuickItem* content = controller->view()->nativeWindow()->contentItem();
    QQuickItem* splash = corvanta::testing::findItem(content, "app-startup-first-frame");
    ASSERT_NE(splash, nullptr);
    const int logoSize = splash->property("logoPixelSize").toInt();
    const int subtitleSize = splash->property("subtitlePixelSize").toInt();
    int boldRequests = 0;
    for (const auto& request : requests) {
        if (request.weight < QFont::Bold) {
            continue;
        }
        ++boldRequests;
        EXPECT_TRUE(request.pixelSize == logoSize || request.pixelSize == subtitleSize)
            << request.family.toStdString() << " at " << request.pixelSize << " px, the logo "
            << logoSize << " px, the name " << subtitleSize << " px";
    }
    EXPECT_GT(boldRequests, 0) << "no font matching was reported";
}

}  // namespace
