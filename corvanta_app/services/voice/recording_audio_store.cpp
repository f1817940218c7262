/*
 * Writes finished recordings under a fixed subfolder, one file per id, and deletes them again on
 * release. save() reports each failed step by throwing, while release() stays silent.
 */
#include "recording_audio_store.h"

#include "services/audio/voice_file_folder.h"
#include "services/utils/app_exception.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace corvanta {

RecordingAudioStore::RecordingAudioStore(QString folder) : m_folder(std::move(folder)) {}

RecordingAudioAsset RecordingAudioStore::save(const QByteArray& bytes, const QString& id) const {
    // The id becomes the file name, so a '/' in it would point into another folder.
    if (m_folder.isEmpty() || id.isEmpty() || id.contains(QLatin1Char('/'))) {
        throw AppException(QStringLiteral("recording folder unavailable"));
    }
    const QString folder = QDir(m_folder).filePath(QStringLiteral("recordings"));
    if (!QDir().mkpath(folder)) {
        throw AppException(QStringLiteral("recording folder unavailable"));
    }
    // Applied on each save, so an existing folder is narrowed to its owner as well.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = QDir(folder).filePath(id + QStringLiteral(".wav"));
    if (!writeFileReplacing(path, bytes)) {
        throw AppException(QStringLiteral("recording not saved"));
    }
    return RecordingAudioAsset{QUrl::fromLocalFile(path).toString(), path};
}

// No asset, an empty path or a file already gone is a no-op, so releasing twice does no harm.
void RecordingAudioStore::release(const std::optional<RecordingAudioAsset>& asset) {
    if (asset && !asset->path.isEmpty() && QFile::exists(asset->path)) {
        QFile::remove(asset->path);
    }
}

}  // namespace corvanta
