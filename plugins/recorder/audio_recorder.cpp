#include "audio_recorder.h"

#include "qt_capture_source.h"
#include "recorder_plugin.h"

#include <QtEndian>

namespace corvanta {

namespace {

AudioCaptureSourceFactory& installedFactory() {
    static AudioCaptureSourceFactory factory;
    return factory;
}

void appendU16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void appendU32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

}  // namespace

void installAudioCaptureSourceFactory(AudioCaptureSourceFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<AudioCaptureSource> makeAudioCaptureSource() {
    if (installedFactory()) {
        return installedFactory()();
    }
    return std::make_unique<QtAudioCaptureSource>();
}

std::unique_ptr<AudioRecorder> makeAudioRecorder() {
    return std::make_unique<CorvantaRecorderPlugin>(makeAudioCaptureSource());
}

QByteArray pcm16WavHeader(int sampleRate, int channels, quint32 dataBytes) {
    QByteArray header;
    header.reserve(44);
    header.append("RIFF");
    appendU32(header, 36 + dataBytes);
    header.append("WAVE");
    header.append("fmt ");
    appendU32(header, 16);
    appendU16(header, 1);
    appendU16(header, static_cast<quint16>(channels));
    appendU32(header, static_cast<quint32>(sampleRate));
    appendU32(header, static_cast<quint32>(sampleRate * channels * 2));
    appendU16(header, static_cast<quint16>(channels * 2));
    appendU16(header, 16);
    header.append("data");
    appendU32(header, dataBytes);
    return header;
}

}  // namespace corvanta
