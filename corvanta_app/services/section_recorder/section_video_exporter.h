#pragma once

#include <QString>

#include <optional>

class QQmlEngine;

#include "services/section_recorder/section_video_recording_result.h"

namespace corvanta {

// The platform exporter that would capture a typing run. This desktop platform has none: it
// supports nothing, says why, and its file actions do nothing.
class SectionVideoExporterPlatform {
public:
    bool isSupported() const { return false; }
    QString unsupportedReason() const;

    const QString& outputPath() const { return m_outputPath; }
    bool isRecording() const { return m_isRecording; }

    // Completes with no result: nothing is ever captured here.
    std::optional<SectionVideoRecordingResult> stopRecording();
    // Forgets the capture and deletes whatever sits at the output path, ignoring errors.
    void cancelRecording();
    // A copy of the video in the downloads folder, under a free name; its path, or empty.
    QString downloadVideo(const QString& filePath);
    // Opens a copy of the video with the desktop's player (through `engine`'s URL launcher).
    bool previewVideo(const QString& filePath, QQmlEngine* engine = nullptr);
    // Where a copy goes: the downloads folder, the documents folder without one.
    static QString copyInto(const QString& filePath, const QString& folder);

private:
    QString m_outputPath;
    bool m_isRecording = false;
    std::optional<SectionVideoRecordingResult> m_capture;
};

class SectionVideoExporter {
public:
    static SectionVideoExporterPlatform& instance();
};

}  // namespace corvanta
