/*
 * Exports real recordings through the audio service, the FFmpeg merge and the export service, then
 * measures the resulting MP3 with ffprobe. The fixture starts from a running dev server and
 * temporary folders, and points AppDirectories at one of them. Speech clips, a generated tone and
 * a served word go in as four words in three sections. The save step only keeps the bytes in
 * memory, and the test writes them to a file for probing. A last test checks what a process
 * started by ProcessFfmpegRunner gets as standard input.
 */
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/reliable_audio_service.h"
#include "services/audio/shared_audio_session.h"
#include "services/network/wire_network_client.h"
#include "services/storage/app_directories.h"
#include "services/utils/json_parse.h"
#include "services/wrong_words/wrong_word_export_service.h"

#include "devserver_audio_service.h"
#include "devserver_fixture.h"
#include "missing_dependency.h"
#include "practice_json.h"
#include "process_ffmpeg_runner.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// Waits up to 60 seconds. A tool that does not start, runs too long or exits with another code
// than 0 is recorded as a test failure with its error output, so callers may ignore the return
// value.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
    QProcess process;
    // Keeps a tool from reading the test's own input or waiting on it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    if (out) {
        *out = process.readAllStandardOutput();
    }
    return true;
}

// What ffprobe reports of a file's first audio stream, and its duration in seconds.
Json probe(const QString& path) {
    QByteArray out;
    runTool("ffprobe",
            {"-v", "error", "-show_entries",
             "stream=codec_name,sample_rate,channels,bit_rate:format=duration,format_name", "-of",
             "json", path},
            &out);
    return jsonParse(out.toStdString());
}

// ffprobe writes the duration as a JSON string, hence the text default and the conversion. A
// missing duration counts as 0 seconds.
double durationOf(const QString& path) {
    const Json info = probe(path);
    return QString::fromStdString(info["format"].value("duration", "0")).toDouble();
}

class WrongWordAudioExportIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"ffmpeg", "ffprobe", "espeak-ng"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
                CORVANTA_MISSING_DEPENDENCY(program << " is not installed");
            }
        }
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        ASSERT_TRUE(m_root.isValid() && m_mergeRoot.isValid());
        // Must come before applicationSupport() is asked for, so that the path lies in the
        // temporary folder and not in the user's real one.
        AppDirectories::setRootOverride(m_root.path());
        m_support = AppDirectories::applicationSupport();
        QDir().mkpath(m_support);
        m_audio = testing::makeDevServerAudioService(m_server, &m_session);
    }
    void TearDown() override {
        // The service is released while the overridden root is still in force. Clearing the root
        // afterwards keeps later tests from using a folder that is about to be deleted.
        m_audio.reset();
        AppDirectories::setRootOverride(std::nullopt);
    }

    // Writes the spoken text as a WAV file into the support folder and returns its path. A failure
    // of the tool is recorded by runTool.
    QString spoken(const QString& name, const QString& text) {
        const QString path = m_support + "/" + name + ".wav";
        runTool("espeak-ng", {"-v", "en-us", "-w", path, text});
        return path;
    }

    static WrongWordEntry entry(const QString& word, const QString& audio) {
        Json map = Json::object();
        map["word"] = word.toStdString();
        map["audio_src"] = audio.toStdString();
        map["practiced"] = true;
        return WrongWordEntry{"book", "Book", "ch", "s", 0, 0, WordData::fromJson(map)};
    }

    testing::DevServer m_server;
    QTemporaryDir m_root;
    // Separate from m_root, which also receives the test's own files, so anything found here at
    // the end was left by the merge.
    QTemporaryDir m_mergeRoot;
    QString m_support;
    SharedAudioSession m_session;
    // Declared last and so destroyed first, because it was given a pointer to m_session.
    std::unique_ptr<ReliableAudioService> m_audio;
};

TEST_F(WrongWordAudioExportIntegrationTest, threeSectionsBecomeOneMp3AtTheExportFormat) {
    // GIVEN espeak-ng WAV clips, a stereo 44.1 kHz WAV and the stand-in's MP3 word audio
    const QString one = spoken("one", "one");
    const QString two = spoken("two", "two");
    const QString stereo = m_support + "/stereo.wav";
    // One second of tone in two channels at 44100 Hz. It differs from the export format in both,
    // so the merge has to resample it and mix it down.
    ASSERT_TRUE(runTool("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                   "sine=frequency=440:sample_rate=44100:duration=1", "-ac", "2",
                                   "-c:a", "pcm_s16le", stereo}));
    // Relative, while the other three words use file URLs, so the selection mixes both kinds of
    // source.
    const QString apple = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3");
    const auto url = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };
    const WrongWordExportSelection selection{
        {WrongWordExportSection{
             "book", "s1", 0, 0, {entry("one", url(one)), entry("two", url(two))}},
         WrongWordExportSection{"book", "s2", 0, 1, {entry("stereo", url(stereo))}},
         WrongWordExportSection{"book", "s3", 0, 2, {entry("apple", apple)}}}};

    QByteArray saved;
    WrongWordExportServiceOptions options;
    options.readBytes = [this](QString source) { return m_audio->readBytes(std::move(source)); };
    // Gives the merge a limit of two minutes and its own parent folder for temporary work.
    options.merge = [this](QList<QByteArray> clips) {
        return mergeWrongWordAudio(
            std::move(clips),
            WrongWordMergeOptions{nullptr, std::chrono::minutes(2), m_mergeRoot.path()});
    };
    // Captures the bytes and writes no file. The returned path only has to be non-empty.
    options.save = [&saved](QString, QByteArray bytes) -> QCoro::Task<QString> {
        saved = bytes;
        co_return QStringLiteral("/saved.mp3");
    };
    WrongWordExportService service(options);

    // WHEN the selection is exported
    const auto out =
        awaitOutcome(service.exportAudioSelection(selection), std::chrono::seconds(120));
    ASSERT_TRUE(out.value) << "export failed";
    EXPECT_EQ(out.value->exportedCount, 4);
    EXPECT_TRUE(out.value->failedWords.isEmpty());

    // THEN ffprobe finds one MP3 at 24000 Hz, mono, 64 kb/s
    const QString result = m_root.path() + "/result.mp3";
    QFile file(result);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved);
    file.close();
    const Json info = probe(result);
    ASSERT_EQ(info["streams"].size(), 1u);
    const Json& stream = info["streams"][0];
    EXPECT_EQ(stream.value("codec_name", ""), "mp3");
    // ffprobe gives sample rate and bit rate as strings but the channel count as a number, so the
    // defaults differ in type.
    EXPECT_EQ(stream.value("sample_rate", ""), "24000");
    EXPECT_EQ(stream.value("channels", 0), 1);
    EXPECT_EQ(stream.value("bit_rate", ""), "64000");

    // about as long as the clips plus two seconds after each (three markers, four words)
    const QString markerPath = m_root.path() + "/marker.mp3";
    // ffprobe is a separate process and cannot open a Qt resource path, so the marker is copied to
    // disk first.
    QFile::copy(":/" + WrongWordExportService::kSectionMarkerAsset, markerPath);
    const auto appleBytes = awaitOutcome(m_audio->readBytes(apple));
    ASSERT_TRUE(appleBytes.value && *appleBytes.value);
    const QString applePath = m_root.path() + "/apple.mp3";
    QFile appleFile(applePath);
    ASSERT_TRUE(appleFile.open(QIODevice::WriteOnly));
    // Dereferenced twice: once for the outcome's value and once for the optional bytes inside it.
    appleFile.write(**appleBytes.value);
    appleFile.close();
    // Three markers and four words make seven gaps of 2.0 seconds, or 14 seconds of silence, plus
    // the clips. The 0.6 second margin is needed because MP3 audio comes in whole frames and the
    // sum is not met exactly.
    const double expected = 3 * durationOf(markerPath) + durationOf(one) + durationOf(two) +
                            durationOf(stereo) + durationOf(applePath) + 7 * 2.0;
    EXPECT_NEAR(durationOf(result), expected, 0.6);

    // and no work folder is left
    EXPECT_TRUE(QDir(m_mergeRoot.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

// FFmpeg reads nothing of ours: its input is the null device.
TEST(ProcessFfmpegRunnerInput, standardInputIsTheNullDevice) {
    // A shell takes the place of FFmpeg here, so the command can report its own standard input.
    ProcessFfmpegRunner runner(QStringLiteral("sh"));
    // The link in /proc names the file behind descriptor 0. It is printed to standard error, which
    // the runner returns in its output.
    const auto out =
        awaitOutcome(runner.run({"-c", "readlink /proc/self/fd/0 >&2"}, std::chrono::seconds(10)));
    ASSERT_TRUE(out.value);
    EXPECT_TRUE(out.value->success);
    EXPECT_EQ(out.value->output.trimmed(), "/dev/null");
}

}  // namespace
}  // namespace corvanta
