/*
 * Runs the store from createAudioCacheFileStore on a real temporary folder and checks its answers
 * against the files on disk. The fixture redirects AppDirectories, so the paths that tests compute
 * from the layout functions are the paths the store works on. For a key there is an entry, a
 * waveform and a partial file, and tests plant these with givenFile to set up states that a
 * finished write would not leave. Store calls are coroutine tasks that awaitOutcome drives to an
 * end: the outer optional is the outcome of the task, the inner one the answer of the store.
 */
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_cache_layout.h"
#include "services/storage/app_directories.h"

#include "audio_bytes.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace corvanta {
namespace {

using test::awaitOutcome;

class AudioCacheFileStoreTest : public ::testing::Test {
protected:
    // The override comes before the store is created, so that the store and cacheDir() both
    // resolve below m_root. It is static state that outlives the fixture, hence the reset in
    // TearDown.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        m_store = createAudioCacheFileStore();
    }
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    QString cacheDir() const { return audioCacheDirectory(); }
    QString entryOf(const QString& key) const {
        return QDir(cacheDir()).filePath(audioCacheEntryName(key));
    }
    // Creates the parent folders first, because QFile::open does not, and the cache folder may not
    // exist yet. A failed assertion leaves this helper alone; the calling test goes on.
    static void givenFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Declared before m_store, so it is destroyed after it and the folder outlasts the store.
    QTemporaryDir m_root;
    std::shared_ptr<AudioCacheFileStore> m_store;
};

TEST_F(AudioCacheFileStoreTest, layoutFollowsTheVersionFourNames) {
    EXPECT_TRUE(cacheDir().endsWith(QLatin1String("application-support/corvanta_audio_cache_v4")));
    // SHA-1 of "apple".
    EXPECT_EQ(audioCacheEntryName(QStringLiteral("apple")),
              QStringLiteral("d0be2dc421be4fcd0172e5afceea3970e2f3d940.mp3"));
    // The suffix follows the bytes, not the key: the same "k" gives ".wav" for a WAV and ".input"
    // for bytes that are not recognised.
    EXPECT_TRUE(audioConversionInputName(QStringLiteral("k"), testing::sineWav(10)).endsWith(".wav"));
    EXPECT_TRUE(audioConversionInputName(QStringLiteral("k"), "ogg?").endsWith(".input"));
}

TEST_F(AudioCacheFileStoreTest, writeThenExistingFindsTheEntryByItsExactKey) {
    // The leading space makes this key differ from its trimmed() form, which the last lookup uses.
    const QString key = QStringLiteral(" brimwell/audios/a.mp3");
    const auto written = awaitOutcome(m_store->write(key, testing::id3Bytes()));
    ASSERT_TRUE(written.value && *written.value);
    EXPECT_EQ(**written.value, QUrl::fromLocalFile(entryOf(key)).toString());
    EXPECT_FALSE(QFile::exists(partialPathOf(entryOf(key))));
    EXPECT_EQ(*awaitOutcome(m_store->existing(key)).value, **written.value);
    // The key is not trimmed: another text is another entry.
    EXPECT_EQ(*awaitOutcome(m_store->existing(key.trimmed())).value, std::nullopt);
}

TEST_F(AudioCacheFileStoreTest, existingOfANeverWrittenKeyCreatesNoFolder) {
    EXPECT_EQ(*awaitOutcome(m_store->existing(QStringLiteral("nothing"))).value, std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(cacheDir()));
    EXPECT_EQ(*awaitOutcome(m_store->audioCacheSizeBytes()).value, 0);
}

TEST_F(AudioCacheFileStoreTest, anInvalidEntryIsDeletedWithItsWaveformOnLookupAndReplacedOnWrite) {
    const QString key = QStringLiteral("k");
    givenFile(entryOf(key), "<html>error page</html>");
    givenFile(waveformPathOf(entryOf(key)), "{}");
    givenFile(partialPathOf(entryOf(key)), "stale");
    // The lookup itself has to do the deleting; a miss that left the bad files in place would fail
    // the next two checks.
    EXPECT_EQ(*awaitOutcome(m_store->existing(key)).value, std::nullopt);
    EXPECT_FALSE(QFile::exists(entryOf(key)));
    EXPECT_FALSE(QFile::exists(waveformPathOf(entryOf(key))));

    // The lookup removed both files, so they are planted again to let the write meet an invalid
    // entry by itself.
    givenFile(entryOf(key), "<html>error page</html>");
    givenFile(waveformPathOf(entryOf(key)), "{}");
    ASSERT_TRUE(*awaitOutcome(m_store->write(key, testing::id3Bytes(40, 'y'))).value);
    QFile entry(entryOf(key));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), testing::id3Bytes(40, 'y'));
    EXPECT_FALSE(QFile::exists(waveformPathOf(entryOf(key))));
    EXPECT_FALSE(QFile::exists(partialPathOf(entryOf(key))));
}

TEST_F(AudioCacheFileStoreTest, aValidEntryIsNeverRewritten) {
    const QString key = QStringLiteral("k");
    ASSERT_TRUE(*awaitOutcome(m_store->write(key, testing::id3Bytes(40, 'a'))).value);
    // The second write still answers with a value, although the 'b' bytes are dropped in favour of
    // the valid 'a' entry.
    ASSERT_TRUE(*awaitOutcome(m_store->write(key, testing::id3Bytes(40, 'b'))).value);
    QFile entry(entryOf(key));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), testing::id3Bytes(40, 'a'));
}

TEST_F(AudioCacheFileStoreTest, writesOfOneKeyStartedTogetherLeaveOneWholeEntry) {
    // GIVEN writes of one key in flight at once, each with other bytes
    const QString key = QStringLiteral("k");
    // A QCoro::Task starts running when it is called, so all four writes are under way before the
    // first one is awaited.
    std::vector<QCoro::Task<std::optional<QString>>> writes;
    for (char fill : {'a', 'b', 'c', 'd'}) {
        writes.push_back(m_store->write(key, testing::id3Bytes(4000, fill)));
    }
    // THEN each names the entry, which holds one of them whole, and no partial file is left
    for (auto& write : writes) {
        EXPECT_EQ(*awaitOutcome(std::move(write)).value,
                  QUrl::fromLocalFile(entryOf(key)).toString());
    }
    QFile entry(entryOf(key));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray stored = entry.readAll();
    // Which write wins is left open; a mix of two fills or a shortened file would match none of
    // the four.
    EXPECT_TRUE(stored == testing::id3Bytes(4000, 'a') || stored == testing::id3Bytes(4000, 'b') ||
                stored == testing::id3Bytes(4000, 'c') || stored == testing::id3Bytes(4000, 'd'));
    EXPECT_FALSE(QFile::exists(partialPathOf(entryOf(key))));
}

TEST_F(AudioCacheFileStoreTest, wavAndShortPayloadsAreNotWrittenAndTouchNothing) {
    // The WAV carries a frame sync in its samples: the scan alone would take it.
    QByteArray wav = testing::sineWav(20);
    wav[60] = static_cast<char>(0xFF);
    wav[61] = static_cast<char>(0xFB);
    EXPECT_EQ(*awaitOutcome(m_store->write(QStringLiteral("w"), wav)).value, std::nullopt);
    // These eight bytes open like an ID3 tag, so a check of the first letters would not be enough
    // to refuse them.
    EXPECT_EQ(*awaitOutcome(m_store->write(QStringLiteral("s"), QByteArray("ID3short"))).value,
              std::nullopt);
    // Refusal has to come before the folder is made.
    EXPECT_FALSE(QFileInfo::exists(cacheDir()));
}

TEST_F(AudioCacheFileStoreTest, removeOfAFileUriDeletesOnlyInsideTheCache) {
    const QString key = QStringLiteral("k");
    const QString uri = **awaitOutcome(m_store->write(key, testing::id3Bytes())).value;
    givenFile(waveformPathOf(entryOf(key)), "{}");
    const QString outside = m_root.filePath(QStringLiteral("elsewhere.mp3"));
    givenFile(outside, testing::id3Bytes());
    const QString outsideUri = QUrl::fromLocalFile(outside).toString();
    // The same string can be read as a file URI or as a key. Removing it must spare the file it
    // points to, yet delete the entry stored under it as a key.
    givenFile(entryOf(outsideUri), testing::id3Bytes());

    awaitOutcome(m_store->remove(outsideUri));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(entryOf(outsideUri)));

    awaitOutcome(m_store->remove(uri));
    EXPECT_FALSE(QFile::exists(entryOf(key)));
    EXPECT_FALSE(QFile::exists(waveformPathOf(entryOf(key))));
}

TEST_F(AudioCacheFileStoreTest, sizeCountsTheFilesDirectlyInTheFolderAndClearDeletesIt) {
    ASSERT_TRUE(*awaitOutcome(m_store->write(QStringLiteral("a"), testing::id3Bytes(100))).value);
    givenFile(partialPathOf(entryOf(QStringLiteral("b"))), QByteArray(50, 'p'));
    givenFile(QDir(cacheDir()).filePath(QStringLiteral("sub/deep.mp3")), QByteArray(1000, 'd'));
    // The 100 bytes of the entry and the 50 of the partial file count; the 1000 bytes in "sub" do
    // not.
    EXPECT_EQ(*awaitOutcome(m_store->audioCacheSizeBytes()).value, 150);

    EXPECT_TRUE(awaitOutcome(m_store->clearAudioCache()).value);
    EXPECT_FALSE(QFileInfo::exists(cacheDir()));
    EXPECT_EQ(*awaitOutcome(m_store->audioCacheSizeBytes()).value, 0);
}

}  // namespace
}  // namespace corvanta
