#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>

#include "services/section_recorder/section_video_recording_result.h"

namespace corvanta {

// A local audio file mixed into a video from startTimeMs on.
struct AssetWriterAudioClip {
    QString path;
    qint64 startTimeMs = 0;

    bool operator==(const AssetWriterAudioClip&) const = default;
};

// One call on the writer's channel: the reply value, or a throw for an error reply or a channel
// without a native side.
using AssetWriterChannelCall =
    std::function<QCoro::Task<QVariant>(QString method, QVariant arguments)>;

// Whether a writer answers the channel and can encode here.
using AssetWriterAvailability = std::function<QCoro::Task<bool>()>;

// The client side of the channel to a native video writer (raw RGBA frames and audio clips in,
// an MP4 file out). The host's writer runs ffmpeg; isAvailable answers what the installed
// availability check says, false without one, and then no session is started.
class AppleAvAssetWriterBridge {
public:
    static constexpr auto kChannelName = "corvanta/apple_av_asset_writer";

    // The transport; unset (the default) behaves as a channel with no native side.
    static void setChannel(AssetWriterChannelCall call, AssetWriterAvailability availability = {});

    static QCoro::Task<bool> isAvailable();
    static QCoro::Task<bool> startSession(QString outputPath, qint64 width, qint64 height,
                                          qint64 fps, qint64 bitrate,
                                          QList<AssetWriterAudioClip> audioClips = {});
    static QCoro::Task<bool> appendRawFrame(qint64 frameIndex, qint64 durationFrames,
                                            QByteArray rawRgba);
    static QCoro::Task<SectionVideoRecordingResult> finishSession(QString fileName);
    static QCoro::Task<> cancelSession();
    static QCoro::Task<QList<double>> getAudioDurations(QStringList paths);

    // The result a "finishSession" reply gives.
    static SectionVideoRecordingResult finishResultFromReply(const QVariant& reply,
                                                             const QString& fileName);
};

}  // namespace corvanta
