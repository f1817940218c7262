#include "services/storage/app_directories.h"
#include "services/storage/app_file_store_io.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace corvanta {
namespace {

// Set by the parent test: the root folder the child rewrites its file in, until it is killed.
constexpr char kRewriteRootVariable[] = "CORVANTA_TEST_REWRITE_LOOP_ROOT";
constexpr char kProgressLine[] = "rewrite-start";
const QString kKey = QStringLiteral("corvanta_crash_probe");

// Large enough that a kill usually lands inside a write.
QString versionText(char version) {
    return QString(4 * 1024 * 1024, QLatin1Char(version)) + QStringLiteral("|end");
}

// A temporary sibling exists, or the file itself is not one whole version.
bool writeInProgress(const QString& target) {
    const QFileInfo info(target);
    return info.size() != versionText('a').toUtf8().size() ||
           !QDir(info.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty();
}

TEST(AppFileStoreCrashChild, rewritesOneFileUntilKilled) {
    const QString root = qEnvironmentVariable(kRewriteRootVariable);
    if (root.isEmpty()) {
        GTEST_SKIP() << "run by AppFileStoreCrash.killedWriterLeavesOldOrNewContentWhole";
    }
    AppDirectories::setRootOverride(root);
    const QString versions[] = {versionText('a'), versionText('b')};
    for (int round = 0;; ++round) {
        std::printf("%s\n", kProgressLine);
        std::fflush(stdout);
        ASSERT_TRUE(QCoro::waitFor(writeAppFileString(kKey, versions[round % 2])));
    }
}

TEST(AppFileStoreCrash, killedWriterLeavesOldOrNewContentWhole) {
    // GIVEN a stored file and a child process that keeps replacing it
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    AppDirectories::setRootOverride(root.path());
    ASSERT_TRUE(QCoro::waitFor(writeAppFileString(kKey, versionText('a'))));
    AppDirectories::setRootOverride(std::nullopt);
    const QString target = root.path() + QStringLiteral("/application-support/practice_storage/") +
                           fileNameForKey(kKey);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kRewriteRootVariable), root.path());

    for (int kill = 0; kill < 6; ++kill) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=AppFileStoreCrashChild.*")});
        ASSERT_TRUE(child.waitForStarted());

        // WHEN it is killed inside a write, after a random number of writes
        const int writesBeforeKill = 1 + QRandomGenerator::global()->bounded(3);
        int writesSeen = 0;
        while (writesSeen < writesBeforeKill) {
            ASSERT_TRUE(child.canReadLine() || child.waitForReadyRead(30000))
                << "child stopped: " << child.readAllStandardError().toStdString();
            while (child.canReadLine()) {
                if (child.readLine().trimmed() == kProgressLine) {
                    ++writesSeen;
                }
            }
        }
        // Busy-polled, so the kill lands while bytes are going out rather than between writes.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && !writeInProgress(target)) {
        }
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30000));

        // THEN the file holds one version whole
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text == versionText('a') || text == versionText('b'))
            << "kill " << kill << ": " << text.size() << " characters";
    }
}

}  // namespace
}  // namespace corvanta
