#include "app_file_store_fixture.h"

#include "services/storage/app_file_store_io.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvanta {
namespace {

using testing::AppFileStoreTest;

QString sha1Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 0777;
}

struct FileNameCase {
    const char* label;
    QString key;
    QString expected;
};

void PrintTo(const FileNameCase& c, std::ostream* os) {
    *os << c.key.toStdString();
}

class FileNameForKeyTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameForKeyTest, mapsKeyToStoredName) {
    EXPECT_EQ(fileNameForKey(GetParam().key).toStdString(), GetParam().expected.toStdString());
}

const QString k120 = QString(120, QLatin1Char('k'));
const QString k121 = QString(121, QLatin1Char('k'));
const QString longSlashed = QString(70, QLatin1Char('x')) + QStringLiteral("/y");

INSTANTIATE_TEST_SUITE_P(
    AppFileStore, FileNameForKeyTest,
    ::testing::Values(
        FileNameCase{"plain", QStringLiteral("corvanta_corpus_metadata"),
                     QStringLiteral("corvanta_corpus_metadata.json")},
        FileNameCase{"dash", QStringLiteral("a-B-9"), QStringLiteral("a-B-9.json")},
        FileNameCase{"exactly120", k120, k120 + QStringLiteral(".json")},
        FileNameCase{"length121", k121,
                     k121.left(60) + QLatin1Char('_') + sha1Hex(k121) + QStringLiteral(".json")},
        FileNameCase{
            "slash", QStringLiteral("a/b"),
            QStringLiteral("a_b_") + sha1Hex(QStringLiteral("a/b")) + QStringLiteral(".json")},
        FileNameCase{"underscoreTwin", QStringLiteral("a_b"), QStringLiteral("a_b.json")},
        FileNameCase{"longReplaced", longSlashed,
                     QString(60, QLatin1Char('x')) + QLatin1Char('_') + sha1Hex(longSlashed) +
                         QStringLiteral(".json")},
        // Each UTF-16 unit of a character outside the BMP is replaced on its own.
        FileNameCase{"nonAscii", QStringLiteral("ü😀"),
                     QStringLiteral("___") + QLatin1Char('_') + sha1Hex(QStringLiteral("ü😀")) +
                         QStringLiteral(".json")},
        FileNameCase{"empty", QString(), QStringLiteral(".json")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AppFileStoreTest, writtenTextReadsBackAndDeletesOnce) {
    // GIVEN a key that was never written
    const QString key = QStringLiteral("corvanta_practice_v1/acc");
    const QString text = QStringLiteral("\uFEFF{\"词\":\"单词\"}\n");
    EXPECT_EQ(QCoro::waitFor(readAppFileString(key)), std::nullopt);
    EXPECT_FALSE(QCoro::waitFor(appFileExists(key)));
    EXPECT_FALSE(QCoro::waitFor(deleteAppFile(key)));

    // WHEN text is written, then replaced
    ASSERT_TRUE(QCoro::waitFor(writeAppFileString(key, QStringLiteral("old"))));
    ASSERT_TRUE(QCoro::waitFor(writeAppFileString(key, text)));

    // THEN the latest text reads back unchanged, in one file with no temporary file beside it
    EXPECT_EQ(QCoro::waitFor(readAppFileString(key)), std::optional<QString>(text));
    EXPECT_TRUE(QCoro::waitFor(appFileExists(key)));
    EXPECT_EQ(storedFileNames(), QStringList{fileNameForKey(key)});

    // AND deleting it succeeds once
    EXPECT_TRUE(QCoro::waitFor(deleteAppFile(key)));
    EXPECT_FALSE(QCoro::waitFor(appFileExists(key)));
    EXPECT_FALSE(QCoro::waitFor(deleteAppFile(key)));
    EXPECT_EQ(QCoro::waitFor(readAppFileString(key)), std::nullopt);
}

TEST_F(AppFileStoreTest, writeKeepsFilesAndFoldersPrivate) {
    // GIVEN no storage folder yet
    // WHEN a key is written
    ASSERT_TRUE(QCoro::waitFor(writeAppFileString(QStringLiteral("k"), QStringLiteral("v"))));

    // THEN the file and every folder the store created are for the owner only
    EXPECT_EQ(modeOf(pathOf(QStringLiteral("k.json"))), 0600u);
    EXPECT_EQ(modeOf(storageDirectory()), 0700u);
    EXPECT_EQ(modeOf(AppDirectories::applicationSupport()), 0700u);
}

TEST_F(AppFileStoreTest, unreadableContentReadsAsNothing) {
    // GIVEN a file that is not UTF-8, and a folder in the place of a key's file
    givenFile(QStringLiteral("bad.json"), QByteArray("\xff\xfe\x80", 3));
    QDir().mkpath(pathOf(QStringLiteral("folder.json")));

    // WHEN they are read or tested
    // THEN neither counts as a stored text
    EXPECT_EQ(QCoro::waitFor(readAppFileString(QStringLiteral("bad"))), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(readAppFileString(QStringLiteral("folder"))), std::nullopt);
    EXPECT_FALSE(QCoro::waitFor(appFileExists(QStringLiteral("folder"))));
    EXPECT_FALSE(QCoro::waitFor(deleteAppFile(QStringLiteral("folder"))));
    EXPECT_TRUE(QFileInfo(pathOf(QStringLiteral("folder.json"))).isDir());
}

TEST_F(AppFileStoreTest, failedRenameKeepsOldTargetAndRemovesTemporaryFile) {
    // GIVEN a key whose file name is taken by a non-empty folder, so the rename must fail
    const QString target = pathOf(QStringLiteral("blocked.json"));
    QDir().mkpath(target);
    givenFile(QStringLiteral("blocked.json/inner"), "kept");

    // WHEN the key is written
    const bool written =
        QCoro::waitFor(writeAppFileString(QStringLiteral("blocked"), QStringLiteral("new")));

    // THEN the write reports failure, the old entry is untouched and no temporary file is left
    EXPECT_FALSE(written);
    QFile inner(target + QStringLiteral("/inner"));
    ASSERT_TRUE(inner.open(QIODevice::ReadOnly));
    EXPECT_EQ(inner.readAll(), QByteArray("kept"));
    EXPECT_EQ(storedFileNames(), QStringList());
}

TEST_F(AppFileStoreTest, textsWrittenAheadLandThroughTheBatchOrAreRemoved) {
    // GIVEN an old file, and texts written ahead for it, for a key whose rename must fail and
    // for one no batch will take
    givenFile(QStringLiteral("a.json"), "old");
    QDir().mkpath(pathOf(QStringLiteral("blocked.json/inner")));
    const AppFileStager stager = AppFileStager::forAppFiles();
    std::optional<AppFileText> orphan = stager.stage(QStringLiteral("c"), "C");
    std::vector<AppFileChange> changes;
    changes.push_back({QStringLiteral("a"), stager.stage(QStringLiteral("a"), "A")});
    // A text written ahead for another key's file is written again for its own.
    changes.push_back({QStringLiteral("b"), stager.stage(QStringLiteral("c"), "B")});
    ASSERT_EQ(storedFileNames().filter(QStringLiteral(".tmp")).size(), 3);

    // WHEN the batch lands, and a second one fails at its rename
    EXPECT_EQ(QCoro::waitFor(applyAppFileChanges(changes, 2)), 2);
    std::vector<AppFileChange> blocked;
    blocked.push_back({QStringLiteral("blocked"), stager.stage(QStringLiteral("blocked"), "X")});
    EXPECT_EQ(QCoro::waitFor(applyAppFileChanges(std::move(blocked), 1)), 0);

    // THEN each landed file holds its text, and once the unused texts go no temporary is left
    EXPECT_EQ(QCoro::waitFor(readAppFileString(QStringLiteral("a"))), QStringLiteral("A"));
    EXPECT_EQ(QCoro::waitFor(readAppFileString(QStringLiteral("b"))), QStringLiteral("B"));
    changes.clear();
    orphan.reset();
    EXPECT_EQ(storedFileNames(), (QStringList{QStringLiteral("a.json"), QStringLiteral("b.json")}));
}

TEST_F(AppFileStoreTest, prefixDeleteSweepsMatchingFilesAndTheirTemporaryFiles) {
    // GIVEN section shards, a temporary file left by an interrupted shard write, other keys and
    // a link to a file outside the store
    for (const char* key : {"corvanta_corpus_section_1", "corvanta_corpus_section_2", "other"}) {
        ASSERT_TRUE(QCoro::waitFor(writeAppFileString(QLatin1String(key), QStringLiteral("x"))));
    }
    givenFile(QStringLiteral("corvanta_corpus_section_3.json.1700000000000000.42.tmp"), "half");
    const QString outside = m_root.filePath(QStringLiteral("outside.json"));
    QFile(outside).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside, pathOf(QStringLiteral("corvanta_corpus_section_link.json"))));

    // WHEN files are deleted by the section prefix
    QCoro::waitFor(deleteAppFilesWithKeyPrefix(QStringLiteral("corvanta_corpus_section_")));

    // THEN only the other key and the link are left, and the linked file is untouched
    EXPECT_EQ(storedFileNames(), (QStringList{QStringLiteral("corvanta_corpus_section_link.json"),
                                              QStringLiteral("other.json")}));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(AppFileStoreTest, prefixDeleteComparesSanitisedPrefix) {
    // GIVEN files of keys with replaced characters
    for (const char* key : {"acc/1", "acc_2", "acd"}) {
        ASSERT_TRUE(QCoro::waitFor(writeAppFileString(QLatin1String(key), QStringLiteral("x"))));
    }

    // WHEN deleting by a prefix that holds such a character
    QCoro::waitFor(deleteAppFilesWithKeyPrefix(QStringLiteral("acc/")));

    // THEN it matches what the names were sanitised to
    EXPECT_EQ(storedFileNames(), QStringList{QStringLiteral("acd.json")});
}

TEST_F(AppFileStoreTest, emptyPrefixDeletesNothing) {
    // GIVEN stored files, one of them the empty key's ".json"
    for (const char* key : {"a", "b", ""}) {
        ASSERT_TRUE(QCoro::waitFor(writeAppFileString(QLatin1String(key), QStringLiteral("x"))));
    }

    // WHEN deleting by an empty prefix
    QCoro::waitFor(deleteAppFilesWithKeyPrefix(QString()));

    // THEN every file is still there
    EXPECT_EQ(storedFileNames().size(), 3);
}

TEST_F(AppFileStoreTest, withoutApplicationSupportFolderNothingIsStored) {
    // GIVEN a platform that gives no per-user application-support folder
    AppDirectories::setRootOverride(QString());
    const QString sharedFallback = QDir::tempPath() + QStringLiteral("/practice_storage");
    ASSERT_FALSE(QFileInfo::exists(sharedFallback));

    // WHEN a key is written and read
    const bool written =
        QCoro::waitFor(writeAppFileString(QStringLiteral("k"), QStringLiteral("v")));

    // THEN the write is refused and nothing lands in the shared temporary folder
    EXPECT_FALSE(written);
    EXPECT_EQ(QCoro::waitFor(readAppFileString(QStringLiteral("k"))), std::nullopt);
    EXPECT_FALSE(QCoro::waitFor(appFileExists(QStringLiteral("k"))));
    EXPECT_FALSE(QFileInfo::exists(sharedFallback));
}

}  // namespace
}  // namespace corvanta
