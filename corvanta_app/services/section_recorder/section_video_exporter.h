#pragma once

#include <QElapsedTimer>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "services/section_recorder/apple_av_asset_writer_bridge.h"
#include "services/section_recorder/section_video_recording_result.h"
#include "services/utils/timers.h"

class QQmlEngine;
class QTemporaryDir;

namespace corvanta {

// Captures a typing run: the main window at 10 frames a second, each distinct picture kept once
// with how long it showed, and the words' audio at the moments they played; at the stop all of
// it goes to the video writer behind the asset-writer channel.
class SectionVideoExporterPlatform {
public:
    static constexpr int kFramesPerSecond = 10;
    static constexpr int kBitrate = 8000000;

    SectionVideoExporterPlatform();
    ~SectionVideoExporterPlatform();

    // What the last support check found: the writer answers and can encode.
    bool isSupported() const { return m_supported; }
    QCoro::Task<bool> refreshSupport();
    QString unsupportedReason() const;

    const QString& outputPath() const { return m_outputPath; }
    bool isRecording() const { return m_isRecording; }

    // Starts capturing what `grab` returns into `outputPath`; false when unsupported, already
    // recording, or the frames have no place to go.
    bool startRecording(std::function<QImage()> grab, QString outputPath, QString fileName,
                        TimerFactory timers = qtTimerFactory());
    // An audio file that starts playing now, into the video's soundtrack.
    void addAudioClip(const QString& path);
    // The video, or none when nothing was recording.
    QCoro::Task<std::optional<SectionVideoRecordingResult>> stopRecording();
    // Forgets the capture and deletes whatever sits at the output path, ignoring errors.
    void cancelRecording();
    // A copy of the video in the downloads folder, under a free name; its path, or empty.
    QString downloadVideo(const QString& filePath);
    // Opens the video with the desktop's player (through `engine`'s URL launcher).
    bool previewVideo(const QString& filePath, QQmlEngine* engine = nullptr);
    // Copies `filePath` into `folder` under its name or the first free "name (n)".
    static QString copyInto(const QString& filePath, const QString& folder);

private:
    struct Frame {
        qint64 frameIndex = 0;
        QString file;
    };
    struct Capture;

    void tick();
    qint64 nowFrame() const;

    QString m_outputPath;
    bool m_isRecording = false;
    bool m_supported = false;
    std::unique_ptr<Capture> m_capture;
};

class SectionVideoExporter {
public:
    static SectionVideoExporterPlatform& instance();
};

}  // namespace corvanta
