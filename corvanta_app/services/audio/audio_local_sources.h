#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace corvanta {

// The folders of the application's own whose files may be played or read as local audio.
// Sources arrive in corpus and imported data, so any other file (or an ftp:, smb:, blob: ...
// URI) is refused at the point of use; stored sources are left as they are.
QStringList audioLocalSourceFolders();

// The file URI to use for a local source, or none when it is not a "file:" URI of an existing
// file whose canonical path lies inside one of audioLocalSourceFolders(). A URI naming a host or
// a UNC path is refused before any file is looked at.
std::optional<QUrl> permittedLocalAudioUri(const QUrl& uri);

}  // namespace corvanta
