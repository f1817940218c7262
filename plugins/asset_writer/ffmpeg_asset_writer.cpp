/*
 * Turns raw RGBA pictures and audio clips into an MP4 by running ffmpeg, and reads the lengths of
 * audio files. A session is started, fed with frames that are saved as PNG files in a temporary
 * folder, then finished: a list of pictures and a filter graph are written, ffmpeg encodes into a
 * partial file, and that file is published under a free name. The steps are coroutines that give
 * way to other calls while they wait. After a wait they therefore check that the writer still
 * exists, and session steps compare m_generation, which a new start or a cancel raises.
 */
#include "ffmpeg_asset_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <cmath>
#include <map>
#include <unistd.h>

namespace corvanta {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kProbeTimeout{20000};
constexpr milliseconds kDurationTimeout{15000};
// A long section at 4K takes minutes; a hung program is still ended.
constexpr milliseconds kEncodeTimeout{45 * 60 * 1000};
constexpr int kAudioRate = 44100;

// Runs a task that nobody awaits. The task is passed by value, so it lives in the wrapper
// coroutine's own frame until it is done, and the lambda captures nothing that could end before
// it. Exceptions stop here because no caller is left to receive them.
void detach(QCoro::Task<> task) {
    QCoro::Task<> running = [](QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
        }
    }(std::move(task));
    Q_UNUSED(running);
}

velo::MethodResult failure(const QString& message) {
    return velo::MethodResult::error(QStringLiteral("asset_writer"), message);
}

// Accepts only values that arrived as integers. toLongLong alone would also convert the text "30"
// or the number 29.97, so the type is checked as well. A missing key gives an invalid QVariant and
// so no value, which lets callers test presence and type in one step.
std::optional<qint64> integer(const QVariant& value) {
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok || (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong &&
                value.typeId() != QMetaType::UInt && value.typeId() != QMetaType::ULongLong)) {
        return std::nullopt;
    }
    return number;
}

// A clip or a probed file must be a regular file here; "file:" keeps ffmpeg from reading the
// text as a protocol or a device.
bool isLocalFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isAbsolute() && info.isFile() && info.isReadable();
}

QString ffmpegInput(const QString& path) {
    return QStringLiteral("file:") + path;
}

// Fixed notation with a decimal point in any locale, never an exponent, as ffmpeg's options and
// lists need: one frame at 30 fps becomes 0.033333.
QString seconds(double value) {
    return QString::number(value, 'f', 6);
}

// The partial file becomes the video under the asked name, or the first free "name (n)"
// beside it: an existing file there is never replaced, and a link there is never followed.
std::optional<QString> publishVideo(const QString& partial, const QString& target) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // completeBaseName drops only the last suffix: for "a.b.mp4" the second try is "a.b (2).mp4".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 1; n <= 999; ++n) {
        const QString candidate =
            n == 1 ? target : QStringLiteral("%1/%2 (%3)%4").arg(folder, base).arg(n).arg(suffix);
        const QByteArray from = QFile::encodeName(partial);
        const QByteArray to = QFile::encodeName(candidate);
        // Making a hard link tests for the name and takes it in one step, so no other program can
        // slip a file in between. It needs both names on one file system, which holds because the
        // partial file is made in the target's folder. Removing the partial name afterwards leaves
        // the video under its new name alone.
        if (::link(from.constData(), to.constData()) == 0) {
            QFile::remove(partial);
            return candidate;
        }
        // Only a taken name leads to the next number. errno is read straight after the failed
        // link, before another call can change it.
        if (errno == EEXIST) {
            continue;
        }
        // A file system without hard links: a rename that refuses to replace.
        if (!QFileInfo::exists(candidate) && QFile::rename(partial, candidate)) {
            return candidate;
        }
        return std::nullopt;
    }
    // All 999 names were taken; the partial file is still there for the caller to discard.
    return std::nullopt;
}

}  // namespace

FfmpegAssetWriter::FfmpegAssetWriter(std::shared_ptr<FfmpegRunner> runner, QObject* parent)
    : QObject(parent), m_runner(runner ? std::move(runner) : ffmpegRunner()) {}

// Covers only a session that is still collecting frames. One being encoded belongs to the
// finishSession coroutine, which finds its QPointer null after the encode and discards the session
// itself.
FfmpegAssetWriter::~FfmpegAssetWriter() {
    discard(std::move(m_session));
}

// Each branch hands the reply on or answers at once. A detached coroutine runs up to its first
// real wait and then returns here, so the answer may come much later than this call's end. The
// coroutines take the arguments by value because the call is only a reference and need not last
// that long.
void FfmpegAssetWriter::handle(const velo::MethodCall& call, velo::MethodReply reply) {
    const QString& method = call.method;
    if (method == QLatin1String("startSession")) {
        detach(startSession(call.arguments, std::move(reply)));
    } else if (method == QLatin1String("appendRawFrame")) {
        detach(appendRawFrame(call.arguments, std::move(reply)));
    } else if (method == QLatin1String("finishSession")) {
        detach(finishSession(std::move(reply)));
    } else if (method == QLatin1String("cancelSession")) {
        cancelSession();
        reply(velo::MethodResult::success());
    } else if (method == QLatin1String("getAudioDurations")) {
        detach(getAudioDurations(call.arguments, std::move(reply)));
    } else {
        reply(velo::MethodResult::notImplemented());
    }
}

QCoro::Task<std::optional<QString>> FfmpegAssetWriter::probeVideoEncoder(
    std::shared_ptr<FfmpegRunner> runner) {
    if (!runner) {
        runner = ffmpegRunner();
    }
    // Tried in order; "h264" lets ffmpeg pick whatever H.264 encoder it was built with.
    for (const QString& encoder : {QStringLiteral("libx264"), QStringLiteral("h264")}) {
        // A trial encode of 0.3 seconds of generated black video and silence, thrown away into the
        // null device. It proves that the H.264 encoder, AAC and the MP4 format work together,
        // which a list of encoder names would not.
        const QStringList arguments{
            QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
            QStringLiteral("-loglevel"),    QStringLiteral("error"),
            QStringLiteral("-f"),           QStringLiteral("lavfi"),
            QStringLiteral("-i"),           QStringLiteral("color=c=black:s=64x64:r=10:d=0.3"),
            QStringLiteral("-f"),           QStringLiteral("lavfi"),
            QStringLiteral("-i"),           QStringLiteral("anullsrc=r=44100:cl=stereo"),
            QStringLiteral("-t"),           QStringLiteral("0.3"),
            QStringLiteral("-c:v"),         encoder,
            QStringLiteral("-pix_fmt"),     QStringLiteral("yuv420p"),
            QStringLiteral("-c:a"),         QStringLiteral("aac"),
            QStringLiteral("-f"),           QStringLiteral("mp4"),
            QStringLiteral("-y"),           QProcess::nullDevice(),
        };
        // Named before the await: this compiler destroys a temporary operand of co_await twice.
        auto running = runner->run(arguments, kProbeTimeout);
        const FfmpegRunResult result = co_await std::move(running);
        if (result.success) {
            co_return encoder;
        }
    }
    // No encoder worked, whether ffmpeg could not run, lacks the encoders or took too long; with
    // two tries that may take up to twice the probe timeout.
    co_return std::nullopt;
}

QCoro::Task<bool> FfmpegAssetWriter::encodersAvailable() {
    // Shared by all writers and kept until the process ends, a "no" as much as a "yes".
    // finishSession probes again, since it needs the encoder's name and not just the fact that
    // there is one.
    static std::optional<bool> known;
    if (!known) {
        auto probing = probeVideoEncoder();
        const std::optional<QString> encoder = co_await std::move(probing);
        known = encoder.has_value();
    }
    co_return *known;
}

// Reads the first length in ffmpeg's header text: "Duration: 00:01:23.45" gives 0 * 3600 + 1 * 60
// + 23.45 = 83.45. "Duration: N/A" does not match, and a length of zero counts as unknown too.
std::optional<double> FfmpegAssetWriter::parseDurationSeconds(const QString& ffmpegOutput) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(Duration:\s*(\d+):(\d{2}):(\d{2}(?:\.\d+)?))"));
    const QRegularExpressionMatch match = pattern.match(ffmpegOutput);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const double value = match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 +
                         match.captured(3).toDouble();
    if (!std::isfinite(value) || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// Takes the session over, so it and its frames' folder end with this call. A null session is
// accepted, which lets callers pass m_session without looking. An empty partialPath means that no
// output file was made yet.
void FfmpegAssetWriter::discard(std::unique_ptr<Session> session) {
    if (!session) {
        return;
    }
    if (!session->partialPath.isEmpty()) {
        QFile::remove(session->partialPath);
    }
    // The frames' folder goes with its QTemporaryDir.
}

QCoro::Task<> FfmpegAssetWriter::startSession(QVariant arguments, velo::MethodReply reply) {
    QPointer<FfmpegAssetWriter> self(this);
    // A new session ends any earlier one that was never finished.
    discard(std::move(m_session));
    // From here on, coroutines that wait with an older number find that they are out of date. This
    // also drops the result of an encode that is still running for the session before.
    const quint64 generation = ++m_generation;
    const QVariantMap map = arguments.toMap();
    auto session = std::make_unique<Session>();
    session->outputPath = map.value(QStringLiteral("outputPath")).toString();
    const auto width = integer(map.value(QStringLiteral("width")));
    const auto height = integer(map.value(QStringLiteral("height")));
    const auto fps = integer(map.value(QStringLiteral("fps")));
    const auto bitrate = integer(map.value(QStringLiteral("bitrate")));
    // H.264 in 4:2:0 needs even sides.
    const auto side = [](std::optional<qint64> v) {
        return v && *v >= 2 && *v <= kMaxSide && *v % 2 == 0;
    };
    const QFileInfo output(session->outputPath);
    // The target's folder must exist already; it is not created. Bad arguments are answered with a
    // plain false, not with an error. The checks on emptiness stand before each use of a value,
    // and fps is at least 1 before it serves as a divisor below.
    if (!output.isAbsolute() || output.fileName().isEmpty() || !side(width) || !side(height) ||
        !fps || *fps < 1 || *fps > kMaxFps || !bitrate || *bitrate < 10000 ||
        *bitrate > 400000000 || !QFileInfo(output.absolutePath()).isDir()) {
        reply(velo::MethodResult::success(false));
        co_return;
    }
    session->width = static_cast<int>(*width);
    session->height = static_cast<int>(*height);
    session->fps = static_cast<int>(*fps);
    session->bitrate = *bitrate;
    const QVariantList clips = map.value(QStringLiteral("audioClips")).toList();
    if (clips.size() > kMaxClips) {
        reply(velo::MethodResult::success(false));
        co_return;
    }
    for (const QVariant& value : clips) {
        const QVariantMap clip = value.toMap();
        const QString path = clip.value(QStringLiteral("path")).toString();
        const auto start = integer(clip.value(QStringLiteral("startTimeMs")));
        // A clip that is not a readable file here, or starts before the video, is left out.
        if (!isLocalFile(path) || !start || *start < 0 ||
            *start > kMaxFrames * 1000 / session->fps) {
            continue;
        }
        session->clips.push_back({path, *start});
    }
    auto probing = encodersAvailable();
    const bool available = co_await std::move(probing);
    // self is tested first because m_generation may only be read while the writer lives. A
    // different number means that another start or a cancel came during the probe, and this late
    // session must not replace what is there now.
    if (!self || generation != m_generation) {
        reply(velo::MethodResult::success(false));
        co_return;
    }
    if (!available) {
        reply(velo::MethodResult::success(false));
        co_return;
    }
    // Made only after the arguments and the encoders have passed, so a refused start leaves no
    // folder behind.
    session->frames = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/corvanta_video_XXXXXX"));
    if (!session->frames->isValid()) {
        reply(velo::MethodResult::success(false));
        co_return;
    }
    // Only now can frames be added; a call to appendRawFrame during the probe finds no session and
    // is refused.
    m_session = std::move(session);
    reply(velo::MethodResult::success(true));
}

QCoro::Task<> FfmpegAssetWriter::appendRawFrame(QVariant arguments, velo::MethodReply reply) {
    QPointer<FfmpegAssetWriter> self(this);
    const quint64 generation = m_generation;
    Session* session = m_session.get();
    const QVariantMap map = arguments.toMap();
    const auto frameIndex = integer(map.value(QStringLiteral("frameIndex")));
    const auto durationFrames = integer(map.value(QStringLiteral("durationFrames")));
    const QByteArray rgba = map.value(QStringLiteral("rawRgba")).toByteArray();
    // The first frame number that is still free. After a picture at 0 held for 5 frames it is 5:
    // the next may start at 5 or later, which leaves a gap, but not at 4. With nothing recorded it
    // is 0, which also rules out negative indexes.
    const qint64 lastEnd = session && !session->written.empty()
                               ? session->written.back().frameIndex +
                                     session->written.back().durationFrames
                               : 0;
    // The byte count must match exactly, four bytes a pixel, because QImage below reads the buffer
    // by width and height without knowing its size. A 64 by 64 picture needs 16384 bytes. The
    // product is widened to qsizetype from its first factor on.
    if (!session || !frameIndex || !durationFrames || *durationFrames < 1 ||
        *frameIndex < lastEnd || *frameIndex + *durationFrames > kMaxFrames ||
        rgba.size() != qsizetype(session->width) * session->height * 4) {
        reply(velo::MethodResult::success(false));
        co_return;
    }
    // Numbered from the recorded frames, so the first is f000001.png. The plain relative name is
    // kept for the list that ffmpeg reads from the same folder.
    const QString file = QStringLiteral("f%1.png").arg(qlonglong(session->written.size()) + 1, 6, 10, QChar(u'0'));
    const QString path = session->frames->filePath(file);
    // Copied because the worker thread must not touch the session, which a cancel can delete
    // meanwhile. The worker also holds its own reference to the pixel data, which QImage only
    // points into.
    const int width = session->width;
    const int height = session->height;
    // Encoded off the UI thread: a 4K picture takes a moment.
    // Named before the await: this compiler mishandles a temporary operand of co_await.
    QFuture<bool> saving = QtConcurrent::run([rgba, width, height, path] {
        const QImage image(reinterpret_cast<const uchar*>(rgba.constData()), width, height,
                           width * 4, QImage::Format_RGBA8888);
        QSaveFile out(path);
        return out.open(QIODevice::WriteOnly) && image.save(&out, "PNG", 80) && out.commit();
    });
    const bool saved = co_await saving;
    // The session pointer taken before the wait may dangle by now, so only m_session is used from
    // here. It is null if finishSession took the session, which does not change the generation.
    if (!self || generation != m_generation || !m_session) {
        reply(velo::MethodResult::success(false));
        co_return;
    }
    if (!saved) {
        // Unlike a refused frame, which only leaves a gap, a picture that could not be saved makes
        // finishSession fail the whole video.
        m_session->writeFailed = true;
        reply(velo::MethodResult::success(false));
        co_return;
    }
    // Recorded only once its file is complete, so the list never names a missing picture.
    m_session->written.push_back({*frameIndex, *durationFrames, file});
    reply(velo::MethodResult::success(true));
}

// Builds the command line and also writes graph.txt into the session's folder, so the frames'
// folder must exist and partialPath must be set. The order matters to ffmpeg: options before an -i
// belong to that input, those after the last input to the output.
QStringList FfmpegAssetWriter::encodeArguments(const Session& session,
                                               const QString& videoEncoder,
                                               double totalSeconds) const {
    QStringList arguments{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                          QStringLiteral("-loglevel"),    QStringLiteral("error"),
                          QStringLiteral("-f"),           QStringLiteral("concat"),
                          QStringLiteral("-i"),           session.frames->filePath(QStringLiteral("frames.txt"))};
    // One input per distinct file, split as often as the file plays.
    std::vector<QString> inputs;
    // Input 0 is the picture list, so audio files count from 1. Clips A, B, A give A = 1 and B =
    // 2, with uses of 2 and 1.
    std::map<QString, int> inputOf;
    std::map<int, int> uses;
    for (const Clip& clip : session.clips) {
        auto [it, inserted] = inputOf.try_emplace(clip.path, static_cast<int>(inputs.size()) + 1);
        if (inserted) {
            inputs.push_back(clip.path);
        }
        ++uses[it->second];
    }
    for (const QString& path : inputs) {
        arguments << QStringLiteral("-i") << ffmpegInput(path);
    }
    QString graph = QStringLiteral("[0:v]fps=%1,format=yuv420p[vout];").arg(session.fps);
    // Without clips, endless silence becomes input 1, so the video still has a sound track; -t
    // below ends it.
    if (session.clips.empty()) {
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("anullsrc=r=%1:cl=stereo").arg(kAudioRate);
        graph += QStringLiteral("[1:a]anull[aout]");
    } else {
        // A filter output can be consumed only once, hence the split. For A at 0 ms, B at 1500 and
        // A at 3000, input 1 yields s1_0 and s1_1 and input 2 yields s2_0. The clips then take
        // them in order: s1_0 is delayed by 0 into d0, s2_0 by 1500 into d1, s1_1 by 3000 into d2.
        std::map<int, int> taken;
        for (const auto& [input, count] : uses) {
            graph += QStringLiteral("[%1:a]aformat=sample_fmts=fltp:sample_rates=%2:"
                                    "channel_layouts=stereo")
                         .arg(input)
                         .arg(kAudioRate);
            if (count > 1) {
                graph += QStringLiteral(",asplit=%1").arg(count);
            }
            for (int k = 0; k < count; ++k) {
                graph += QStringLiteral("[s%1_%2]").arg(input).arg(k);
            }
            graph += u';';
        }
        QString mixed;
        int n = 0;
        for (const Clip& clip : session.clips) {
            const int input = inputOf.at(clip.path);
            const int k = taken[input]++;
            graph += QStringLiteral("[s%1_%2]adelay=delays=%3:all=1[d%4];")
                         .arg(input)
                         .arg(k)
                         .arg(clip.startTimeMs)
                         .arg(n);
            mixed += QStringLiteral("[d%1]").arg(n);
            ++n;
        }
        // normalize=0 keeps each clip at its own level instead of lowering it as more are mixed.
        // apad fills a mix that ends early with silence up to the video's length; a longer one is
        // cut by -t.
        graph += mixed + QStringLiteral("amix=inputs=%1:duration=longest:normalize=0,"
                                        "apad=whole_dur=%2[aout]")
                             .arg(n)
                             .arg(seconds(totalSeconds));
    }
    QFile script(session.frames->filePath(QStringLiteral("graph.txt")));
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        script.write(graph.toUtf8());
    }
    // Passing the graph as a file keeps the command line short however many clips there are.
    arguments << QStringLiteral("-filter_complex_script") << script.fileName()
              << QStringLiteral("-map") << QStringLiteral("[vout]") << QStringLiteral("-map")
              << QStringLiteral("[aout]") << QStringLiteral("-c:v") << videoEncoder;
    if (videoEncoder == QLatin1String("libx264")) {
        // Still pictures held for seconds: a quick preset loses nothing visible.
        arguments << QStringLiteral("-preset") << QStringLiteral("veryfast")
                  << QStringLiteral("-tune") << QStringLiteral("stillimage");
    }
    arguments
              << QStringLiteral("-b:v") << QString::number(session.bitrate)
              << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-r")
              << QString::number(session.fps) << QStringLiteral("-c:a") << QStringLiteral("aac")
              << QStringLiteral("-b:a") << QStringLiteral("128k") << QStringLiteral("-t")
              << seconds(totalSeconds) << QStringLiteral("-movflags")
              << QStringLiteral("+faststart") << QStringLiteral("-f") << QStringLiteral("mp4")
              << QStringLiteral("-y") << session.partialPath;
    return arguments;
}

QCoro::Task<> FfmpegAssetWriter::finishSession(velo::MethodReply reply) {
    QPointer<FfmpegAssetWriter> self(this);
    // Taking the session out makes m_session null, so further frames are refused during the encode
    // and a second finish finds nothing. The session now lives in this coroutine, and a cancel can
    // reach it only through the generation.
    std::unique_ptr<Session> session = std::move(m_session);
    const quint64 generation = m_generation;
    if (!session || session->written.empty()) {
        reply(velo::MethodResult::success(QVariantMap{{QStringLiteral("success"), false}}));
        co_return;
    }
    if (session->writeFailed) {
        reply(failure(QStringLiteral("视频帧写入失败（磁盘空间可能不足）")));
        co_return;
    }
    // Each picture once, held for its frames; a gap left by a refused frame keeps the one
    // before. The last entry is listed twice, or the demuxer drops its duration.
    QString list = QStringLiteral("ffconcat version 1.0\n");
    const std::vector<Frame>& frames = session->written;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Each picture lasts until the next one starts, the first from time 0 even if its index is
        // higher. At 10 fps, a picture at 0 for 5 frames and one at 8 for 2 last 0.8 and 0.2
        // seconds, which add up to the total of 10 frames, 1 second.
        const qint64 until = i + 1 < frames.size() ? frames[i + 1].frameIndex
                                                   : frames[i].frameIndex + frames[i].durationFrames;
        const qint64 from = i == 0 ? 0 : frames[i].frameIndex;
        list += QStringLiteral("file '%1'\nduration %2\n")
                    .arg(frames[i].file, seconds(double(until - from) / session->fps));
    }
    list += QStringLiteral("file '%1'\n").arg(frames.back().file);
    const qint64 totalFrames = frames.back().frameIndex + frames.back().durationFrames;
    const double totalSeconds = double(totalFrames) / session->fps;
    {
        QSaveFile out(session->frames->filePath(QStringLiteral("frames.txt")));
        if (!out.open(QIODevice::WriteOnly) || out.write(list.toUtf8()) < 0 || !out.commit()) {
            reply(failure(QStringLiteral("视频帧写入失败（磁盘空间可能不足）")));
            co_return;
        }
    }
    // ffmpeg writes beside the target, into a file made here for this session alone.
    const QFileInfo target(session->outputPath);
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() +
                           QStringLiteral(".XXXXXX.part"));
    // ffmpeg fills the file by name after this object has closed it, and publishVideo needs it
    // later. Its removal is therefore left to discard, through partialPath.
    partial.setAutoRemove(false);
    if (!partial.open()) {
        reply(failure(QStringLiteral("无法在目标文件夹中创建视频文件")));
        co_return;
    }
    session->partialPath = partial.fileName();
    partial.close();

    auto probing = probeVideoEncoder(m_runner);
    const std::optional<QString> encoder = co_await std::move(probing);
    if (!self) {
        co_return;
    }
    if (!encoder) {
        discard(std::move(session));
        reply(failure(QStringLiteral("ffmpeg 缺少 H.264 或 AAC 编码器")));
        co_return;
    }
    const QStringList arguments = encodeArguments(*session, *encoder, totalSeconds);
    const std::shared_ptr<FfmpegRunner> runner = m_runner;
    auto encoding = runner->run(arguments, kEncodeTimeout);
    const FfmpegRunResult result = co_await std::move(encoding);
    // The number was taken before the probe, so this one test covers a cancel or a new start
    // during either wait.
    if (!self || generation != m_generation) {
        // Cancelled while encoding: nothing of it stays.
        discard(std::move(session));
        reply(velo::MethodResult::success(QVariantMap{{QStringLiteral("success"), false}}));
        co_return;
    }
    if (!result.success) {
        discard(std::move(session));
        // A full disk is looked for first, since the exit code alone would not tell the user what
        // to do.
        const bool full = result.output.contains(QLatin1String("No space left on device"));
        const QString reason =
            full ? QStringLiteral("磁盘空间不足")
            : result.timedOut ? QStringLiteral("编码超时")
            : result.exitCode < 0 ? QStringLiteral("ffmpeg 被中止")
                                  : QStringLiteral("ffmpeg 退出码 %1").arg(result.exitCode);
        reply(failure(QStringLiteral("视频编码失败：") + reason));
        co_return;
    }
    // Measured before publishing, while the partial name still exists. An empty file counts as a
    // failure even when ffmpeg reported success.
    const qint64 size = QFileInfo(session->partialPath).size();
    if (size <= 0) {
        discard(std::move(session));
        reply(failure(QStringLiteral("视频编码失败：输出为空")));
        co_return;
    }
    const std::optional<QString> published = publishVideo(session->partialPath, session->outputPath);
    if (!published) {
        discard(std::move(session));
        reply(failure(QStringLiteral("无法保存视频文件")));
        co_return;
    }
    session->partialPath.clear();
    // filePath may differ from the path asked for, if that name was taken. The length is rounded
    // to whole seconds: 75 frames at 30 fps are 2.5 and reported as 3.
    reply(velo::MethodResult::success(QVariantMap{
        {QStringLiteral("success"), true},
        {QStringLiteral("filePath"), *published},
        {QStringLiteral("fileSizeBytes"), size},
        {QStringLiteral("durationSeconds"), static_cast<qint64>(std::llround(totalSeconds))},
    }));
}

// Raising the number is what reaches a running finishSession, because that holds its session
// itself; without it the cancelled video would still be published.
void FfmpegAssetWriter::cancelSession() {
    ++m_generation;
    discard(std::move(m_session));
}

// Answers with one number for each path in the same order, so a missing file in second place gives
// a 0 there and does not shift the rest. Too many paths give an empty list.
QCoro::Task<> FfmpegAssetWriter::getAudioDurations(QVariant arguments, velo::MethodReply reply) {
    QPointer<FfmpegAssetWriter> self(this);
    const QVariantList paths = arguments.toMap().value(QStringLiteral("paths")).toList();
    if (paths.size() > kMaxPaths) {
        reply(velo::MethodResult::success(QVariantList{}));
        co_return;
    }
    const std::shared_ptr<FfmpegRunner> runner = m_runner;
    QVariantList durations;
    for (const QVariant& value : paths) {
        const QString path = value.toString();
        double duration = 0;
        if (isLocalFile(path)) {
            // ffmpeg without an output prints the input's header and stops. The list is built
            // before the await: GCC cannot keep an initializer list across a suspension.
            QStringList probeArguments;
            probeArguments << QStringLiteral("-hide_banner") << QStringLiteral("-nostdin")
                           << QStringLiteral("-i") << ffmpegInput(path);
            auto reading = runner->run(probeArguments, kDurationTimeout);
            const FfmpegRunResult result = co_await std::move(reading);
            if (!self) {
                co_return;
            }
            // result.success is not looked at: without an output file ffmpeg ends with an error
            // even after it has printed the header.
            duration = parseDurationSeconds(result.output).value_or(0);
        }
        // 0: no length could be read.
        durations.append(duration);
    }
    reply(velo::MethodResult::success(durations));
}

}  // namespace corvanta
