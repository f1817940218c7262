// The shared main of every test executable: a private HOME and XDG tree, the offscreen platform,
// and the application object the code under test expects.
#include <QApplication>
#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void setPrivateDirectories(const QString& root) {
    const struct {
        const char* variable;
        const char* folder;
    } layout[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"},
    };
    for (const auto& entry : layout) {
        const QString path = root + QLatin1Char('/') + QLatin1String(entry.folder);
        QDir().mkpath(path);
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(entry.variable, QFile::encodeName(path));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/corvanta-test-XXXXXX"));
    if (!root.isValid()) {
        return 2;
    }
    setPrivateDirectories(root.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A test that runs the application as a desktop does (a real display, its render thread
    // and OpenGL) asks for it; every other test draws in software.
    if (qgetenv("CORVANTA_TEST_GRAPHICS") != "desktop") {
        qputenv("QT_QUICK_BACKEND", "software");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setQuitOnLastWindowClosed(false);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
