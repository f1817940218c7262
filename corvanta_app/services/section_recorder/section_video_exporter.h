#pragma once

#include <QString>

#include <optional>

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
    void downloadVideo(const QString& filePath);
    void previewVideo(const QString& filePath);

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
