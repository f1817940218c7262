/*
 * Checks how the audio service downloads, converts, caches and loads audio into a player, and
 * separately how a shared session run and a serial queue behave. The fixture places the app
 * folders in a temporary directory, so cache entries can be inspected as plain files, and replaces
 * network, converter and timers by fakes. Many tests start a task, leave it pending, drive a fake
 * and then collect the value or error with awaitOutcome. That order matters: awaiting a held
 * download before release() would leave nothing to finish it.
 */
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_cache_layout.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/reliable_audio_service.h"
#include "services/audio/serial_async_queue.h"
#include "services/audio/shared_audio_session.h"
#include "services/backend/backend_interface_text.h"
#include "services/storage/app_directories.h"

#include "audio_bytes.h"
#include "audio_service_options.h"
#include "case_names.h"
#include "coroutine_gate.h"
#include "fake_audio_network.h"
#include "fake_ffmpeg_runner.h"
#include "fake_timers.h"
#include "recording_audio_player.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::errorAs;
using testing::FakeAudioNetwork;
using testing::RecordingAudioPlayer;
using Reply = FakeAudioNetwork::Reply;
using namespace std::chrono_literals;

// A relative key is looked up by appending it to two hosts: the file host first, then the fallback
// host. The tests check that order through the recorded URLs.
const QString kKey = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3");
const QString kFileHostUrl =
    QStringLiteral("https://files.example/brimwell/audios/en-US/en-US-Standard-D/apple.mp3");
const QString kFallbackUrl =
    QStringLiteral("https://assets.example/brimwell/audios/en-US/en-US-Standard-D/apple.mp3");

// The body is one chunk, even when the bytes are empty. Without a type the reply carries no
// content-type header at all, which differs from an empty header.
Reply mp3Reply(QByteArray bytes = testing::id3Bytes(), std::optional<QString> type = std::nullopt) {
    Reply reply;
    reply.contentType = std::move(type);
    reply.chunks = {bytes};
    return reply;
}

class ReliableAudioServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // The folder override and the text resolver are process-wide, so they are set before the
        // service exists and undone in TearDown.
        AppDirectories::setRootOverride(m_root.path());
        // Texts resolve to their key plus a placeholder, so a message built with the argument "x"
        // reads "some.key [x]" and a test can check both key and argument.
        BackendInterfaceText::setResolver([](const QString& key) { return key + " [{0}]"; });
        // The converter's output differs from the default download bytes, so the content of an
        // entry tells whether it was converted.
        m_runner->outputBytes = testing::id3Bytes(300, 'c');
        ReliableAudioServiceOptions options =
            testing::fakeAudioServiceOptions(m_network, m_runner, &m_session, m_timers.timers());
        // The cap test is built around this limit: two chunks of 3000 bytes exceed it, and so does
        // an announced length of 5000.
        options.maxDownloadBytes = 4000;
        m_service = std::make_unique<ReliableAudioService>(std::move(options));
    }
    void TearDown() override {
        // The service goes first, while the overrides it worked with still hold; then the globals
        // are reset so that nothing leaks into the next test.
        m_service.reset();
        BackendInterfaceText::setResolver({});
        AppDirectories::setRootOverride(std::nullopt);
    }

    // Uses the same layout functions as the application, so the tests don't fix the naming scheme
    // of cache entries.
    QString entryPath(const QString& key) const {
        return QDir(audioCacheDirectory()).filePath(audioCacheEntryName(key));
    }
    // A file of the app's own (inside application support), as a file URI.
    QString givenAppFile(const QString& name, const QByteArray& bytes) const {
        const QString path = QDir(AppDirectories::applicationSupport()).filePath(name);
        // The name may contain a subfolder, as in "picked/track.mp3", and opening a file for
        // writing does not create its parent.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return QUrl::fromLocalFile(path).toString();
    }

    QTemporaryDir m_root;
    std::shared_ptr<FakeAudioNetwork> m_network = std::make_shared<FakeAudioNetwork>();
    std::shared_ptr<FakeFfmpegRunner> m_runner = std::make_shared<FakeFfmpegRunner>();
    testing::FakeTimers m_timers;
    SharedAudioSession m_session;
    // Declared last, so it is destroyed before the session, to which the service was given a plain
    // pointer.
    std::unique_ptr<ReliableAudioService> m_service;
};

// The second call arrives while the first download is parked, so it has to join that download. One
// held request and one recorded URL prove that no second one was sent.
TEST_F(ReliableAudioServiceTest, concurrentPreloadsOfOneSourceShareOneDownload) {
    Reply held = mp3Reply();
    held.hold = true;
    m_network->answer(kFileHostUrl, held);
    auto first = m_service->preload(kKey);
    int joinedProgress = 0;
    auto second = m_service->preload(kKey, [&](qint64 got, std::optional<qint64> total) {
        // Counts only a report of 1 out of 1: the caller that joined gets a single "done" report
        // in place of byte counts.
        joinedProgress += (got == 1 && total == 1) ? 1 : 0;
    });
    ASSERT_EQ(m_network->held(), 1);
    m_network->release();
    const auto a = awaitOutcome(std::move(first));
    const auto b = awaitOutcome(std::move(second));
    // The outer optional says that the task ended without an error, the inner one that a source
    // was found. Hence *a.value is the service's answer and **a.value the URI itself.
    ASSERT_TRUE(*a.value);
    EXPECT_EQ(*a.value, *b.value);
    EXPECT_EQ(**a.value, QUrl::fromLocalFile(entryPath(kKey)).toString());
    EXPECT_EQ(m_network->urls, QStringList{kFileHostUrl});
    EXPECT_EQ(joinedProgress, 1);
    // Later calls are answered from memory.
    EXPECT_EQ(*awaitOutcome(m_service->cachedUri(kKey)).value, *a.value);
    EXPECT_EQ(m_network->urls.size(), 1);
}

TEST_F(ReliableAudioServiceTest, htmlFromOneHostFallsBackToWavFromTheOtherStoredAsMp3) {
    m_network->answer(kFileHostUrl,
                      mp3Reply("<html>not here</html>", QStringLiteral("text/html; charset=utf-8")));
    m_network->answer(kFallbackUrl, mp3Reply(testing::sineWav(40), QStringLiteral("audio/wav")));
    QList<std::pair<qint64, std::optional<qint64>>> progress;
    const auto uri = awaitOutcome(m_service->preload(
        kKey, [&](qint64 got, std::optional<qint64> total) { progress.append({got, total}); }));
    ASSERT_TRUE(*uri.value);
    EXPECT_EQ(m_network->urls, (QStringList{kFileHostUrl, kFallbackUrl}));
    // One run: the WAV was converted, while the HTML page was turned down without reaching the
    // converter.
    EXPECT_EQ(m_runner->runs.size(), 1);
    QFile entry(entryPath(kKey));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), testing::id3Bytes(300, 'c'));
    ASSERT_FALSE(progress.isEmpty());
    // The first report comes with no bytes and an unknown total.
    EXPECT_EQ(progress.first(), (std::pair<qint64, std::optional<qint64>>{0, std::nullopt}));
    // Redirects are bounded on every attempt.
    EXPECT_EQ(m_network->requests.first()->maximumRedirects, 5);
}

TEST_F(ReliableAudioServiceTest, aBodyOverTheSizeCapIsCutOffAndTheNextHostTried) {
    Reply big;
    // The first chunk stays under the cap of 4000 and the second brings the body to 6000, so the
    // refusal comes in the middle of the stream.
    big.chunks = {testing::id3Bytes(3000), QByteArray(3000, 'x')};
    m_network->answer(kFileHostUrl, big);
    Reply announced = mp3Reply();
    // The body itself is the small default one that other tests store successfully; the announced
    // length alone gets this reply refused.
    announced.contentLength = 5000;
    m_network->answer(kFallbackUrl, announced);
    EXPECT_EQ(*awaitOutcome(m_service->preload(kKey)).value, std::nullopt);
    // Both streams are cancelled, the one cut off while reading and the one refused for its
    // announced length.
    EXPECT_EQ(m_network->cancelledStreams, 2);
    EXPECT_FALSE(QFile::exists(entryPath(kKey)));
}

TEST_F(ReliableAudioServiceTest, aForeignHostIsTriedOnceAndAFailedLoadRaisesTheCacheText) {
    const QString foreign = QStringLiteral("http://cdn.other.example/a.mp3");
    // A reply with status 200 and an audio type but an empty body still counts as a failed
    // download.
    m_network->answer(foreign, mp3Reply({}, QStringLiteral("audio/mpeg")));
    RecordingAudioPlayer player;
    const auto outcome = awaitOutcome(m_service->loadPlayer(&player, foreign));
    const auto error = errorAs<AudioLoadStateError>(outcome);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->userMessage(),
              QStringLiteral("audio.resources.fail.cacheAccess [") + foreign + "]");
    // A full URL is requested as it stands. The fallback host is not asked, since it only serves
    // relative keys.
    EXPECT_EQ(m_network->urls, QStringList{foreign});
    EXPECT_EQ(player.sourceChanges(), 0);
}

TEST_F(ReliableAudioServiceTest, localFilesOutsideTheAppFoldersGiveNoSource) {
    RecordingAudioPlayer player;
    // For each of these sources preload and readBytes end normally with no value, while loadPlayer
    // raises an error, because a player can't go on without a source.
    for (const QString& source :
         {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://example.org/a.mp3"),
          QStringLiteral("smb://server/share/a.mp3"),
          QUrl::fromLocalFile(m_root.filePath("outside.mp3")).toString(),
          // Our own file, but named through another machine.
          QStringLiteral("file://server") +
              QUrl::fromLocalFile(givenAppFile("picked/remote.mp3", testing::id3Bytes())).path()}) {
        EXPECT_EQ(*awaitOutcome(m_service->preload(source)).value, std::nullopt);
        EXPECT_EQ(*awaitOutcome(m_service->readBytes(source)).value, std::nullopt);
        EXPECT_TRUE(errorAs<AudioLoadStateError>(awaitOutcome(m_service->loadPlayer(&player, source))));
    }
    EXPECT_TRUE(m_network->urls.isEmpty());
    EXPECT_EQ(player.sourceChanges(), 0);

    // A file of the app's own plays and reads, with progress reported once.
    const QString own = givenAppFile("picked/track.mp3", testing::id3Bytes());
    int progress = 0;
    // The same URI comes back, so the file is used where it lies. The missing cache directory at
    // the end confirms that no copy was made, for this file or for the refused sources.
    EXPECT_EQ(**awaitOutcome(m_service->preload(own, [&](qint64, std::optional<qint64>) {
                   ++progress;
               })).value,
              own);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(**awaitOutcome(m_service->readBytes(own)).value, testing::id3Bytes());
    EXPECT_FALSE(QFileInfo::exists(audioCacheDirectory()));
}

TEST_F(ReliableAudioServiceTest, aPlayerThatRefusesTheSourceIsEmptiedAndTheEntryDeleted) {
    m_network->answer(kFileHostUrl, mp3Reply());
    const QString uri = **awaitOutcome(m_service->preload(kKey)).value;
    // Puts a file where the waveform of this entry would be. Its content doesn't matter, only that
    // it disappears together with the entry.
    QFile::copy(entryPath(kKey), waveformPathOf(entryPath(kKey)));
    RecordingAudioPlayer player;
    // The player starts with a different source; if it already held the entry's URI, the load
    // would skip setting it and the failure would not occur.
    player.givenSource(QUrl("file:///previous.mp3"), 1000ms, true);
    player.failure = QStringLiteral("decoder broke");
    player.failureIsPlayerError = false;

    const auto outcome = awaitOutcome(m_service->loadPlayer(&player, kKey));
    const auto error = errorAs<AudioLoadStateError>(outcome);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->userMessage(), "local.audio.play.failedCleaned [" + kKey + "]");
    // The exact order counts: the old source is paused before the new one is set, and after the
    // refusal the player is stopped and emptied, so it no longer holds the entry that gets
    // deleted.
    EXPECT_EQ(player.calls, (QStringList{"pause", "setUriSource " + uri, "stop", "clearSources"}));
    EXPECT_FALSE(QFile::exists(entryPath(kKey)));
    EXPECT_FALSE(QFile::exists(waveformPathOf(entryPath(kKey))));
    // The next load fetches afresh.
    const int before = m_network->urls.size();
    EXPECT_TRUE(*awaitOutcome(m_service->preload(kKey)).value);
    // The deleted entry must also be gone from memory, otherwise preload would hand out the URI of
    // a missing file without a request.
    EXPECT_EQ(m_network->urls.size(), before + 1);
}

TEST_F(ReliableAudioServiceTest, aPermissionRefusalOfALocalFileRaisesThePermissionError) {
    const QString own = givenAppFile("rec/take.mp3", testing::id3Bytes());
    RecordingAudioPlayer player;
    // The capitals differ from the "Permission denied" used in the cases below. On a local file
    // this text leads to the permission error instead of the general load error.
    player.failure = QStringLiteral("Permission Denied");
    const auto outcome = awaitOutcome(m_service->loadPlayer(&player, own));
    const auto error = errorAs<AudioLocalSourcePermissionException>(outcome);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->source(), own);
    EXPECT_TRUE(isAudioLocalSourcePermissionError(outcome.error, own));
}

// One error and source pair with the expected verdict. The error is kept as an exception_ptr, so
// its concrete type survives, and the verdict depends on that type as well as on the text.
struct PermissionCase {
    const char* name;
    std::exception_ptr error;
    QString source;
    bool permission;
};

class PermissionErrorTest : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(PermissionErrorTest, readsTheErrorAndTheSource) {
    EXPECT_EQ(isAudioLocalSourcePermissionError(GetParam().error, GetParam().source),
              GetParam().permission);
}

// A player error on a file or blob source counts whatever its text, even with a blank before the
// URI, but on https not even "Permission denied" does. Another exception needs a telling text,
// such as errno 13 on a content URI; "decoder broke" is not enough. The permission exception
// itself counts for any source, as the https case shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionErrorTest,
    ::testing::Values(
        PermissionCase{"player error on a file",
                       std::make_exception_ptr(AudioPlayerException("could not open")),
                       " file:///a.mp3", true},
        PermissionCase{"player error on a blob",
                       std::make_exception_ptr(AudioPlayerException("x")), "blob:abc", true},
        PermissionCase{"player error on https",
                       std::make_exception_ptr(AudioPlayerException("Permission denied")),
                       "https://a.example/a.mp3", false},
        PermissionCase{"errno text on a content uri",
                       std::make_exception_ptr(std::runtime_error("open failed: errno = 13")),
                       "content://media/1", true},
        PermissionCase{"other text on a file",
                       std::make_exception_ptr(std::runtime_error("decoder broke")),
                       "file:///a.mp3", false},
        PermissionCase{"the exception itself",
                       std::make_exception_ptr(AudioLocalSourcePermissionException("s", "c")),
                       "https://a.example/a.mp3", true}),
    testing::NameOfCase{});

// Audio the learner stored can't be fetched again, so a failed load must not delete it, unlike the
// downloaded entry in the refusal test above.
TEST_F(ReliableAudioServiceTest, aFailedLoadKeepsPersistedAudioAndRemoveDropsKeysResolvedToIt) {
    // GIVEN a track stored by the learner and a second key that resolved to the same file
    const QString key = QStringLiteral("corvanta/background-music/local/abc");
    const QString uri = **awaitOutcome(m_service->persistLocalAudio(key, testing::id3Bytes())).value;
    RecordingAudioPlayer player;
    player.failure = QStringLiteral("device busy");
    // WHEN its load fails
    EXPECT_TRUE(awaitOutcome(m_service->loadPlayer(&player, key)).error);
    // THEN the file stays and is still found
    EXPECT_TRUE(QFile::exists(entryPath(key)));
    EXPECT_EQ(**awaitOutcome(m_service->cachedUri(key)).value, uri);

    // WHEN the file is removed through its URI, the key no longer hands it out
    awaitOutcome(m_service->removeCache(uri));
    EXPECT_FALSE(QFile::exists(entryPath(key)));
    // Removal was asked for by URI, not by key, so the service has to drop the keys that resolved
    // to that URI too. A remembered key would still give the old URI here.
    EXPECT_EQ(*awaitOutcome(m_service->cachedUri(key)).value, std::nullopt);
}

TEST_F(ReliableAudioServiceTest, theSourceThePlayerHoldsIsNotReloaded) {
    m_network->answer(kFileHostUrl, mp3Reply());
    const QString uri = **awaitOutcome(m_service->preload(kKey)).value;
    RecordingAudioPlayer player;
    // The player already holds the URI that the key resolves to, so the load returns the player's
    // own 2500 ms and sets no source.
    player.givenSource(QUrl(uri), 2500ms);
    const auto result = awaitOutcome(m_service->loadPlayer(&player, kKey));
    ASSERT_TRUE(result.value);
    EXPECT_EQ(result.value->duration, 2500ms);
    EXPECT_EQ(player.sourceChanges(), 0);
}

// Loads for one player wait for the one before, but only up to a limit. When the limit passes, the
// newer load takes over, and the older one must notice this once its download ends.
TEST_F(ReliableAudioServiceTest, aSecondLoadWaitsThreeSecondsAtMostAndTheSupersededOneSetsNothing) {
    // GIVEN a first load whose download hangs, and a second word that answers at once
    Reply held = mp3Reply();
    held.hold = true;
    m_network->answer(kFileHostUrl, held);
    const QString other = QStringLiteral("brimwell/audios/pear.mp3");
    m_network->answer(QStringLiteral("https://files.example/brimwell/audios/pear.mp3"), mp3Reply());
    RecordingAudioPlayer player;
    auto first = m_service->loadPlayer(&player, kKey);
    auto second = m_service->loadPlayer(&player, other);
    // Lets pending work run, so the zero below means that the second load is really waiting and
    // not merely that it had no chance to start.
    QCoreApplication::processEvents();
    EXPECT_EQ(player.sourceChanges(), 0);

    // WHEN 3 s pass, the second goes ahead and loads its word
    m_timers.advance(3000);
    const auto secondResult = awaitOutcome(std::move(second));
    ASSERT_TRUE(secondResult.value) << "second load failed";
    EXPECT_FALSE(secondResult.value->superseded);
    ASSERT_EQ(player.sourceChanges(), 1);

    // THEN the first, once its download ends, sets no source and deletes nothing
    m_network->release();
    const auto firstResult = awaitOutcome(std::move(first));
    ASSERT_TRUE(firstResult.value);
    // Being superseded is a normal result with a flag, not an error, so the caller of the older
    // load has no failure to show.
    EXPECT_TRUE(firstResult.value->superseded);
    EXPECT_EQ(player.sourceChanges(), 1);
    EXPECT_TRUE(player.calls.last().endsWith(audioCacheEntryName(other)));
    // The late download is still kept in the cache, where a later load of that word can use it.
    EXPECT_TRUE(QFile::exists(entryPath(kKey)));
}

TEST_F(ReliableAudioServiceTest, aLoadThatEndsInTimeLetsTheNextOneStartAtOnce) {
    m_network->answer(kFileHostUrl, mp3Reply());
    RecordingAudioPlayer player;
    auto first = m_service->loadPlayer(&player, kKey);
    auto second = m_service->loadPlayer(&player, kKey);
    // The fake clock is never advanced here, so the second load can only go ahead because the
    // first one finished.
    EXPECT_TRUE(awaitOutcome(std::move(first)).value);
    const auto again = awaitOutcome(std::move(second));
    ASSERT_TRUE(again.value);
    EXPECT_FALSE(again.value->superseded);
    // Same URI: the second did not reload.
    EXPECT_EQ(player.sourceChanges(), 1);
}

TEST_F(ReliableAudioServiceTest, readBytesReplacesAWavEntryByItsMp3) {
    // A WAV whose samples pass the validity scan sits in the cache under the key.
    QByteArray wav = testing::sineWav(40);
    // The two bytes have the form of an MP3 frame start. They are written among the samples, so
    // the scan accepts the entry although it is still a WAV.
    wav[60] = static_cast<char>(0xFF);
    wav[61] = static_cast<char>(0xFB);
    QDir().mkpath(audioCacheDirectory());
    QFile file(entryPath(kKey));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
    // Closing writes out the buffered bytes; the service opens the same path next and has to find
    // the whole file.
    file.close();
    const auto bytes = awaitOutcome(m_service->readBytes(kKey));
    ASSERT_TRUE(*bytes.value);
    EXPECT_EQ(**bytes.value, testing::id3Bytes(300, 'c'));
    QFile entry(entryPath(kKey));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The returned bytes are the MP3, and the entry on disk was replaced as well, so a later read
    // needs no conversion.
    EXPECT_EQ(entry.readAll(), testing::id3Bytes(300, 'c'));
    EXPECT_TRUE(m_network->urls.isEmpty());
}

TEST_F(ReliableAudioServiceTest, clearingTheCacheForgetsWhatWasResolved) {
    m_network->answer(kFileHostUrl, mp3Reply());
    ASSERT_TRUE(*awaitOutcome(m_service->preload(kKey)).value);
    EXPECT_GT(*awaitOutcome(m_service->audioCacheSizeBytes()).value, 0);
    EXPECT_TRUE(awaitOutcome(m_service->clearAudioCache()).value);
    EXPECT_EQ(*awaitOutcome(m_service->audioCacheSizeBytes()).value, 0);
    // Deleting the files is not enough: the URI remembered by the earlier preload has to go too,
    // or this call would return it.
    EXPECT_EQ(*awaitOutcome(m_service->cachedUri(kKey)).value, std::nullopt);
}

QCoro::Task<> failingRun(int* runs) {
    ++*runs;
    throw AppException(QStringLiteral("no session"));
    // Never reached, but it makes the function a coroutine, so the exception is stored in the task
    // instead of leaving the call directly.
    co_return;
}

// Counts the run before it parks, so a second run would show in the count even while both are
// waiting at the gate.
QCoro::Task<> parkedRun(int* runs, testing::CoroutineGate* gate) {
    ++*runs;
    auto wait = gate->wait();
    co_await wait;
}

TEST(SharedAudioSessionTest, concurrentCallersShareOneRunAndAFailureIsRetried) {
    testing::CoroutineGate gate;
    int runs = 0;
    // Both configure() calls are made while the run is parked at the gate. They share it, and once
    // it has succeeded a third call starts no further run.
    SharedAudioSession session([&] { return parkedRun(&runs, &gate); });
    auto first = session.configure();
    auto second = session.configure();
    gate.release();
    EXPECT_TRUE(awaitOutcome(std::move(first)).value);
    EXPECT_TRUE(awaitOutcome(std::move(second)).value);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(awaitOutcome(session.configure()).value);
    EXPECT_EQ(runs, 1);

    int failing = 0;
    // A failed run is not remembered: each of the two calls starts its own run and gets its own
    // error, hence the count of 2.
    SharedAudioSession broken([&] { return failingRun(&failing); });
    EXPECT_TRUE(awaitOutcome(broken.configure()).error);
    EXPECT_TRUE(awaitOutcome(broken.configure()).error);
    EXPECT_EQ(failing, 2);
}

QCoro::Task<int> queuedJob(QStringList* order, QString name, bool fail) {
    // Gives up control before recording the name. Without the queue the other jobs could start in
    // this gap, so the recorded order really tests the queue.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    order->append(name);
    if (fail) {
        throw AppException(name);
    }
    co_return static_cast<int>(order->size());
}

TEST(SerialAsyncQueueTest, jobsRunInCallOrderAlsoAfterAFailure) {
    SerialAsyncQueue queue;
    QStringList order;
    // Named functions: this compiler mishandles a converted temporary passed to a coroutine.
    const std::function<QCoro::Task<int>()> jobA = [&order] { return queuedJob(&order, "a", false); };
    const std::function<QCoro::Task<int>()> jobB = [&order] { return queuedJob(&order, "b", true); };
    const std::function<QCoro::Task<int>()> jobC = [&order] { return queuedJob(&order, "c", false); };
    auto a = queue.run<int>(jobA);
    auto b = queue.run<int>(jobB);
    auto c = queue.run<int>(jobC);
    EXPECT_EQ(*awaitOutcome(std::move(a)).value, 1);
    EXPECT_TRUE(awaitOutcome(std::move(b)).error);
    // The failing job adds its name before it throws, so the third job sees three names and
    // returns 3. That it runs at all shows that an error doesn't block the queue.
    EXPECT_EQ(*awaitOutcome(std::move(c)).value, 3);
    EXPECT_EQ(order, (QStringList{"a", "b", "c"}));
}

}  // namespace
}  // namespace corvanta
