// The file store's two writers under injected faults: the batch writer of the practice data and
// the preference file that holds the answer journal. Whatever step fails, each file is whole,
// old or new, no temporary is left behind, and the next write after the fault clears succeeds.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <optional>

#include "file_fault_plan.h"
#include "json_file_preference_store.h"
#include "services/storage/app_directories.h"
#include "services/storage/app_file_store_io.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing::FileFaultPlan;
using testing::FileFaultRule;
using testing::FileStep;

QStringList temporariesUnder(const QString& root) {
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found.append(it.next());
    }
    return found;
}

QString readKey(const QString& key) {
    return test::awaitOutcome(readAppFileString(key)).value.value_or(std::nullopt).value_or(
        QStringLiteral("<none>"));
}

qsizetype applyBatch(const QString& version) {
    std::vector<AppFileChange> changes;
    for (const char* key : {"a", "b", "c"}) {
        changes.push_back(AppFileChange{QString::fromLatin1(key),
                                        version + QLatin1Char('-') + QLatin1String(key)});
    }
    return test::awaitOutcome(applyAppFileChanges(std::move(changes), 2)).value.value_or(-1);
}

struct BatchCase {
    const char* name;
    FileFaultRule fault;
    qsizetype applied;  // changes that land, counted from the first
};

// The store in a folder of its own, where a first batch of `landed` changes has gone whole.
template <typename Case, qsizetype (*firstBatch)(const QString&), qsizetype landed>
class StoreFolderTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        ASSERT_EQ(firstBatch(QStringLiteral("old")), landed);
    }
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    QTemporaryDir m_root;
};

using BatchFaultTest = StoreFolderTest<BatchCase, &applyBatch, 3>;

TEST_P(BatchFaultTest, aFailedStepLeavesEveryFileWholeAndTheNextBatchLands) {
    const BatchCase& c = GetParam();
    {
        // GIVEN the fault
        FileFaultPlan plan({c.fault});

        // WHEN a batch of three changes, the first two together, is applied
        const qsizetype applied = applyBatch(QStringLiteral("new"));

        // THEN a prefix lands, the rest keeps its old text, and nothing half-written is left
        EXPECT_GT(plan.faultsGiven(), 0);
        EXPECT_EQ(applied, c.applied);
        int index = 0;
        for (const char* key : {"a", "b", "c"}) {
            const QString version =
                index++ < c.applied ? QStringLiteral("new") : QStringLiteral("old");
            EXPECT_EQ(readKey(QString::fromLatin1(key)), version + u'-' + QLatin1String(key))
                << key;
        }
        EXPECT_EQ(temporariesUnder(m_root.path()), QStringList());
    }
    // AND once the disk is well again the same batch lands whole
    EXPECT_EQ(applyBatch(QStringLiteral("again")), 3);
    EXPECT_EQ(readKey(QStringLiteral("c")), QStringLiteral("again-c"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BatchFaultTest,
    ::testing::Values(
        BatchCase{"diskFullHalfWayThroughTheFirstFile", {FileStep::Write, "a.json", ENOSPC, 3}, 0},
        BatchCase{"diskFullOnTheFileAfterTheTogetherPart",
                  {FileStep::Write, "c.json", ENOSPC, 2},
                  2},
        BatchCase{"readOnlyFolder", {FileStep::Create, "", EACCES}, 0},
        BatchCase{"readOnlyFileSystem", {FileStep::Create, "", EROFS}, 0},
        BatchCase{"writeBackRefused", {FileStep::WriteBack, "b.json", EIO}, 0},
        BatchCase{"flushFailsInTheTogetherPart", {FileStep::Flush, "b.json", EIO}, 0},
        BatchCase{"flushFailsAfterIt", {FileStep::Flush, "c.json", EIO}, 2},
        BatchCase{"closeReportsALostWrite", {FileStep::Close, "a.json", EIO}, 0},
        BatchCase{"firstRenameRefused", {FileStep::Rename, "a.json", EACCES}, 0},
        // The one documented partial landing: the temporaries are all on disk, the second
        // rename is refused, and the first file is already new.
        BatchCase{"secondRenameRefused", {FileStep::Rename, "b.json", EPERM}, 1},
        BatchCase{"shortWritesOnly", {FileStep::Write, "", 0, 2}, 3}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// ---- a run of any-order changes: a book's section shards before the manifest that names them ----

// The manifest emptied (together), three shards that may land in any order, then the manifest
// naming them, as a book's save writes them.
qsizetype applyShardBatch(const QString& version) {
    std::vector<AppFileChange> changes;
    changes.push_back(AppFileChange{QStringLiteral("manifest"), QStringLiteral("[]")});
    for (const char* key : {"s0", "s1", "s2"}) {
        changes.push_back(AppFileChange{QString::fromLatin1(key),
                                        version + QLatin1Char('-') + QLatin1String(key), true});
    }
    changes.push_back(AppFileChange{QStringLiteral("manifest"), version + QStringLiteral("-list")});
    return test::awaitOutcome(applyAppFileChanges(std::move(changes), 1)).value.value_or(-1);
}

struct ShardRunCase {
    const char* name;
    std::optional<FileFaultRule> fault;
    QString manifest;  // what the manifest holds afterwards
};

using ShardRunTest = StoreFolderTest<ShardRunCase, &applyShardBatch, 5>;

TEST_P(ShardRunTest, theManifestAfterTheRunLandsOnlyOnceEveryShardHas) {
    const ShardRunCase& c = GetParam();
    std::optional<FileFaultPlan> plan;
    if (c.fault) {
        plan.emplace(std::vector<FileFaultRule>{*c.fault});
    }

    // WHEN the shards are replaced, one of them failing to land
    const qsizetype applied = applyShardBatch(QStringLiteral("new"));

    // THEN the manifest names the new shards only when all of them are in place, each shard is
    // whole, and nothing half-written is left
    EXPECT_EQ(readKey(QStringLiteral("manifest")), c.manifest);
    EXPECT_EQ(applied == 5, c.manifest == QStringLiteral("new-list"));
    for (const char* key : {"s0", "s1", "s2"}) {
        const QString text = readKey(QString::fromLatin1(key));
        EXPECT_TRUE(text == QStringLiteral("old-") + QLatin1String(key) ||
                    text == QStringLiteral("new-") + QLatin1String(key))
            << key << ": " << text.toStdString();
        if (c.manifest == QStringLiteral("new-list")) {
            EXPECT_EQ(text, QStringLiteral("new-") + QLatin1String(key));
        }
    }
    EXPECT_EQ(temporariesUnder(m_root.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ShardRunTest,
    ::testing::Values(
        ShardRunCase{"noFault", std::nullopt, QStringLiteral("new-list")},
        ShardRunCase{"diskFullOnTheLastShard",
                     FileFaultRule{FileStep::Write, "s2.json", ENOSPC, 1},
                     QStringLiteral("[]")},
        ShardRunCase{"flushFailsOnTheFirstShard", FileFaultRule{FileStep::Flush, "s0.json", EIO},
                     QStringLiteral("[]")},
        ShardRunCase{"renameRefusedOnAMiddleShard",
                     FileFaultRule{FileStep::Rename, "s1.json", EPERM},
                     QStringLiteral("[]")}),
    [](const ::testing::TestParamInfo<ShardRunCase>& info) {
        return std::string(info.param.name);
    });

// ---- the preference file that holds the journal ----

struct PreferenceCase {
    const char* name;
    FileFaultRule fault;
    bool written;
};

class PreferenceFaultTest : public ::testing::TestWithParam<PreferenceCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    QString path() const { return m_root.filePath(QStringLiteral("preferences.json")); }
    QTemporaryDir m_root;
};

TEST_P(PreferenceFaultTest, aFailedWriteKeepsTheOldFileAndMemoryAsOnDisk) {
    const PreferenceCase& c = GetParam();
    JsonFilePreferenceStore store(path());
    ASSERT_TRUE(store.setString(QStringLiteral("journal"), QStringLiteral("old")));
    {
        FileFaultPlan plan({c.fault});
        EXPECT_EQ(store.setString(QStringLiteral("journal"), QStringLiteral("new")), c.written);
        EXPECT_GT(plan.faultsGiven(), 0);
    }
    const QString expected = c.written ? QStringLiteral("new") : QStringLiteral("old");
    EXPECT_EQ(store.getString(QStringLiteral("journal")), expected);
    // What a restart reads: the whole old file (or the whole new one).
    JsonFilePreferenceStore restarted(path());
    EXPECT_TRUE(restarted.lastLoadError().isEmpty()) << restarted.lastLoadError().toStdString();
    EXPECT_EQ(restarted.getString(QStringLiteral("journal")), expected);
    EXPECT_EQ(temporariesUnder(m_root.path()), QStringList());

    EXPECT_TRUE(store.setString(QStringLiteral("journal"), QStringLiteral("later")));
    EXPECT_TRUE(restarted.reload());
    EXPECT_EQ(restarted.getString(QStringLiteral("journal")), QStringLiteral("later"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PreferenceFaultTest,
    ::testing::Values(PreferenceCase{"readOnlyFolder", {FileStep::Create, "", EACCES}, false},
                      PreferenceCase{"diskFullPartWay", {FileStep::Write, "", ENOSPC, 9}, false},
                      PreferenceCase{"flushFails", {FileStep::Flush, "", EIO}, false},
                      PreferenceCase{"renameRefused", {FileStep::Rename, "", EACCES}, false},
                      PreferenceCase{"shortWrites", {FileStep::Write, "", 0, 4}, true}),
    [](const ::testing::TestParamInfo<PreferenceCase>& info) {
        return std::string(info.param.name);
    });

TEST(FileFaultPlanTest, aRuleSkipsItsFirstCallsAndRetiresAfterItsFaults) {
    FileFaultPlan plan({{FileStep::Rename, "x", EACCES, -1, 1, 1}});
    EXPECT_EQ(plan.at(FileStep::Rename, "/x").error, 0);
    EXPECT_EQ(plan.at(FileStep::Rename, "/y").error, 0);
    EXPECT_EQ(plan.at(FileStep::Rename, "/x").error, EACCES);
    EXPECT_EQ(plan.at(FileStep::Rename, "/x").error, 0);
    EXPECT_EQ(plan.calls(FileStep::Rename), 4);
}

}  // namespace
}  // namespace corvanta
