/*
 * Recognises audio by its leading bytes and judges the content type a download declares. The two
 * byte tests feed audioPayloadFormat, which in turn feeds audioContentTypeForBytes. The header
 * check stands apart and looks at no bytes.
 */
#include "audio_payload.h"

#include "services/utils/text_semantics.h"

#include <algorithm>

namespace corvanta {

namespace {

constexpr qsizetype kMinMp3Length = 16;
constexpr qsizetype kFrameSyncScan = 4096;

}  // namespace

bool looksLikeWavAudio(const QByteArray& bytes) {
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

bool looksLikeMp3Audio(const QByteArray& bytes) {
    if (bytes.size() < kMinMp3Length) {
        return false;
    }
    if (bytes.startsWith("ID3")) {
        return true;
    }
    // The last position is left out because each step reads two bytes: 16 bytes give starts 0 to
    // 14.
    const qsizetype end = std::min(bytes.size() - 1, kFrameSyncScan);
    for (qsizetype i = 0; i < end; ++i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // 0xFF 0xFB passes, since 0xFB & 0x06 is 2. 0xFF 0xF1, as in AAC ADTS, has zero layer bits
        // and does not.
        if (first == 0xFF && (second & 0xE0) == 0xE0 && (second & 0x06) != 0) {
            return true;
        }
    }
    return false;
}

AudioPayloadFormat audioPayloadFormat(const QByteArray& bytes) {
    if (looksLikeWavAudio(bytes)) {
        return AudioPayloadFormat::wav;
    }
    if (looksLikeMp3Audio(bytes)) {
        return AudioPayloadFormat::mp3;
    }
    return AudioPayloadFormat::unknown;
}

std::optional<QString> audioContentTypeForBytes(const QByteArray& bytes) {
    switch (audioPayloadFormat(bytes)) {
    case AudioPayloadFormat::mp3:
        return QStringLiteral("audio/mpeg");
    case AudioPayloadFormat::wav:
        return QStringLiteral("audio/wav");
    case AudioPayloadFormat::unknown:
        break;
    }
    return std::nullopt;
}

bool isAcceptableAudioContentType(const std::optional<QString>& header) {
    if (!header) {
        return true;
    }
    // "Audio/MPEG; x=1" becomes "audio/mpeg" and passes, while "text/html" is refused.
    QString value = jsToLowerCase(*header);
    const qsizetype semicolon = value.indexOf(QLatin1Char(';'));
    if (semicolon >= 0) {
        value.truncate(semicolon);
    }
    value = jsTrim(value);
    return value.isEmpty() || value.startsWith(QLatin1String("audio/")) ||
           value == QLatin1String("application/octet-stream") ||
           value == QLatin1String("binary/octet-stream");
}

}  // namespace corvanta
