#include "audio_local_sources.h"

#include "services/audio/voice_file_folder.h"
#include "services/storage/app_directories.h"
#include "services/utils/web_address.h"

#include <QDir>
#include <QFileInfo>

namespace corvanta {

QStringList audioLocalSourceFolders() {
    // The application-support folder holds the audio cache and the learner's own stored files.
    QStringList folders;
    if (const QString support = AppDirectories::applicationSupport(); !support.isEmpty()) {
        folders.append(support);
    }
    // The learner's own recordings play from the voice panel's private folder.
    if (const QString voice = voiceFileFolder(); !voice.isEmpty()) {
        folders.append(voice);
    }
    return folders;
}

std::optional<QUrl> permittedLocalAudioUri(const QUrl& uri) {
    if (uri.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0 ||
        !uri.isLocalFile()) {
        return std::nullopt;
    }
    // A host or a UNC path leads to another machine, even when the rest names one of our files.
    if (!uri.host().isEmpty() || isRemoteFileReference(uri.toString()) ||
        isRemoteFileReference(uri.toLocalFile())) {
        return std::nullopt;
    }
    // Canonical paths: links and ".." cannot lead out of a folder.
    const QString canonical = QFileInfo(uri.toLocalFile()).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
        return std::nullopt;
    }
    for (const QString& folder : audioLocalSourceFolders()) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (!root.isEmpty() && canonical.startsWith(QDir(root).path() + QLatin1Char('/'))) {
            return uri;
        }
    }
    return std::nullopt;
}

}  // namespace corvanta
