// The application on a real X server, with a render thread: the root view is made once. The
// offscreen platform draws on the UI thread, one frame at a time, so it never shows what a
// desktop does when two frames are swapped before the UI thread turns.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "app_end_to_end.h"

namespace corvanta {
namespace {

constexpr char kChildVariable[] = "CORVANTA_ROOT_VIEW_ON_DISPLAY";

class RootViewOnDisplay : public AppEndToEnd {};

// A virtual X server on a display number it picks itself, for as long as the object lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            return;
        }
        m_server.setProgram(program);
        // -displayfd 1: the server writes the display number it took to its output.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start();
        if (!m_server.waitForStarted(10000)) {
            return;
        }
        QByteArray output;
        while (!output.contains('\n') && m_server.waitForReadyRead(10000)) {
            output += m_server.readAllStandardOutput();
        }
        bool ok = false;
        const int number = output.trimmed().toInt(&ok);
        if (ok) {
            m_display = QStringLiteral(":%1").arg(number);
        }
    }
    ~VirtualDisplay() {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString display() const { return m_display; }
    QString errors() { return QString::fromLocal8Bit(m_server.readAllStandardError()); }

private:
    QProcess m_server;
    QString m_display;
};

int rootViews(QQuickWindow& window) {
    return int(testing::findItems(window.contentItem(), QStringLiteral("corvanta-root-view")).size());
}

TEST_F(RootViewOnDisplay, theRootViewIsMadeOnceOnARealDisplay) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        // The run on the display: a fresh start and a few more frames for a late second view.
        ASSERT_NO_FATAL_FAILURE(signInAsDemo());
        for (int frame = 0; frame < 10; ++frame) {
            window->update();
            testing::waitForFrame(*window, 1000);
        }
        ASSERT_EQ(rootViews(*window), 1);
        // What a second view showed: one tap on "Start dictation" closes the mode settings (the
        // opening step taps it once and waits for the panel to go), and one tap on the back
        // arrow leaves the page.
        const QString home = location();
        ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("everyday-english-words"),
                                                 QStringLiteral("Everyday English Words"), 1280));
        EXPECT_FALSE(shown(QStringLiteral("dictation-settings-start-button")));
        click(QStringLiteral("dictation-back-button"));
        EXPECT_TRUE(waitFor([&] { return location() == home; }, 10000))
            << location().toStdString();
        EXPECT_FALSE(shown(QStringLiteral("dictation-page")));
        return;
    }
    // GIVEN a virtual X server
    VirtualDisplay display;
    if (display.display().isEmpty()) {
        if (qEnvironmentVariableIsSet("CI")) {
            FAIL() << "no virtual X server: " << display.errors().toStdString();
        }
        GTEST_SKIP() << "Xvfb is not installed";
    }

    // WHEN this test runs again there, as on a desktop: the X platform, OpenGL, a render thread
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display.display());
    environment.insert(QStringLiteral("CORVANTA_TEST_GRAPHICS"), QStringLiteral("desktop"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RootViewOnDisplay.theRootViewIsMadeOnceOnARealDisplay")});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(240000));

    // THEN it passed: one root view
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace corvanta
