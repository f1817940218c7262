#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvanta {

// The private folder (mode 0700) of this process's recordings, recorder files and waveform
// conversions: a folder of its own under $XDG_RUNTIME_DIR, else a temporary folder. Made on
// first use; empty when it cannot be made.
QString voiceFileFolder();

// A new subfolder of voiceFileFolder() (0700) for one voice panel, so that two panels never
// share a file. Empty on failure.
QString makeVoiceFileSubfolder();

// Tests point the folder elsewhere; none goes back to the default.
void setVoiceFileFolderOverride(const std::optional<QString>& folder);

// Replaces `path` with `bytes`: an earlier file or link of that name is unlinked, then a new
// file is created without following links (0600), written and flushed. False on any failure.
bool writeFileReplacing(const QString& path, const QByteArray& bytes);

}  // namespace corvanta
