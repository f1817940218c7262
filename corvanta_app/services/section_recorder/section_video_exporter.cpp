#include "services/section_recorder/section_video_exporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "services/storage/app_directories.h"
#include "url_launcher.h"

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

QString SectionVideoExporterPlatform::copyInto(const QString& filePath, const QString& folder) {
    const QFileInfo source(filePath);
    if (!source.isFile() || folder.isEmpty() || !QDir().mkpath(folder)) {
        return QString();
    }
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : u'.' + source.suffix();
    for (int n = 1; n <= 999; ++n) {
        const QString candidate = QDir(folder).filePath(
            n == 1 ? source.fileName() : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        // QFile::copy never replaces an existing file.
        if (QFileInfo(candidate).absoluteFilePath() == source.absoluteFilePath()) {
            return candidate;
        }
        if (!QFileInfo::exists(candidate) && QFile::copy(filePath, candidate)) {
            return candidate;
        }
    }
    return QString();
}

QString SectionVideoExporterPlatform::downloadVideo(const QString& filePath) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) {
        folder = AppDirectories::documents();
    }
    return copyInto(filePath, folder);
}

bool SectionVideoExporterPlatform::previewVideo(const QString& filePath, QQmlEngine* engine) {
    if (!QFileInfo(filePath).isFile()) {
        return false;
    }
    return launchUrl(QUrl::fromLocalFile(filePath), UrlLaunchMode::externalApplication, engine);
}

SectionVideoExporterPlatform& SectionVideoExporter::instance() {
    static SectionVideoExporterPlatform exporter;
    return exporter;
}

}  // namespace corvanta
