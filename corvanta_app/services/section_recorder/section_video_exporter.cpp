#include "services/section_recorder/section_video_exporter.h"

#include <QFile>

namespace corvanta {

QString SectionVideoExporterPlatform::unsupportedReason() const {
    return QStringLiteral("当前桌面平台暂未适配系统硬件录像器");
}

std::optional<SectionVideoRecordingResult> SectionVideoExporterPlatform::stopRecording() {
    return std::nullopt;
}

void SectionVideoExporterPlatform::cancelRecording() {
    m_isRecording = false;
    m_capture.reset();
    if (!m_outputPath.isEmpty())
        QFile::remove(m_outputPath);
}

void SectionVideoExporterPlatform::downloadVideo(const QString& filePath) {
    Q_UNUSED(filePath)
}

void SectionVideoExporterPlatform::previewVideo(const QString& filePath) {
    Q_UNUSED(filePath)
}

SectionVideoExporterPlatform& SectionVideoExporter::instance() {
    static SectionVideoExporterPlatform exporter;
    return exporter;
}

}  // namespace corvanta
