#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvanta {

// The audio disk cache, format version 4: one flat folder in the application-support folder.
inline constexpr char kAudioCacheFolderName[] = "corvanta_audio_cache_v4";

// "<application support>/corvanta_audio_cache_v4", or empty when there is no such folder.
QString audioCacheDirectory();

// SHA-1 of the key's UTF-8, 40 lower-case hex digits, then ".mp3". The key is the source text
// exactly as given.
QString audioCacheEntryName(const QString& key);
// SHA-1 of the key's UTF-8 followed by the payload, then ".wav" for a WAV payload, else ".input".
QString audioConversionInputName(const QString& key, const QByteArray& payload);

inline QString partialPathOf(const QString& entryPath) {
    return entryPath + QStringLiteral(".part");
}
inline QString waveformPathOf(const QString& entryPath) {
    return entryPath + QStringLiteral(".waveform.json");
}

// Exists, is longer than 15 bytes and sniffs as MP3 (looksLikeMp3Audio).
bool isValidAudioCacheFile(const QString& path);

// The bytes of a "file" URI, or none for any other URI, a missing or empty file or an error.
std::optional<QByteArray> readAudioCacheBytes(const QString& uri);

// Writes to the path and flushes it to disk; false on any error.
bool writeFlushedFile(const QString& path, const QByteArray& bytes);
// Removes the file when it exists; false only when it exists and could not be removed.
bool removeIfExists(const QString& path);

}  // namespace corvanta
