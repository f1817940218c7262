// Runs a test of this program again as on a desktop: a fresh virtual X server, the X platform,
// OpenGL and the scene graph's render thread. The offscreen platform draws on the UI thread one
// frame at a time, so it never shows what a render thread does to the order of events.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace corvanta::testing {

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

inline constexpr char kOnVirtualDisplay[] = "CORVANTA_ON_VIRTUAL_DISPLAY";

// True in the program run by runOnVirtualDisplay.
inline bool onVirtualDisplay() {
    return qEnvironmentVariableIsSet(kOnVirtualDisplay);
}

// Runs the tests of this program that `filter` names on a fresh virtual display, and fails the
// calling test unless all of them pass there. Skips when Xvfb is missing, outside CI.
inline void runOnVirtualDisplay(const QString& filter, int timeoutMs = 280000) {
    VirtualDisplay display;
    if (display.display().isEmpty()) {
        if (qEnvironmentVariableIsSet("CI")) {
            FAIL() << "no virtual X server: " << display.errors().toStdString();
        }
        GTEST_SKIP() << "Xvfb is not installed";
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display.display());
    environment.insert(QStringLiteral("CORVANTA_TEST_GRAPHICS"), QStringLiteral("desktop"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    environment.insert(QString::fromLatin1(kOnVirtualDisplay), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    const bool finished = child.waitForFinished(timeoutMs);
    const std::string output = child.readAll().toStdString();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
    EXPECT_EQ(output.find("[  FAILED  ]"), std::string::npos) << output;
}

}  // namespace corvanta::testing
