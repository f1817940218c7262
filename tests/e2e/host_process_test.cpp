#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

QString hostExecutable() {
    return QStringLiteral(CORVANTA_TEST_BIN_DIR "/corvanta_app");
}

TEST(HostProcess, DrawsItsFirstFrameAndExitsWithZero) {
    // GIVEN the built program with its module in data/, on the offscreen platform
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("QT_QUICK_BACKEND");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);

    // WHEN it runs with the flag for tests
    process.start(hostExecutable(), {"--quit-after-first-frame"});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
    const bool finished = process.waitForFinished(120000);

    // THEN it ends by itself, normally, with code 0
    const std::string output = process.readAll().toStdString();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(process.exitCode(), 0) << output;
}

}  // namespace
