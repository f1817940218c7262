/*
 * Checks how an artwork reference becomes a URI the player can show. Web and file URIs pass
 * through, server paths get the file host, and secure images and bundled assets are written as
 * files in a private folder. The fixture supplies the loaders and the folder path, and its
 * resolve() runs the coroutine to its end so that the tests read as plain calls. The last test
 * calls the extension chooser directly, without the fixture.
 */
#include "services/portable_listening/portable_listening_artwork.h"
#include "services/portable_listening/portable_listening_audio_facade.h"

#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvanta {
namespace {

class ActiveSession final : public PortableListeningAudioService {
public:
    bool hasActiveHandler() const override { return active; }
    bool active = true;
};

// Sixteen bytes: the eight-byte PNG signature and eight filler bytes. That is enough to be
// recognised by its start, though it is no decodable picture.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(8, 'p');

class ArtworkTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Only the path is set and the folder is not created, so tests can check that it stays
        // absent or put a link in its place.
        sources.directory = QDir(root.path()).filePath(QStringLiteral("artwork"));
        sources.fileHost = QStringLiteral("files.example:8443");
        sources.secureImageBytes = [this](QString id) -> QCoro::Task<QByteArray> {
            secureLoads << id;
            co_return kPng;
        };
        sources.assetBytes = [](QString path) -> std::optional<QByteArray> {
            if (path == QLatin1String("assets/app_images/logo.webp")) {
                // The length is given because the text holds zero bytes; without it the array
                // would end after the four letters of "RIFF".
                return QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16);
            }
            return std::nullopt;
        };
    }

    // Flattens two levels of optional into one. An error fails the test, so a refused reference
    // has to come back as an empty result and not as an exception.
    std::optional<QString> resolve(const QString& reference) {
        auto outcome =
            test::awaitOutcome(resolvePortableListeningArtworkUri(session, reference, sources));
        EXPECT_FALSE(outcome.error);
        return outcome.value.value_or(std::nullopt);
    }

    QTemporaryDir root;
    ActiveSession session;
    PortableListeningArtworkSources sources;
    QStringList secureLoads;
};

TEST_F(ArtworkTest, nothingIsResolvedOrWrittenWithoutAnActiveHandler) {
    session.active = false;
    EXPECT_FALSE(resolve(QStringLiteral("secure-image:abc")));
    EXPECT_FALSE(resolve(QStringLiteral("https://images.example/a.png")));
    EXPECT_TRUE(secureLoads.isEmpty());
    // The missing folder shows that the handler is checked before anything is created on disk.
    EXPECT_FALSE(QFileInfo::exists(sources.directory));
}

TEST_F(ArtworkTest, referencesResolveByTheirKind) {
    struct Case {
        QString reference;
        std::optional<QString> expected;
    };
    // Blanks around a reference are dropped, and a path gets exactly one slash after the host
    // whether or not it starts with one. An unknown asset gives nothing, although as a relative
    // path it looks much like "images/d.webp".
    const QList<Case> cases{
        {QStringLiteral("  "), std::nullopt},
        {QStringLiteral(" https://images.example/a.png "), QStringLiteral("https://images.example/a.png")},
        {QStringLiteral("file:///pictures/b.jpg"), QStringLiteral("file:///pictures/b.jpg")},
        {QStringLiteral("/images/c.webp"), QStringLiteral("https://files.example:8443/images/c.webp")},
        {QStringLiteral("images/d.webp"), QStringLiteral("https://files.example:8443/images/d.webp")},
        {QStringLiteral("assets/app_images/missing.webp"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve(c.reference), c.expected) << c.reference.toStdString();
    }
}

TEST_F(ArtworkTest, secureImagesGoToOnePrivateFilePerIdReplacedWithoutFollowingLinks) {
    // GIVEN a link planted where the file of image "abc" goes, pointing at a file of the learner
    const std::optional<QString> first = resolve(QStringLiteral("secure-image:abc"));
    ASSERT_TRUE(first);
    const QString path = QUrl(*first).toLocalFile();
    // The fixed prefix is 26 characters long; the part after it is left open here.
    EXPECT_EQ(QFileInfo(path).fileName().left(26), QStringLiteral("corvanta_portable_artwork_"));
    EXPECT_TRUE(path.endsWith(QLatin1String(".png")));
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(sources.directory).constData(), &folder), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits: full access
    // for the owner, none for others.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    const QString victim = QDir(root.path()).filePath(QStringLiteral("victim.txt"));
    {
        // The inner block closes the file, which flushes its text before the link is made.
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // QFile::link does not overwrite an existing name, so the first file has to go.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(victim, path));
    // WHEN the same image resolves again
    const std::optional<QString> second = resolve(QStringLiteral(" secure-image:abc "));
    // THEN it keeps its name, the link was replaced by a file of its own and the target is intact
    EXPECT_EQ(second, first);
    // Reading the path is not enough, since bytes written through the link would read back the
    // same. The link check and the target's content settle it.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), kPng);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    // AND another id gets another file
    const std::optional<QString> other = resolve(QStringLiteral("secure-image:xyz"));
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *first);
    // "abc" appears twice because an existing path does not spare the load. The ids arrive without
    // prefix or blanks.
    EXPECT_EQ(secureLoads, (QStringList{"abc", "abc", "xyz"}));
}

TEST_F(ArtworkTest, aFolderThatIsALinkIsRefused) {
    const QString elsewhere = QDir(root.path()).filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, sources.directory));
    EXPECT_FALSE(resolve(QStringLiteral("secure-image:abc")));
    // An empty target shows that nothing was written through the link before the refusal.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(ArtworkTest, bundledAssetsAreWrittenAsFiles) {
    const std::optional<QString> uri = resolve(QStringLiteral("assets/app_images/logo.webp"));
    ASSERT_TRUE(uri);
    EXPECT_TRUE(QUrl(*uri).toLocalFile().endsWith(QLatin1String(".webp")));
    EXPECT_TRUE(QFileInfo::exists(QUrl(*uri).toLocalFile()));
}

TEST(PortableListeningArtworkExtension, followsTheFirstBytes) {
    EXPECT_EQ(portableListeningArtworkExtension(kPng), ".png");
    EXPECT_EQ(portableListeningArtworkExtension(QByteArray("RIFF\0\0\0\0WEBP", 12)), ".webp");
    // Eleven bytes starting with "RIFF" reach the fallback.
    EXPECT_EQ(portableListeningArtworkExtension(QByteArray("RIFF\0\0\0\0WEB", 11)), ".webp");
    EXPECT_EQ(portableListeningArtworkExtension(QByteArray("\xFF\xD8\xFF", 3)), ".jpg");
    EXPECT_EQ(portableListeningArtworkExtension(QByteArray("GIF89a")), ".gif");
    // Empty input matches no signature and gets the same fallback.
    EXPECT_EQ(portableListeningArtworkExtension(QByteArray()), ".webp");
}

}  // namespace
}  // namespace corvanta
