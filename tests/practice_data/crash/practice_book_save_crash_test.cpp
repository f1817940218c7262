// Book saves across real process deaths: a child saves a book of many sections again and again,
// by whole and by field saves, and is killed mid-save; the parent then checks the files and what
// a restart reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "../storage/practice_store_fixture.h"
#include "services/practice_data/practice_data_layout.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

constexpr char kRootVariable[] = "CORVANTA_BOOK_CRASH_ROOT";
constexpr char kStartVariable[] = "CORVANTA_BOOK_CRASH_START";
constexpr const char* kBook = "book";
constexpr int kChapters = 3;
constexpr int kSections = 20;  // 60 section shards
const QString kEmail = QStringLiteral("book-crash@example.com");

// Every section's first word carries the version, so a mixed book shows two of them.
Json bookAt(qint64 version) {
    Json book = testing::makeBook(kBook, kChapters, kSections, 8);
    for (Json& chapter : book) {
        for (Json& section : chapter["chapter_data"]) {
            section["words_data"][0]["input_value"] = "v" + std::to_string(version);
        }
    }
    return book;
}

std::optional<qint64> versionOf(const Json& section) {
    const Json& value = section["words_data"][0]["input_value"];
    if (!value.is_string() || value.get<std::string>().rfind('v', 0) != 0) {
        return std::nullopt;
    }
    return std::stoll(value.get<std::string>().substr(1));
}

void openStore(const QString& root) {
    AppDirectories::setRootOverride(root);
    installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
    PracticeDataStorage::bindAccount(kEmail);
}

template <typename T>
T await(QCoro::Task<T> task) {
    return test::awaitValue(std::move(task), std::chrono::seconds(60));
}

TEST(PracticeBookSaveCrashChild, SavesUntilKilled) {
    const QString root = qEnvironmentVariable(kRootVariable);
    if (root.isEmpty()) {
        GTEST_SKIP() << "run by PracticeBookSaveCrashTest as its writer process";
    }
    openStore(root);
    PracticeDataStorage storage;
    for (qint64 version = qEnvironmentVariable(kStartVariable).toLongLong() + 1;; ++version) {
        bool saved = false;
        if (version % 2 == 0) {
            Json data = Json::object();
            data[kBook] = bookAt(version);
            saved = await(storage.saveCorpusData(std::move(data)));
        } else {
            saved = await(storage.saveField(kBook, bookAt(version), true));
        }
        ASSERT_TRUE(saved) << "version " << version;
        std::printf("saved %lld\n", static_cast<long long>(version));
        std::fflush(stdout);
    }
}

class PracticeBookSaveCrashTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    // Starts a writer from `start`, kills it a random moment after its first completed save,
    // and returns the last version it reported saved.
    qint64 runAndKillWriter(qint64 start) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRootVariable, m_root.path());
        environment.insert(kStartVariable, QString::number(start));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PracticeBookSaveCrashChild.*")});
        EXPECT_TRUE(child.waitForStarted());
        qint64 last = start;
        auto readLines = [&] {
            while (child.canReadLine()) {
                const QList<QByteArray> parts = child.readLine().trimmed().split(' ');
                if (parts.size() == 2 && parts[0] == "saved") {
                    last = parts[1].toLongLong();
                }
            }
        };
        while (last == start && child.state() != QProcess::NotRunning &&
               child.waitForReadyRead(60000)) {
            readLines();
        }
        EXPECT_GT(last, start) << "the writer saved nothing";
        // Busy-polled, so that the kill lands inside a save rather than between two.
        const qint64 delayMs = QRandomGenerator::global()->bounded(400);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < delayMs) {
            child.waitForReadyRead(1);
            readLines();
        }
        child.kill();
        EXPECT_TRUE(child.waitForFinished(30000));
        readLines();
        return last;
    }

    QString storageDirectory() const {
        return m_root.path() + QStringLiteral("/application-support/practice_storage");
    }

    QTemporaryDir m_root;
};

TEST_F(PracticeBookSaveCrashTest, AKillDuringAManyShardSaveLeavesWholeFilesAndTheOldOrNewBook) {
    qint64 version = 0;
    for (int kill = 0; kill < 5; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // GIVEN a writer killed while it saves versions after `version`
        const qint64 reported = runAndKillWriter(version);

        // THEN every file it left is whole (temporary files aside)
        const QFileInfoList files =
            QDir(storageDirectory()).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
        ASSERT_FALSE(files.isEmpty());
        for (const QFileInfo& info : files) {
            QFile file(info.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_TRUE(Json::accept(bytes.constData(), bytes.constData() + bytes.size()))
                << info.fileName().toStdString() << " is cut off";
        }

        // AND a restart reads the book as the version last reported or the one after it, the
        // same through the whole data and through every cold section read
        openStore(m_root.path());
        PracticeDataStorage::clearMemoryCacheOnly();
        const std::shared_ptr<const Json> data = await(PracticeDataStorage::readCorpusData());
        ASSERT_TRUE(data && data->contains(kBook));
        const std::optional<qint64> stored = versionOf((*data)[kBook][0]["chapter_data"][0]);
        ASSERT_TRUE(stored);
        EXPECT_TRUE(*stored == reported || *stored == reported + 1)
            << "stored " << *stored << ", reported " << reported;
        for (int c = 0; c < kChapters; ++c) {
            for (int t = 0; t < kSections; ++t) {
                EXPECT_EQ(versionOf((*data)[kBook][c]["chapter_data"][t]), stored);
                PracticeDataStorage::clearMemoryCacheOnly();
                const std::optional<Json> section =
                    await(PracticeDataStorage::readCorpusSectionData(c, kBook, t));
                ASSERT_TRUE(section) << c << "-" << t;
                EXPECT_EQ(versionOf((*section)["chapter"]["chapter_data"][t]), stored)
                    << "section " << c << "-" << t;
            }
        }
        AppDirectories::setRootOverride(std::nullopt);
        version = *stored;
    }
}

}  // namespace
}  // namespace corvanta
