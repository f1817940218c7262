/*
 * Runs the image repository against a local development server, from login through session,
 * metadata and ciphertext to decrypted bytes. The fixture starts with an empty disk cache and
 * joins a repository to a session whose clock and waits the tests control. Tests make the server
 * fail, rotate its key or send wrong data, or they alter the files on disk. They then judge the
 * result by the returned bytes or error text, the server's request counters and the recorded
 * waits.
 */
#include "secure_image_test_support.h"

#include "services/secure_image/secure_image_disk_cache.h"
#include "services/secure_image/secure_image_errors.h"
#include "services/secure_image/secure_image_repository.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::errorText;

const QString kApple = QStringLiteral("demo-word-apple");
const QString kGarden = QStringLiteral("demo-cover-garden");

// Reads the original picture from the source tree; its bytes are what a correct decryption must
// return.
QByteArray demoImage(const QString& id) {
    QFile file(QStringLiteral(CORVANTA_TEST_SOURCE_DIR "/tools/devserver/demo/secure_images/") + id +
               QStringLiteral(".png"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The server counts and fails requests by full path, so the "/api" prefix that imagePath leaves
// out is added here.
QString metadataPath(const QString& id) {
    return QStringLiteral("/api") + SecureImageRepository::imagePath(id, QStringLiteral("metadata"));
}

QString ciphertextPath(const QString& id) {
    return QStringLiteral("/api") +
           SecureImageRepository::imagePath(id, QStringLiteral("ciphertext"));
}

class SecureImageRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        // The disk cache outlives a test, so files from an earlier one could otherwise answer a
        // load and upset the request counts.
        awaitOutcome(EncryptedImageCache().clearEncryptedImageCache());
        writeCorvantaAuthorization(test::signIn(server));
        session.reset(test::newSession(server, timing));
        // The repository gets a plain pointer to the session, so the session has to outlive it.
        repository = std::make_unique<SecureImageRepository>(session.get());
    }
    void TearDown() override {
        // The repository goes first because it works through the session. One test has already
        // disposed of it by now, so a second dispose must do no harm.
        repository->dispose();
        session->dispose();
        clearCorvantaAuthorization();
    }

    test::Outcome<QByteArray> load(const QString& id) {
        return awaitOutcome(repository->loadPlaintextImage(id));
    }
    nlohmann::json counters() {
        return nlohmann::json::parse(server.secureImageCounters().toStdString());
    }
    int requests(const QString& path) {
        // Gives 0 for a path that was not requested. Answers the server was told to fail are
        // counted too.
        return counters()["requests"].value(path.toStdString(), 0);
    }

    testing::DevServer server;
    test::RecordingTiming timing;
    // Declared before the repository, so it is destroyed after it.
    std::unique_ptr<CryptoSession> session;
    std::unique_ptr<SecureImageRepository> repository;
};

TEST_F(SecureImageRepositoryTest, loadDecryptsToTheOriginalBytesAndServesRepeatsFromMemory) {
    const auto first = load(kApple);
    ASSERT_FALSE(first.error) << errorText(first.error).toStdString();
    EXPECT_EQ(*first.value, demoImage(kApple));

    // A second load sends nothing and hands out a buffer of its own.
    const auto second = load(kApple);
    EXPECT_EQ(*second.value, *first.value);
    EXPECT_NE(second.value->constData(), first.value->constData());
    EXPECT_EQ(requests(metadataPath(kApple)), 1);
    EXPECT_EQ(requests(ciphertextPath(kApple)), 1);
}

TEST_F(SecureImageRepositoryTest, decryptedBytesNeverReachTheDisk) {
    ASSERT_FALSE(load(kApple).error);
    ASSERT_FALSE(load(kGarden).error);
    // The eight bytes that open any PNG file; finding them in a stored file would mean a decrypted
    // picture was written.
    const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    int files = 0;
    // Everything under application support, not only the cache folder.
    QDirIterator it(QFileInfo(EncryptedImageCache::rootPath()).absolutePath(), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains(pngSignature)) << it.filePath().toStdString();
        // Also looks for the 24 bytes after the signature, in case a picture was stored without
        // its first bytes.
        EXPECT_FALSE(bytes.contains(demoImage(kApple).mid(8, 24))) << it.filePath().toStdString();
        ++files;
    }
    // Metadata and ciphertext of both images.
    EXPECT_EQ(files, 4);
    const auto cached = awaitOutcome(EncryptedImageCache().readEncryptedImageCache(kApple));
    ASSERT_TRUE(cached.value && *cached.value);
    // AES-GCM ciphertext is as long as the plaintext, and the 16-byte tag is stored with it.
    EXPECT_EQ((*cached.value)->ciphertext.size(), demoImage(kApple).size() + 16);
}

TEST_F(SecureImageRepositoryTest, concurrentLoadsShareOneFetchAndOneSession) {
    // A QCoro task starts running when it is called, so both loads are under way before the first
    // is awaited.
    auto a = repository->loadPlaintextImage(kApple);
    auto b = repository->loadPlaintextImage(kApple);
    const auto first = awaitOutcome(std::move(a));
    const auto second = awaitOutcome(std::move(b));
    ASSERT_FALSE(first.error || second.error) << errorText(first.error).toStdString();
    EXPECT_EQ(*first.value, *second.value);
    EXPECT_NE(first.value->constData(), second.value->constData());
    EXPECT_EQ(requests(metadataPath(kApple)), 1);
    EXPECT_EQ(requests(ciphertextPath(kApple)), 1);
    EXPECT_EQ(counters().value("sessions_created", 0), 1);
}

TEST_F(SecureImageRepositoryTest, transientMetadataAnswersAreRetriedWithBackOff) {
    ASSERT_TRUE(server.failNextRequests(metadataPath(kApple), 2, 503));
    ASSERT_FALSE(load(kApple).error);
    // Two failed tries cause two waits, and the third try succeeds, hence three requests.
    EXPECT_EQ(*timing.waits, (std::vector<qint64>{200, 500}));
    EXPECT_EQ(requests(metadataPath(kApple)), 3);
}

TEST_F(SecureImageRepositoryTest, fourTransientAnswersEndInOneRecovery) {
    // The first attempt uses all four tries; the recovery's fresh fetch then succeeds.
    ASSERT_TRUE(server.failNextRequests(metadataPath(kApple), 4, 503));
    const auto outcome = load(kApple);
    ASSERT_FALSE(outcome.error) << errorText(outcome.error).toStdString();
    // Four tries have three waits between them; no wait follows the last. The fifth request
    // belongs to the recovery, which also opens the second session.
    EXPECT_EQ(*timing.waits, (std::vector<qint64>{200, 500, 1000}));
    EXPECT_EQ(requests(metadataPath(kApple)), 5);
    EXPECT_EQ(counters().value("sessions_created", 0), 2);
}

TEST_F(SecureImageRepositoryTest, notFoundFailsAtOnceAndKeepsTheDiskEntry) {
    ASSERT_FALSE(load(kApple).error);
    // Empties memory only. The next load can then no longer be answered from there and has to ask
    // for the metadata again, while the files stay on disk.
    repository->clearPlaintextCache();
    // GIVEN the backend now answers 404 for the image
    ASSERT_TRUE(server.failNextRequests(metadataPath(kApple), 1, 404));
    const auto outcome = load(kApple);
    const auto http = test::errorAs<SecureImageHttpException>(outcome);
    ASSERT_TRUE(http) << errorText(outcome.error).toStdString();
    EXPECT_EQ(http->statusCode(), 404);
    EXPECT_TRUE(errorText(outcome.error).startsWith("secure image metadata failed: 404 "));
    // Still one session: a 404 is final and does not set off the recovery that would open another.
    EXPECT_EQ(counters().value("sessions_created", 0), 1);
    EXPECT_TRUE(QFile::exists(EncryptedImageCache::metadataPathFor(kApple)));
}

TEST_F(SecureImageRepositoryTest, tamperedDiskCiphertextFailsItsTagAndIsFetchedAfresh) {
    ASSERT_FALSE(load(kApple).error);
    repository->clearPlaintextCache();
    // GIVEN the stored ciphertext has one bit flipped
    const QString binPath = EncryptedImageCache::ciphertextPathFor(kApple, 1);
    QFile bin(binPath);
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    QByteArray bytes = bin.readAll();
    bin.close();
    // Flips a single bit and keeps the length, so a size check cannot notice the change; the tag
    // has to.
    bytes[5] = static_cast<char>(bytes[5] ^ 0x10);
    QSaveFile out(binPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    ASSERT_TRUE(out.commit());

    // WHEN it is loaded THEN the GCM tag rejects it, and the recovery fetches the image afresh
    const auto outcome = load(kApple);
    ASSERT_FALSE(outcome.error) << errorText(outcome.error).toStdString();
    EXPECT_EQ(*outcome.value, demoImage(kApple));
    // One request from the first load and one from the recovery. The damaged copy came from disk
    // and added none.
    EXPECT_EQ(requests(ciphertextPath(kApple)), 2);
    QFile repaired(binPath);
    ASSERT_TRUE(repaired.open(QIODevice::ReadOnly));
    // The damaged file must have been replaced, or each later load from disk would need the
    // recovery again.
    EXPECT_NE(repaired.readAll(), bytes);
}

TEST_F(SecureImageRepositoryTest, aRotatedImageKeyIsRecoveredByReopeningTheSession) {
    // Connects before the rotation so that the session holds key version 1. Without this the load
    // would open its first session with version 2 and there would be nothing to recover from.
    ASSERT_FALSE(awaitOutcome(session->ensureConnected()).error);
    ASSERT_EQ(session->imageKeyVersion(), 1);
    ASSERT_TRUE(server.rotateSecureImageKey());
    const auto outcome = load(kApple);
    ASSERT_FALSE(outcome.error) << errorText(outcome.error).toStdString();
    EXPECT_EQ(session->imageKeyVersion(), 2);
    EXPECT_EQ(counters().value("sessions_created", 0), 2);
}

TEST_F(SecureImageRepositoryTest, aContentKeyAadOtherThanTheTemplateIsRejected) {
    ASSERT_TRUE(server.setSecureImageOptions(R"({"wrong_content_key_aad": true})"));
    const auto outcome = load(kApple);
    EXPECT_EQ(errorText(outcome.error), "secure image content key AAD is invalid");
    EXPECT_FALSE(repository->plaintextCache().contains(kApple));
}

TEST_F(SecureImageRepositoryTest, clearingDuringALoadMakesItFailAndStoreNothing) {
    auto loading = repository->loadPlaintextImage(kApple);
    // Runs while the load is still waiting for the server, so the load has to notice the clearing
    // when it resumes and must not put its bytes into the emptied cache.
    repository->clearPlaintextCache();
    const auto outcome = awaitOutcome(std::move(loading));
    EXPECT_EQ(errorText(outcome.error), "secure image repository cache was cleared");
    EXPECT_EQ(repository->plaintextCache().count(), 0);
}

TEST_F(SecureImageRepositoryTest, badIdsAndDisposalFailBeforeAnyRequest) {
    for (const QString& id : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral(" ")}) {
        const auto outcome = load(id);
        const auto argument = test::errorAs<SecureImageArgumentException>(outcome);
        ASSERT_TRUE(argument) << id.toStdString();
        EXPECT_EQ(argument->name(), "imageId");
        EXPECT_STREQ(argument->what(), "invalid image id");
    }
    repository->dispose();
    EXPECT_EQ(errorText(load(kApple).error), "secure image repository is disposed");
    // Not even a session was requested, so the id and the disposed state are checked before
    // connecting.
    EXPECT_TRUE(counters()["requests"].empty());
}

TEST_F(SecureImageRepositoryTest, theSweepTimerDropsExpiredPlaintextWithoutARead) {
    ASSERT_FALSE(load(kApple).error);
    // The timer is found by its object name and must be a child of the repository; changing either
    // breaks this lookup.
    auto* sweep = repository->findChild<QTimer*>(QStringLiteral("secure-image-plaintext-sweep"));
    ASSERT_NE(sweep, nullptr);
    ASSERT_TRUE(sweep->isActive());
    // Armed for the entry's expiry, 300 s after its use (a coarse timer may add 5 %).
    EXPECT_GT(sweep->remainingTime(), 290000);
    EXPECT_LE(sweep->remainingTime(), 315001);
    ASSERT_EQ(repository->plaintextCache().count(), 1);

    // WHEN the entry's life has passed and the timer fires
    timing.advance(std::chrono::seconds(301));
    // Moving the test clock does not affect a QTimer, which runs on real time, so it is fired by
    // hand. The clock has to be moved first, or the sweep would find nothing expired.
    sweep->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return repository->plaintextCache().count() == 0; }, 5000));
    // With the cache empty there is no next expiry, so the timer must not be armed again.
    EXPECT_FALSE(sweep->isActive());
}

}  // namespace
}  // namespace corvanta
