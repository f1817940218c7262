#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "ffmpeg_runner.h"
#include "method_channel.h"

class QTemporaryDir;

namespace corvanta {

// The channel's name and the file name of the writer's plug-in registration.
inline constexpr char kAssetWriterChannel[] = "corvanta/apple_av_asset_writer";
inline constexpr char kAssetWriterPluginName[] = "CorvantaAssetWriterPlugin";

// Answers the asset-writer channel: startSession, appendRawFrame, finishSession, cancelSession
// and getAudioDurations. Each distinct frame is kept once as a picture with its duration, and
// finishSession hands the list and the clips to ffmpeg (H.264 and AAC in MP4). Nothing of the
// codecs is linked: the program does the encoding, started with an argument vector.
class FfmpegAssetWriter : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSide = 8192;
    static constexpr int kMaxFps = 120;
    static constexpr qsizetype kMaxClips = 20000;
    static constexpr qsizetype kMaxPaths = 20000;
    // A whole day at the highest rate: more is a caller's mistake.
    static constexpr qint64 kMaxFrames = 24LL * 3600 * kMaxFps;

    explicit FfmpegAssetWriter(std::shared_ptr<FfmpegRunner> runner = {},
                               QObject* parent = nullptr);
    ~FfmpegAssetWriter() override;

    void handle(const velo::MethodCall& call, velo::MethodReply reply);

    // Whether ffmpeg runs here and encodes H.264 and AAC: a tiny encode to nowhere, made once a
    // process. The H.264 encoder it found, or none.
    static QCoro::Task<std::optional<QString>> probeVideoEncoder(
        std::shared_ptr<FfmpegRunner> runner = {});
    static QCoro::Task<bool> encodersAvailable();

    // The length ffmpeg reads from a media file's header, in seconds.
    static std::optional<double> parseDurationSeconds(const QString& ffmpegOutput);

private:
    struct Clip {
        QString path;
        qint64 startTimeMs = 0;
    };
    struct Frame {
        qint64 frameIndex = 0;
        qint64 durationFrames = 1;
        QString file;
    };
    struct Session {
        QString outputPath;
        int width = 0;
        int height = 0;
        int fps = 10;
        qint64 bitrate = 0;
        std::vector<Clip> clips;
        std::unique_ptr<QTemporaryDir> frames;
        std::vector<Frame> written;
        // A frame could not be stored (a full disk): the video would lack it, so finish fails.
        bool writeFailed = false;
        QString partialPath;
    };

    QCoro::Task<> startSession(QVariant arguments, velo::MethodReply reply);
    QCoro::Task<> appendRawFrame(QVariant arguments, velo::MethodReply reply);
    QCoro::Task<> finishSession(velo::MethodReply reply);
    void cancelSession();
    QCoro::Task<> getAudioDurations(QVariant arguments, velo::MethodReply reply);

    QStringList encodeArguments(const Session& session, const QString& videoEncoder,
                                double totalSeconds) const;
    static void discard(std::unique_ptr<Session> session);

    std::shared_ptr<FfmpegRunner> m_runner;
    std::unique_ptr<Session> m_session;
    // Raised by every start and cancel: work of an earlier session drops its result.
    quint64 m_generation = 0;
};

}  // namespace corvanta
