#include "missing_dependency.h"
#include "keychain_secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include <memory>

namespace corvanta {
namespace {

using Status = SecureStore::Status;

// Values chosen so that an encoding slip or a truncation shows.
const QString kChinese = QStringLiteral("听写口令：苹果🍎 与「词汇」");

QString uniqueKey(const char* name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("test.%1.%2.%3.%4")
        .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()),
             QString::fromUtf8(name))
        .arg(QCoreApplication::applicationPid());
}

// Every file under the test's private HOME/XDG tree that holds `value` in UTF-8.
QStringList filesHolding(const QString& value) {
    QStringList found;
    const QString root = QDir(QDir::homePath() + QStringLiteral("/..")).absolutePath();
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(value.toUtf8())) {
            found << file.fileName();
        }
    }
    return found;
}

// Needs the Secret Service on the session bus: scripts/test starts one in dbus-run-session.
class KeychainSecureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_store = std::make_unique<KeychainSecureStore>();
        if (QCoro::waitFor(m_store->checkKeyring()) != Status::Persistent) {
            CORVANTA_MISSING_DEPENDENCY("no keyring answers on the session bus; run the tests through "
                            "scripts/test, which starts gnome-keyring-daemon in dbus-run-session");
        }
    }

    void TearDown() override {
        for (const QString& key : m_keys) {
            QCoro::waitFor(m_store->remove(key));
        }
    }

    QString key(const char* name) {
        m_keys << uniqueKey(name);
        return m_keys.last();
    }

    std::unique_ptr<KeychainSecureStore> m_store;
    QStringList m_keys;
};

TEST_F(KeychainSecureStoreTest, ValuesOutliveTheStoreThatWroteThem) {
    const struct {
        const char* name;
        QString value;
    } cases[] = {
        {"ascii", QStringLiteral("token-1234")},
        {"chinese", kChinese},
        {"lines", QStringLiteral("first line\nsecond\tline \"quoted\"")},
        {"long", QString(4096, QLatin1Char('x'))},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // GIVEN a value written through one store
        const QString k = key(entry.name);
        ASSERT_TRUE(QCoro::waitFor(m_store->write(k, entry.value)));

        // WHEN a fresh store reads it
        KeychainSecureStore fresh;
        const auto read = QCoro::waitFor(fresh.read(k));

        // THEN it comes back unchanged, from the keyring and not from memory
        EXPECT_EQ(read, std::optional<QString>(entry.value));
        EXPECT_EQ(fresh.status(), Status::Persistent);
        EXPECT_EQ(filesHolding(entry.value), QStringList());
    }
}

TEST_F(KeychainSecureStoreTest, OverwriteAndRemoveReachTheKeyring) {
    // GIVEN a key written twice
    const QString k = key("cycle");
    ASSERT_TRUE(QCoro::waitFor(m_store->write(k, QStringLiteral("old"))));
    ASSERT_TRUE(QCoro::waitFor(m_store->write(k, kChinese)));

    // WHEN another store reads it, THEN the last value wins
    KeychainSecureStore other;
    EXPECT_EQ(QCoro::waitFor(other.read(k)), std::optional<QString>(kChinese));

    // WHEN it is removed, THEN no store finds it, and removing it again still succeeds
    EXPECT_TRUE(QCoro::waitFor(m_store->remove(k)));
    EXPECT_EQ(QCoro::waitFor(other.read(k)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(m_store->read(k)), std::nullopt);
    EXPECT_TRUE(QCoro::waitFor(m_store->remove(k)));
    EXPECT_EQ(m_store->status(), Status::Persistent);
}

TEST_F(KeychainSecureStoreTest, AMissingKeyIsNotAMissingKeyring) {
    // GIVEN a key nobody wrote, WHEN it is read
    const auto read = QCoro::waitFor(m_store->read(key("never-written")));

    // THEN nothing is found and the keyring still counts as answering
    EXPECT_EQ(read, std::nullopt);
    EXPECT_EQ(m_store->status(), Status::Persistent);
    EXPECT_TRUE(m_store->persistenceAvailable());
}

// Runs only in the child process started below, whose session bus address leads nowhere.
TEST(KeychainWithoutKeyringChild, DISABLED_KeepsValuesInMemory) {
    const QString secret = QStringLiteral("fallback-secret-") + kChinese;

    // GIVEN a store that has not asked the keyring yet
    KeychainSecureStore store;
    EXPECT_EQ(store.status(), Status::Unchecked);

    // WHEN values are written, overwritten and removed
    EXPECT_TRUE(QCoro::waitFor(store.write(QStringLiteral("a"), QStringLiteral("first"))));
    EXPECT_EQ(store.status(), Status::MemoryOnly);
    EXPECT_FALSE(store.persistenceAvailable());
    EXPECT_TRUE(QCoro::waitFor(store.write(QStringLiteral("a"), secret)));
    EXPECT_TRUE(QCoro::waitFor(store.write(QStringLiteral("b"), QStringLiteral("gone"))));
    EXPECT_TRUE(QCoro::waitFor(store.remove(QStringLiteral("b"))));

    // THEN they read back from memory for this run only, and no file holds them
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("a"))), std::optional<QString>(secret));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("b"))), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("never"))), std::nullopt);
    EXPECT_EQ(filesHolding(secret), QStringList());

    KeychainSecureStore unrelated;
    EXPECT_EQ(QCoro::waitFor(unrelated.read(QStringLiteral("a"))), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(unrelated.checkKeyring()), Status::MemoryOnly);
}

TEST(KeychainWithoutKeyring, FallsBackToMemoryWithoutLoggingValues) {
    // GIVEN a child test process whose session bus cannot be reached
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + QDir::tempPath() + QStringLiteral("/no-such-bus/socket"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);

    // WHEN it runs the memory test
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=KeychainWithoutKeyringChild.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());

    // THEN it passes, and its log names the fallback but never a value
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("keeping secrets in memory")))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("fallback-secret-"))) << output.toStdString();
}

}  // namespace
}  // namespace corvanta
