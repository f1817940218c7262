#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class PortableListeningAudioService;

// Where artwork bytes come from; a source left unset gives none.
struct PortableListeningArtworkSources {
    // The decrypted bytes of a secure image by its id.
    std::function<QCoro::Task<QByteArray>(QString imageId)> secureImageBytes;
    // The bytes of a bundled asset ("assets/…").
    std::function<std::optional<QByteArray>(QString assetPath)> assetBytes;
    // The host that serves word pictures.
    QString fileHost;
    // Unset: "corvanta_portable_artwork" under the temporary folder.
    QString directory;
};

// A word's picture reference as a URI the system's media controls can show. Only for a media
// session with an active handler: without one nothing is resolved, so no decrypted picture is
// written anywhere. Secure images and bundled assets are written to files of a per-user 0700
// folder; http, https and file URIs pass unchanged; other paths are put on the file host.
QCoro::Task<std::optional<QString>> resolvePortableListeningArtworkUri(
    const PortableListeningAudioService& session, QString reference,
    PortableListeningArtworkSources sources);

// The file extension the first bytes of a picture call for (".webp" when none matches).
QString portableListeningArtworkExtension(const QByteArray& bytes);

// Writes `bytes` as "corvanta_portable_artwork_" + the first 24 hex digits of SHA-256(key) +
// the extension into `directory`, which is made 0700 and must be a real folder of this user;
// an earlier file of that name is unlinked and the new one created without following links.
// The file's path, or none when any step fails.
std::optional<QString> persistPortableListeningArtwork(const QByteArray& bytes, const QString& key,
                                                       const QString& directory);

QString defaultPortableListeningArtworkDirectory();

}  // namespace corvanta
