#pragma once

#include <QByteArray>
#include <QtEndian>

#include <QList>
#include <QProcess>
#include <QString>

#include <cmath>
#include <optional>

namespace corvanta::testing {

// A 16-bit mono PCM WAV of a sine tone.
inline QByteArray sineWav(int milliseconds = 300, int sampleRate = 16000, double hz = 440.0) {
    const int samples = sampleRate * milliseconds / 1000;
    QByteArray data;
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const auto value = static_cast<qint16>(8000.0 * std::sin(2.0 * M_PI * hz * i / sampleRate));
        char le[2];
        qToLittleEndian(value, le);
        data.append(le, 2);
    }
    auto u32 = [](quint32 v) {
        char le[4];
        qToLittleEndian(v, le);
        return QByteArray(le, 4);
    };
    auto u16 = [](quint16 v) {
        char le[2];
        qToLittleEndian(v, le);
        return QByteArray(le, 2);
    };
    QByteArray wav = "RIFF" + u32(36 + data.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
                     u32(sampleRate) + u32(sampleRate * 2) + u16(2) + u16(16) + "data" +
                     u32(data.size());
    return wav + data;
}

// One MPEG audio frame header (MPEG-1 layer III, 128 kb/s) with padding and a tag after it.
inline QByteArray mp3FrameBytes(const QByteArray& tag) {
    return QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(16, '\0') + tag;
}

// Bytes that sniff as MP3 (an ID3 tag) without being playable: enough for the cache's rules.
inline QByteArray id3Bytes(int size = 64, char fill = 'x') {
    return QByteArray("ID3") + QByteArray(size - 3, fill);
}

// Little-endian fields and RIFF chunks, for WAV fixtures with unusual layouts.
inline QByteArray le32(quint32 v) {
    char le[4];
    qToLittleEndian(v, le);
    return QByteArray(le, 4);
}

inline QByteArray le16(quint16 v) {
    char le[2];
    qToLittleEndian(v, le);
    return QByteArray(le, 2);
}

// One chunk: id, stated size (the body's length unless given), body, and the pad byte after an
// odd body.
inline QByteArray riffChunk(const QByteArray& id, const QByteArray& body,
                            std::optional<quint32> statedSize = std::nullopt) {
    QByteArray chunk = id + le32(statedSize.value_or(static_cast<quint32>(body.size()))) + body;
    if (body.size() % 2 == 1) {
        chunk.append('\0');
    }
    return chunk;
}

// The body of a "fmt " chunk for PCM (format 1 unless given).
inline QByteArray pcmFormat(quint16 channels, quint32 rate, quint16 bits = 16,
                            quint16 format = 1) {
    const quint16 block = static_cast<quint16>(channels * bits / 8);
    return le16(format) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) +
           le16(bits);
}

// "RIFF", the length field, "WAVE", then the chunks as given.
inline QByteArray riffWave(const QList<QByteArray>& chunks) {
    QByteArray body = "WAVE";
    for (const QByteArray& chunk : chunks) {
        body += chunk;
    }
    return "RIFF" + le32(static_cast<quint32>(body.size())) + body;
}

// The duration ffprobe reads from an audio file's stream, or none when it cannot read one:
// the file is decoded by the tool, not sniffed.
inline std::optional<double> probedDurationSeconds(const QString& path) {
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=duration"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1:nokey=1"), path});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        return std::nullopt;
    }
    bool ok = false;
    const double seconds = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(seconds) : std::nullopt;
}

}  // namespace corvanta::testing
