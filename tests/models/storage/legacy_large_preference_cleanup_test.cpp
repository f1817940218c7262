#include "app_file_store_fixture.h"

#include "memory_preference_store.h"
#include "services/storage/app_file_store_io.h"
#include "services/storage/legacy_large_preference_cleanup.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

class LegacyLargePreferenceCleanupTest : public testing::AppFileStoreTest {
protected:
    std::optional<QString> fileText(const char* key) {
        return QCoro::waitFor(readAppFileString(QLatin1String(key)));
    }
    bool hasPreference(const char* key) const { return m_store.contains(QLatin1String(key)); }

    MemoryPreferenceStore m_store;
    LegacyLargePreferenceCleanup m_cleanup;
};

TEST_F(LegacyLargePreferenceCleanupTest, movesTextEntriesAndDropsBlankOnes) {
    // GIVEN legacy entries with text and with blanks, one whose file a newer version wrote, and
    // a key that only looks similar
    m_store.setString(QStringLiteral("practiced_tests_x"), QStringLiteral("{}"));
    m_store.setString(QStringLiteral("cloud_data_acc"), QStringLiteral("[1]"));
    m_store.setString(QStringLiteral("dictation_session_1"), QStringLiteral(" \u3000\uFEFF"));
    m_store.setString(QStringLiteral("corvanta_learning_statistics"), QStringLiteral("old"));
    m_store.setString(QStringLiteral("my_cloud_data"), QStringLiteral("stays"));
    ASSERT_TRUE(QCoro::waitFor(
        writeAppFileString(QStringLiteral("corvanta_learning_statistics"), QStringLiteral("new"))));

    // WHEN the cleanup runs
    QCoro::waitFor(m_cleanup.run(m_store));

    // THEN texts moved into files, the existing file won, blanks got no file, and every legacy
    // preference is gone
    EXPECT_EQ(fileText("practiced_tests_x"), std::optional<QString>(QStringLiteral("{}")));
    EXPECT_EQ(fileText("cloud_data_acc"), std::optional<QString>(QStringLiteral("[1]")));
    EXPECT_EQ(fileText("corvanta_learning_statistics"),
              std::optional<QString>(QStringLiteral("new")));
    EXPECT_EQ(fileText("dictation_session_1"), std::nullopt);
    EXPECT_EQ(m_store.keys(), QStringList{QStringLiteral("my_cloud_data")});
    EXPECT_TRUE(m_cleanup.isDone());

    // AND a second call in the same process touches nothing
    m_store.setString(QStringLiteral("practiced_tests_late"), QStringLiteral("{}"));
    QCoro::waitFor(m_cleanup.run(m_store));
    EXPECT_TRUE(hasPreference("practiced_tests_late"));
}

TEST_F(LegacyLargePreferenceCleanupTest, entryThatCannotMoveStaysAndOthersStillMove) {
    // GIVEN a legacy entry that is not text, one whose file cannot be written, and a good one
    m_store.setInt(QStringLiteral("cloud_data_count"), 3);
    m_store.setString(QStringLiteral("practiced_tests_blocked"), QStringLiteral("{}"));
    m_store.setString(QStringLiteral("practiced_tests_ok"), QStringLiteral("{}"));
    QDir().mkpath(pathOf(QStringLiteral("practiced_tests_blocked.json/inner")));

    // WHEN the cleanup runs
    QCoro::waitFor(m_cleanup.run(m_store));

    // THEN the two stay in the preferences, the good one moved, and the run is left undone
    EXPECT_TRUE(hasPreference("cloud_data_count"));
    EXPECT_TRUE(hasPreference("practiced_tests_blocked"));
    EXPECT_FALSE(hasPreference("practiced_tests_ok"));
    EXPECT_EQ(fileText("practiced_tests_ok"), std::optional<QString>(QStringLiteral("{}")));
    EXPECT_FALSE(m_cleanup.isDone());

    // AND once the obstacle is gone, a later call moves the entry
    QDir(pathOf(QStringLiteral("practiced_tests_blocked.json"))).removeRecursively();
    QCoro::waitFor(m_cleanup.run(m_store));
    EXPECT_FALSE(hasPreference("practiced_tests_blocked"));
    EXPECT_EQ(fileText("practiced_tests_blocked"), std::optional<QString>(QStringLiteral("{}")));
}

TEST_F(LegacyLargePreferenceCleanupTest, failedPreferenceRemovalLeavesRunUndone) {
    // GIVEN a legacy entry and a preference store that refuses writes
    m_store.setString(QStringLiteral("practiced_tests_x"), QStringLiteral("{}"));
    m_store.setFailWrites(true);

    // WHEN the cleanup runs
    QCoro::waitFor(m_cleanup.run(m_store));

    // THEN the file holds the value, the entry is still there, and the run can be tried again
    EXPECT_EQ(fileText("practiced_tests_x"), std::optional<QString>(QStringLiteral("{}")));
    EXPECT_TRUE(hasPreference("practiced_tests_x"));
    EXPECT_FALSE(m_cleanup.isDone());
}

TEST_F(LegacyLargePreferenceCleanupTest, concurrentCallersShareOneRun) {
    // GIVEN a legacy entry
    m_store.setString(QStringLiteral("practiced_tests_x"), QStringLiteral("{}"));
    m_store.clearWriteLog();

    // WHEN two callers start the cleanup before either finishes
    QCoro::Task<> first = m_cleanup.run(m_store);
    QCoro::Task<> second = m_cleanup.run(m_store);
    QCoro::waitFor(first);
    QCoro::waitFor(second);

    // THEN the entry was handled once
    EXPECT_EQ(m_store.writeLog(), QStringList{QStringLiteral("remove:practiced_tests_x")});
    EXPECT_TRUE(m_cleanup.isDone());
}

}  // namespace
}  // namespace corvanta
