/*
 * Records from a scripted microphone into real files in a temporary folder, then checks the WAV
 * bytes, the live level chunks, the file permissions and the clean-up. A shared script decides
 * what the fake source delivers and counts what it did, and the service builds its recorder from a
 * factory wrapped around that source. Two clocks are involved: audio delivery runs on the real
 * event loop, while level readings fire only when the fake timers are advanced. A test therefore
 * waits for bytes first and advances the timers afterwards. The last tests cover the store for
 * finished recordings and the limits of the WAV size fields.
 */
#include "services/audio/voice_file_folder.h"
#include "services/voice/audio_capture.h"
#include "services/voice/recording_audio_store.h"
#include "services/voice/waveform_levels.h"

#include "audio_recorder.h"
#include "capture_source_service.h"
#include "fake_capture_source.h"
#include "qt_capture_source_service.h"
#include "recorder_plugin.h"

#include "audio_bytes.h"
#include "fake_timers.h"
#include "task_outcome.h"

#include <QDir>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace corvanta {

// The host's recorder service as the module meets it: each source it makes plays the script.
class ScriptedCaptureService : public QObject {
    Q_OBJECT
public:
    explicit ScriptedCaptureService(std::shared_ptr<FakeAudioCaptureSource::Script> script)
        : m_script(std::move(script)) {}

    // Q_INVOKABLE is what makes this callable by name through the meta-object. The service keeps
    // no pointer to the object it returns, so ownership passes to the caller.
    Q_INVOKABLE QObject* createCaptureSource() {
        ++made;
        return new QtCaptureSourceObject(std::make_unique<FakeAudioCaptureSource>(m_script));
    }

    int made = 0;

private:
    std::shared_ptr<FakeAudioCaptureSource::Script> m_script;
};

namespace {

using test::awaitOutcome;

// Uses lstat so that a symbolic link is reported as itself and not as its target. The mask drops
// the file type bits and leaves the permissions, such as 0600.
int modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return static_cast<int>(info.st_mode & 0777);
}

// An exception_ptr does not show its type, so the error is thrown again and sorted by the catch
// clauses. It must not be null, because rethrowing a null pointer is undefined.
QString keyOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const VoiceStateError& state) {
        return state.key();
    } catch (...) {
        return QStringLiteral("<other>");
    }
}

class AudioCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // The override has to be set before the subfolder is made, so that recordings land in the
        // temporary directory.
        setVoiceFileFolderOverride(m_root.filePath(QStringLiteral("voice")));
        m_folder = makeVoiceFileSubfolder();
        ASSERT_FALSE(m_folder.isEmpty());
        // Cuts off the 44-byte WAV header, leaving bare samples: 300 ms at 44100 Hz is 13230
        // samples, or 26460 bytes in 16-bit mono.
        m_script->pcm = testing::sineWav(300, 44100, 440).mid(44);
        m_script->intervalMs = 0;
    }
    // The override outlives a single fixture, so it is cleared before the temporary directory it
    // points into disappears.
    void TearDown() override { setVoiceFileFolderOverride(std::nullopt); }

    // The factory captures this fixture, so the returned service must not outlive it. Every
    // recorder it builds plays the same script, which is why counters such as starts add up over
    // several recordings.
    AudioCaptureService makeService() {
        return AudioCaptureService([this] {
            auto source = std::make_unique<FakeAudioCaptureSource>(m_script);
            return std::make_unique<WindowsAudioCapture>(
                std::make_unique<CorvantaRecorderPlugin>(std::move(source)), m_folder,
                m_timers.timers());
        });
    }

    // Runs the real event loop until the script has delivered this many bytes, and gives up with
    // false after ten seconds. Advancing the fake timers would not bring any audio.
    bool waitForDelivered(qsizetype bytes) {
        return QTest::qWaitFor([&] { return m_script->deliveredBytes >= bytes; }, 10000);
    }

    QTemporaryDir m_root;
    QString m_folder;
    // Shared with the sources, so a test can change the samples or remove the device after the
    // service exists, as long as it does so before the start.
    std::shared_ptr<FakeAudioCaptureSource::Script> m_script =
        std::make_shared<FakeAudioCaptureSource::Script>();
    testing::FakeTimers m_timers;
};

TEST_F(AudioCaptureTest, theMicrophoneBecomesAPcm16WavWithItsOwnHeaderAndLiveLevelChunks) {
    AudioCaptureService capture = makeService();
    QList<Pcm16Samples> chunks;
    ASSERT_FALSE(awaitOutcome(capture.start([&](const Pcm16Samples& s) { chunks << s; })).error);
    EXPECT_TRUE(capture.isRecording());
    ASSERT_TRUE(waitForDelivered(m_script->pcm.size()));
    // One 60 ms level reading: the fixture's tone peaks at 8000, then silence follows it.
    m_timers.advance(60);
    ASSERT_EQ(chunks.size(), 1);
    // 960 samples for 60 ms means 16000 a second. The level chunks therefore have a rate of their
    // own; at the file's 44100 Hz the count would be 2646.
    EXPECT_EQ(chunks.first().size(), 960);
    ASSERT_FALSE(awaitOutcome(capture.stop()).error);
    EXPECT_FALSE(capture.isRecording());

    const QString path = capture.recordedFilePath().value_or(QString());
    EXPECT_EQ(QFileInfo(path).dir().path(), m_folder);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("dictation_rec_")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    EXPECT_EQ(modeOf(path), 0600);
    // 44.1 kHz, mono, 16-bit PCM, the header's sizes matching the data.
    EXPECT_EQ(wav.left(44), pcm16WavHeader(44100, 1, static_cast<quint32>(wav.size() - 44)));
    // Only the first part is compared, since the silence recorded up to the stop follows the
    // scripted samples. The duration below is a lower bound for the same reason.
    EXPECT_EQ(wav.mid(44, m_script->pcm.size()), m_script->pcm);
    const auto recording = readWindowsRecording(path, 20);
    ASSERT_TRUE(recording);
    EXPECT_GE(recording->duration, std::chrono::milliseconds(300));
    // Stopping again does nothing; the file stays until the next start.
    ASSERT_FALSE(awaitOutcome(capture.stop()).error);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(AudioCaptureTest, theLevelChunkFollowsThePeakOfTheLast60Ms) {
    m_script->pcm = QByteArray();  // silence only
    AudioCaptureService capture = makeService();
    QList<Pcm16Samples> chunks;
    ASSERT_FALSE(awaitOutcome(capture.start([&](const Pcm16Samples& s) { chunks << s; })).error);
    // A tenth of a second of 16-bit mono, 8820 bytes, is more than the 60 ms window needs, so the
    // reading covers silence that was really captured.
    ASSERT_TRUE(waitForDelivered(44100 * 2 / 10));
    m_timers.advance(60);
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_EQ(chunks.first().first(), 0);
    // Paused: the timer runs on but emits nothing.
    capture.pause();
    EXPECT_TRUE(capture.isPaused());
    // Long enough for two readings, both of which must be swallowed by the pause.
    m_timers.advance(120);
    EXPECT_EQ(chunks.size(), 1);
    capture.resume();
    m_timers.advance(60);
    EXPECT_EQ(chunks.size(), 2);
}

TEST_F(AudioCaptureTest, withoutAnInputDeviceTheStartFailsWithTheMicrophoneMessage) {
    m_script->hasDevice = false;
    AudioCaptureService capture = makeService();
    const auto started = awaitOutcome(capture.start({}));
    ASSERT_TRUE(started.error);
    EXPECT_EQ(keyOf(started.error), QStringLiteral("common.permission.microphone"));
    EXPECT_FALSE(capture.isRecording());
    // A failed start must not leave an empty recording behind.
    EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files).isEmpty());
}

// The module reaches the microphone through the host's service by meta-call only: the same
// WAV arrives through it, and without a device, or without the service, there is no microphone.
TEST_F(AudioCaptureTest, theHostsRecorderServiceRecordsThroughMetaCallsAndNoDeviceMeansNoMicrophone) {
    ScriptedCaptureService service(m_script);
    // The QPointer turns null if the service is destroyed, so the factory would find no service
    // and not a dangling pointer.
    QPointer<QObject> published(&service);
    const AudioCaptureSourceFactory fromService =
        captureSourceFactoryFromService([published] { return published.data(); });
    auto serviceCapture = [&] {
        return AudioCaptureService([&] {
            std::unique_ptr<AudioCaptureSource> source = fromService();
            EXPECT_TRUE(source);
            return std::make_unique<WindowsAudioCapture>(
                std::make_unique<CorvantaRecorderPlugin>(std::move(source)), m_folder,
                m_timers.timers());
        });
    };
    {
        AudioCaptureService capture = serviceCapture();
        ASSERT_FALSE(awaitOutcome(capture.start({})).error);
        ASSERT_TRUE(waitForDelivered(m_script->pcm.size()));
        ASSERT_FALSE(awaitOutcome(capture.stop()).error);
        QFile file(capture.recordedFilePath().value_or(QString()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().mid(44, m_script->pcm.size()), m_script->pcm);
    }
    // The first capture has gone out of scope by now, so the change affects only the next start.
    m_script->hasDevice = false;
    {
        AudioCaptureService capture = serviceCapture();
        const auto started = awaitOutcome(capture.start({}));
        ASSERT_TRUE(started.error);
        EXPECT_EQ(keyOf(started.error), QStringLiteral("common.permission.microphone"));
    }
    // The failed start asked for a source too: the missing device is noticed on the source itself,
    // not by the service declining to make one.
    EXPECT_EQ(service.made, 2);
    // No service published: the factory makes nothing and the recorder falls back to no device.
    const AudioCaptureSourceFactory absent = captureSourceFactoryFromService([] {
        return static_cast<QObject*>(nullptr);
    });
    EXPECT_FALSE(absent());
}

TEST_F(AudioCaptureTest, aSecondStartStopsTheFirstAndDeletesItsFile) {
    AudioCaptureService capture = makeService();
    ASSERT_FALSE(awaitOutcome(capture.start({})).error);
    ASSERT_TRUE(waitForDelivered(1000));
    // Copied now, because the next start replaces the recorded path.
    const QString first = *capture.recordedFilePath();
    ASSERT_FALSE(awaitOutcome(capture.start({})).error);
    const QString second = *capture.recordedFilePath();
    EXPECT_NE(first, second);
    EXPECT_FALSE(QFile::exists(first));
    // Both recordings reached the source; the second start was not merely answered from the first.
    EXPECT_EQ(m_script->starts, 2);
    ASSERT_FALSE(awaitOutcome(capture.dispose()).error);
    // Disposal deletes the recorded file, and nothing starts again.
    EXPECT_FALSE(QFile::exists(second));
    const auto again = awaitOutcome(capture.start({}));
    EXPECT_EQ(keyOf(again.error), QStringLiteral("common.recording.service.released"));
}

TEST_F(AudioCaptureTest, disposalDuringAStartEndsWithNoCapture) {
    AudioCaptureService capture = makeService();
    // Both tasks are created before either is awaited, so the disposal arrives while the start may
    // still be under way. Neither may report an error, and no file may remain.
    auto start = capture.start({});
    auto dispose = capture.dispose();
    EXPECT_FALSE(awaitOutcome(std::move(start)).error);
    EXPECT_FALSE(awaitOutcome(std::move(dispose)).error);
    EXPECT_FALSE(capture.isRecording());
    EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files).isEmpty());
}

TEST_F(AudioCaptureTest, recordingsAreKeptPrivatelyPerPanelAndReplacedWithoutFollowingLinks) {
    const QString root = voiceFileFolder();
    EXPECT_EQ(modeOf(root), 0700);
    EXPECT_EQ(modeOf(m_folder), 0700);
    const QString other = makeVoiceFileSubfolder();
    EXPECT_NE(other, m_folder);

    RecordingAudioStore store(m_folder);
    RecordingAudioStore otherStore(other);
    const RecordingAudioAsset mine = store.save("first", QStringLiteral("dictation-1"));
    // The same name is used on purpose: the separate folders alone must keep the two files apart.
    const RecordingAudioAsset theirs = otherStore.save("other", QStringLiteral("dictation-1"));
    // Two panels never share a file, even with the same generation.
    EXPECT_NE(mine.path, theirs.path);
    EXPECT_EQ(QFileInfo(mine.path).fileName(), QStringLiteral("dictation-1.wav"));
    EXPECT_EQ(mine.uri, QUrl::fromLocalFile(mine.path).toString());

    // A link planted under the name is replaced, its target left alone.
    const QString target = m_root.filePath(QStringLiteral("target"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    const QString planted = QFileInfo(mine.path).dir().filePath(QStringLiteral("dictation-2.wav"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(planted).constData()),
              0);
    const RecordingAudioAsset replaced = store.save("second", QStringLiteral("dictation-2"));
    EXPECT_FALSE(QFileInfo(replaced.path).isSymLink());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Had the save written through the link, the target would now hold "second".
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    EXPECT_EQ(modeOf(replaced.path), 0600);

    RecordingAudioStore::release(replaced);
    // Releasing nothing is allowed, so a caller need not check whether it has an asset.
    RecordingAudioStore::release(std::nullopt);
    EXPECT_FALSE(QFile::exists(replaced.path));
}

// A data size near the 32-bit limit: the RIFF size (36 + data) must never wrap, and the
// recorder takes no byte more than the header can describe.
TEST(WavHeaderLimitTest, sizesPastTheRiffLimitAreCappedNotWrapped) {
    struct Case {
        quint32 data;
        quint32 described;
    };
    // The third case is the first size that would wrap: 4294967260 + 36 is exactly 2^32, which a
    // 32-bit field would store as 0. It is described as the largest allowed size.
    for (const Case& c : {Case{1000, 1000}, Case{kMaxWavDataBytes, kMaxWavDataBytes},
                          Case{0xFFFFFFFFu - 36u + 1u, kMaxWavDataBytes},
                          Case{0xFFFFFFFFu, kMaxWavDataBytes}}) {
        const QByteArray header = pcm16WavHeader(16000, 1, c.data);
        // In a WAV header the RIFF size sits at byte 4 and the data size at byte 40, both
        // little-endian.
        const quint32 riff = qFromLittleEndian<quint32>(header.constData() + 4);
        const quint32 data = qFromLittleEndian<quint32>(header.constData() + 40);
        EXPECT_EQ(data, c.described) << c.data;
        // Added in 64 bits, so that the check itself cannot wrap and hide the fault it looks for.
        EXPECT_EQ(qint64(riff), qint64(data) + 36) << c.data;
    }
    // The room is the smaller of the request and what is left: all 4096 at the start, 10 when ten
    // bytes remain, and 0 once full.
    EXPECT_EQ(wavDataRoom(0, 4096), 4096);
    EXPECT_EQ(wavDataRoom(kMaxWavDataBytes - 10, 4096), 10);
    EXPECT_EQ(wavDataRoom(kMaxWavDataBytes, 4096), 0);
}

}  // namespace
}  // namespace corvanta

#include "audio_capture_tests.moc"
