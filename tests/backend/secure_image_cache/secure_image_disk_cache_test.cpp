#include "services/secure_image/secure_image_disk_cache.h"
#include "services/storage/app_directories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace corvanta {
namespace {

CachedEncryptedImage imageOf(const QString& id, qint64 version, const QByteArray& bytes) {
    CachedEncryptedImage image;
    image.metadata.imageId = id;
    image.metadata.version = version;
    image.metadata.mime = QStringLiteral("image/png");
    image.metadata.nonce = QStringLiteral("AAECAwQFBgcICQoL");
    image.metadata.aad = QStringLiteral("aad");
    image.metadata.ciphertextSize = bytes.size();
    image.metadata.imageKeyVersion = 1;
    image.metadata.contentKeyNonce = QStringLiteral("DA0ODxAREhMUFRYX");
    image.metadata.contentKeyAad = QStringLiteral("delivery-content-key:") + id;
    image.metadata.wrappedContentKey = QStringLiteral("d3JhcHBlZA==");
    image.ciphertext = bytes;
    return image;
}

// QCoro::waitFor never returns from a task that throws, so the failure is caught inside.
QCoro::Task<std::string> writeFailureOf(EncryptedImageCache cache, CachedEncryptedImage image) {
    try {
        co_await cache.writeEncryptedImageCache(std::move(image));
    } catch (const std::runtime_error& error) {
        co_return std::string(error.what());
    }
    co_return std::string();
}

// Each test gets its own application-support folder.
class EncryptedImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
    }
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    QString cacheDir() const {
        return m_root.path() +
               QStringLiteral("/application-support/corvanta_secure_image_cipher_cache");
    }
    QStringList cachedFileNames() const {
        return QDir(cacheDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    void givenWritten(const CachedEncryptedImage& image) {
        QCoro::waitFor(m_cache.writeEncryptedImageCache(image));
    }
    std::optional<CachedEncryptedImage> read(const QString& id) {
        return QCoro::waitFor(m_cache.readEncryptedImageCache(id));
    }
    qint64 size() { return QCoro::waitFor(m_cache.encryptedImageCacheSizeBytes()); }

    QTemporaryDir m_root;
    EncryptedImageCache m_cache;
};

struct FileIdCase {
    const char* label;
    QString imageId;
    const char* fileId;
};

void PrintTo(const FileIdCase& c, std::ostream* os) {
    *os << c.label;
}

class EncryptedImageCacheFileIdTest : public ::testing::TestWithParam<FileIdCase> {};

TEST_P(EncryptedImageCacheFileIdTest, isSha256HexOfUtf8Id) {
    EXPECT_EQ(EncryptedImageCache::fileIdFor(GetParam().imageId).toStdString(), GetParam().fileId);
}

INSTANTIATE_TEST_SUITE_P(
    SecureImageCache, EncryptedImageCacheFileIdTest,
    ::testing::Values(
        FileIdCase{"ascii", QStringLiteral("abc"),
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        FileIdCase{"untrimmed", QStringLiteral(" abc"),
                   "d92b1cb3a32147b86a4db0647e4bf6eda6cf160fd3b2da264c5b088c9f9ccbfa"},
        FileIdCase{"nonAscii", QStringLiteral("词图 1"),
                   "12bcad52ff3dd0a122981516ce2959e6c19602369f8fb9c942d149f6ea267566"},
        FileIdCase{"empty", QString(),
                   "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EncryptedImageCacheTest, writtenImageReadsBackFromNamedFiles) {
    // GIVEN an image written to the cache
    // Binary bytes, a NUL among them; built in parts so no hex escape runs into the letters.
    const QByteArray bytes = QByteArray::fromHex("0001") + QByteArray("cipher") +
                             QByteArray::fromHex("ff") + QByteArray("-and-tag-16-bytes");
    const CachedEncryptedImage image = imageOf(QStringLiteral("abc"), 4, bytes);
    givenWritten(image);

    // WHEN it is read back
    const auto cached = read(QStringLiteral("abc"));

    // THEN metadata and bytes are equal
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(*cached, image);
    // AND the folder holds exactly the two named files (no temporary left), with the stored forms
    const QString fileId =
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(cachedFileNames(),
              QStringList({fileId + QStringLiteral(".json"), fileId + QStringLiteral("_v4.bin")}));
    QFile binary(cacheDir() + QLatin1Char('/') + fileId + QStringLiteral("_v4.bin"));
    ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
    EXPECT_EQ(binary.readAll(), bytes);
    QFile metadata(cacheDir() + QLatin1Char('/') + fileId + QStringLiteral(".json"));
    ASSERT_TRUE(metadata.open(QIODevice::ReadOnly));
    EXPECT_EQ(metadata.readAll().toStdString(), jsonDump(image.metadata.toJson()));
}

struct DamageCase {
    const char* label;
    // Changes the stored files of the image "abc", written as version 2.
    std::function<void(const QString& jsonPath, const QString& binPath)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.label;
}

void overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void rewriteMetadata(const QString& path, const std::function<void(Json&)>& change) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Json map = Json::parse(file.readAll().toStdString());
    file.close();
    change(map);
    overwrite(path, QByteArray::fromStdString(jsonDump(map)));
}

class EncryptedImageCacheDamageTest : public EncryptedImageCacheTest,
                                      public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EncryptedImageCacheDamageTest, damagedEntryReadsAsNone) {
    // GIVEN a cached image whose stored files were then damaged
    givenWritten(imageOf(QStringLiteral("abc"), 2, QByteArray(40, 'c')));
    const QString fileId = EncryptedImageCache::fileIdFor(QStringLiteral("abc"));
    GetParam().damage(cacheDir() + QLatin1Char('/') + fileId + QStringLiteral(".json"),
                      cacheDir() + QLatin1Char('/') + fileId + QStringLiteral("_v2.bin"));

    // WHEN it is read THEN there is no entry
    EXPECT_EQ(read(QStringLiteral("abc")), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    SecureImageCache, EncryptedImageCacheDamageTest,
    ::testing::Values(
        DamageCase{"otherImageId",
                   [](const QString& json, const QString&) {
                       rewriteMetadata(json, [](Json& m) { m["imageId"] = "abd"; });
                   }},
        DamageCase{"fieldMissing",
                   [](const QString& json, const QString&) {
                       rewriteMetadata(json, [](Json& m) { m.erase("nonce"); });
                   }},
        DamageCase{"versionZero",
                   [](const QString& json, const QString&) {
                       rewriteMetadata(json, [](Json& m) { m["version"] = 0; });
                   }},
        // The metadata names a version whose ciphertext is not there.
        DamageCase{"versionWithoutCiphertext",
                   [](const QString& json, const QString&) {
                       rewriteMetadata(json, [](Json& m) { m["version"] = 3; });
                   }},
        DamageCase{"ciphertextMissing",
                   [](const QString&, const QString& bin) { ASSERT_TRUE(QFile::remove(bin)); }},
        DamageCase{"metadataTruncated",
                   [](const QString& json, const QString&) {
                       QFile file(json);
                       ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                       ASSERT_TRUE(file.resize(file.size() / 2));
                   }},
        DamageCase{"metadataEmpty",
                   [](const QString& json, const QString&) { overwrite(json, {}); }},
        DamageCase{"metadataNotAnObject",
                   [](const QString& json, const QString&) { overwrite(json, "[1,2]"); }},
        DamageCase{"metadataNotJson",
                   [](const QString& json, const QString&) { overwrite(json, "\xff\xfe\x00"); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EncryptedImageCacheTest, newerVersionReplacesOlderFiles) {
    // GIVEN two images cached, one of them at version 1
    givenWritten(imageOf(QStringLiteral("abc"), 1, QByteArray(10, '1')));
    givenWritten(imageOf(QStringLiteral("other"), 1, QByteArray(5, 'o')));

    // WHEN version 2 of the first image is written
    const CachedEncryptedImage newer = imageOf(QStringLiteral("abc"), 2, QByteArray(20, '2'));
    givenWritten(newer);

    // THEN it reads as version 2, its version-1 ciphertext is gone, and the other image is kept
    EXPECT_EQ(read(QStringLiteral("abc")), newer);
    const QString fileId = EncryptedImageCache::fileIdFor(QStringLiteral("abc"));
    const QStringList names = cachedFileNames();
    EXPECT_FALSE(names.contains(fileId + QStringLiteral("_v1.bin")));
    EXPECT_TRUE(names.contains(fileId + QStringLiteral("_v2.bin")));
    EXPECT_EQ(names.size(), 4);
    EXPECT_TRUE(read(QStringLiteral("other")).has_value());
}

TEST_F(EncryptedImageCacheTest, writeFailureReachesCaller) {
    // GIVEN a plain file where the cache folder should be
    ASSERT_TRUE(QDir().mkpath(m_root.path() + QStringLiteral("/application-support")));
    overwrite(cacheDir(), "not a folder");

    // WHEN an image is written THEN the caller sees the failure
    const std::string failure =
        QCoro::waitFor(writeFailureOf(m_cache, imageOf(QStringLiteral("abc"), 1, "x")));
    EXPECT_FALSE(failure.empty());
}

TEST_F(EncryptedImageCacheTest, removeDeletesOnlyThatEntryAndIgnoresUnknownIds) {
    // GIVEN two cached images
    givenWritten(imageOf(QStringLiteral("abc"), 3, QByteArray(8, 'a')));
    givenWritten(imageOf(QStringLiteral("keep"), 1, QByteArray(8, 'k')));

    // WHEN one of them and an id never cached are removed
    QCoro::waitFor(m_cache.removeEncryptedImageCache(QStringLiteral("abc")));
    QCoro::waitFor(m_cache.removeEncryptedImageCache(QStringLiteral("never-cached")));

    // THEN only the other image's two files remain
    EXPECT_EQ(read(QStringLiteral("abc")), std::nullopt);
    EXPECT_TRUE(read(QStringLiteral("keep")).has_value());
    const QString keptId = EncryptedImageCache::fileIdFor(QStringLiteral("keep"));
    EXPECT_EQ(cachedFileNames(),
              QStringList({keptId + QStringLiteral(".json"), keptId + QStringLiteral("_v1.bin")}));
}

TEST_F(EncryptedImageCacheTest, sizeCountsFilesRecursivelyAndClearEmptiesIt) {
    // GIVEN no cache folder, then an empty one
    EXPECT_EQ(size(), 0);
    ASSERT_TRUE(QDir().mkpath(cacheDir() + QStringLiteral("/nested")));
    EXPECT_EQ(size(), 0);

    // WHEN an image, a nested file and a link are added
    const CachedEncryptedImage image = imageOf(QStringLiteral("abc"), 1, QByteArray(100, 'z'));
    givenWritten(image);
    overwrite(cacheDir() + QStringLiteral("/nested/extra"), QByteArray(7, 'e'));
    ASSERT_TRUE(QFile::link(cacheDir() + QStringLiteral("/nested/extra"),
                            cacheDir() + QStringLiteral("/link")));

    // THEN the size is the sum of the regular files, links not counted
    const qint64 metadataLength = static_cast<qint64>(jsonDump(image.metadata.toJson()).size());
    EXPECT_EQ(size(), 100 + metadataLength + 7);

    // WHEN the cache is cleared (twice: the second finds nothing)
    QCoro::waitFor(m_cache.clearEncryptedImageCache());
    QCoro::waitFor(m_cache.clearEncryptedImageCache());

    // THEN the folder is gone and the size is 0
    EXPECT_FALSE(QFileInfo::exists(cacheDir()));
    EXPECT_EQ(size(), 0);
    EXPECT_EQ(read(QStringLiteral("abc")), std::nullopt);
}

}  // namespace
}  // namespace corvanta
