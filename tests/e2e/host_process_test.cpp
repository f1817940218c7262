#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

QString hostExecutable() {
    return QStringLiteral(CORVANTA_TEST_BIN_DIR "/corvanta_app");
}

// The built program with its module in data/, on the offscreen platform, until it ends.
void runHost(QProcess& process, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("QT_QUICK_BACKEND");
    process.setProcessEnvironment(environment);
    process.start(hostExecutable(), arguments);
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
    ASSERT_TRUE(process.waitForFinished(120000)) << process.readAll().toStdString();
}

TEST(HostProcess, DrawsItsFirstFrameAndExitsWithZero) {
    // GIVEN the built program, its output and errors together
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);

    // WHEN it runs with the flag for tests
    runHost(process, {"--quit-after-first-frame"});

    // THEN it ends by itself, normally, with code 0
    const std::string output = process.readAll().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(process.exitCode(), 0) << output;
}

TEST(HostProcess, ReportsTheSplashPaintThenTheFirstFrameForTheStartUpBenchmark) {
    // GIVEN the built program, its errors apart from its output
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);

    // WHEN it runs with the flags the start-up benchmark passes
    runHost(process, {"--quit-after-first-frame", "--print-start-up-marks"});

    // THEN its output holds the two marks, in the order they happen, and nothing else
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "splash painted\nfirst frame\n")
        << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(HostProcess, OpensItsModuleWithoutOpenSSL) {
    // GIVEN the built module
    // WHEN the dynamic loader lists what it maps with it, its own libraries and theirs
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(CORVANTA_TEST_BIN_DIR "/data/libapp.so")});
    ASSERT_TRUE(ldd.waitForFinished(30000)) << ldd.errorString().toStdString();
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Core"))) << libraries.toStdString();

    // THEN libcrypto is not among them: it is opened with the first cipher or certificate check
    EXPECT_FALSE(libraries.contains(QStringLiteral("libcrypto"))) << libraries.toStdString();
}

}  // namespace
