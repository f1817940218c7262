#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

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

}  // namespace
