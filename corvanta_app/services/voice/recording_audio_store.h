#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvanta {

struct RecordingAudioAsset {
    QString uri;
    QString path;
};

// Keeps finished recordings as WAV files in "recordings" under the panel's own private folder.
class RecordingAudioStore {
public:
    explicit RecordingAudioStore(QString folder);

    // Replaces any earlier file of the id; throws AppException when the file cannot be written.
    RecordingAudioAsset save(const QByteArray& bytes, const QString& id) const;
    static void release(const std::optional<RecordingAudioAsset>& asset);

    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
};

}  // namespace corvanta
