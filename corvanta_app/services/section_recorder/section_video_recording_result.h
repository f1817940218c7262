#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// One video export: what the writer's finish, an exporter's capture and the listening synthesis
// hand back.
struct SectionVideoRecordingResult {
    bool success = false;
    std::optional<QString> filePath;
    QString fileName;
    qint64 fileSizeBytes = 0;
    qint64 durationSeconds = 0;
    std::optional<QString> errorMessage;

    bool hasVideo() const { return success && filePath.has_value() && !filePath->isEmpty(); }

    static SectionVideoRecordingResult failure(const QString& fileName,
                                               const QString& errorMessage) {
        return {false, std::nullopt, fileName, 0, 0, errorMessage};
    }
};

}  // namespace corvanta
