#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvanta {

enum class AudioPayloadFormat { mp3, wav, unknown };

// "RIFF" at 0 and "WAVE" at 8; the length field between is not read.
bool looksLikeWavAudio(const QByteArray& bytes);
// At least 16 bytes, and an ID3 tag at the start or a frame sync (0xFF, then top three bits
// set and a non-zero layer) starting within the first 4096 positions.
bool looksLikeMp3Audio(const QByteArray& bytes);
// WAV is tested first: a WAV file whose samples hold a frame sync is still WAV.
AudioPayloadFormat audioPayloadFormat(const QByteArray& bytes);
// "audio/mpeg", "audio/wav", or none.
std::optional<QString> audioContentTypeForBytes(const QByteArray& bytes);

// A download's "content-type" is acceptable when absent or empty, "audio/…",
// "application/octet-stream" or "binary/octet-stream" (lower-cased, parameters cut).
bool isAcceptableAudioContentType(const std::optional<QString>& header);

}  // namespace corvanta
