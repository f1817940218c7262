#include <QFont>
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

TEST(AppModule, ShowsItsRootViewWithoutQmlWarnings) {
    // GIVEN the module as built, in the data folder beside the host
    velo::Project project(QStringLiteral(CORVANTA_TEST_BIN_DIR "/data"));
    std::unique_ptr<velo::ViewController> controller;
    QStringList warnings;
    {
        QQmlEngine probe;  // keeps the collector's process-wide handler for the start
        corvanta::testing::QmlWarningCollector collector(&probe);
        controller = std::make_unique<velo::ViewController>(400, 300, project);
        warnings = collector.warnings();
    }
    // Loading the module after the application object exists starts the web view's library
    // late; the host starts it first, this test process cannot.
    warnings.removeIf([](const QString& warning) {
        return warning.startsWith(QStringLiteral("Qt WebEngine seems to be initialized from a plugin"));
    });

    // THEN its entry put the root view into the window, filling it, and said nothing
    ASSERT_NE(controller->engine(), nullptr) << controller->errorString().toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    QQuickWindow* window = controller->view()->nativeWindow();
    auto* root = corvanta::testing::findItem(window->contentItem(), "corvanta-root-view");
    ASSERT_NE(root, nullptr);

    window->show();
    ASSERT_TRUE(corvanta::testing::waitForFrame(*window));
    EXPECT_EQ(root->width(), 400);
    EXPECT_EQ(root->height(), 300);
    window->grabWindow().save("app_root_view.png");
}

TEST(AppModule, BeginsItsStartUpOnlyAfterTheHostsNextFrameWork) {
    // GIVEN the module's root view, and a next-frame callback set as the host sets its own
    // (after the module's entry), which reads the loading page's start-up stage
    velo::Project project(QStringLiteral(CORVANTA_TEST_BIN_DIR "/data"));
    velo::ViewController controller(400, 300, project);
    ASSERT_NE(controller.engine(), nullptr) << controller.errorString().toStdString();
    QQuickWindow* window = controller.view()->nativeWindow();
    QPointer<QQuickItem> page =
        corvanta::testing::findItem(window->contentItem(), "app-startup-loading-page");
    ASSERT_FALSE(page.isNull());
    ASSERT_TRUE(page->property("stageMessage").toString().isEmpty());
    std::optional<QString> stageAtCallback;
    controller.engine()->setNextFrameCallback(
        [&] { stageAtCallback = page ? page->property("stageMessage").toString() : QString(); });

    // WHEN the first frame is drawn
    window->show();
    ASSERT_EVENTUALLY(stageAtCallback.has_value(), 5000);

    // THEN the callback ran before the start-up began, and the start-up begins after it
    EXPECT_TRUE(stageAtCallback->isEmpty()) << stageAtCallback->toStdString();
    // (The page leaves only once the start-up has restored the session.)
    EXPECT_EVENTUALLY(!page || !page->property("stageMessage").toString().isEmpty(), 5000);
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
    QQuickItem* logo = corvanta::testing::findItem(content, "p-splash-logo-first");
    QQuickItem* subtitle = corvanta::testing::findItem(content, "p-splash-subtitle");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(subtitle, nullptr);
    const int logoSize = logo->property("font").value<QFont>().pixelSize();
    const int subtitleSize = subtitle->property("font").value<QFont>().pixelSize();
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
