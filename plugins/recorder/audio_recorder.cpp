/*
 * Hands out the process's microphone source and builds the bytes of a WAV header. One installed
 * factory is shared process-wide; makeAudioCaptureSource() calls it for each new source and falls
 * back to one without a device, so makeAudioRecorder() gets a non-null source either way. The WAV
 * helpers share kMaxWavDataBytes, so the cap on data and the sizes in the header agree.
 */
#include "audio_recorder.h"

#include <algorithm>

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

namespace {

// No device at all: what the process has until a capture source is installed.
class NoCaptureSource : public AudioCaptureSource {
public:
    bool hasInputDevice() override { return false; }
    void start(int, int, DataCallback) override { throw RecorderError("no input device"); }
    void suspend() override {}
    void resume() override {}
    void stop() override {}
};

}  // namespace

std::unique_ptr<AudioCaptureSource> makeAudioCaptureSource() {
    // An empty factory must not be called: std::function would throw. A factory that returns null
    // ends in the same fallback.
    if (installedFactory()) {
        if (auto source = installedFactory()()) {
            return source;
        }
    }
    return std::make_unique<NoCaptureSource>();
}

std::unique_ptr<AudioRecorder> makeAudioRecorder() {
    return std::make_unique<CorvantaRecorderPlugin>(makeAudioCaptureSource());
}

// With 10 bytes left under the limit and 64 incoming the answer is 10. The first test also keeps
// the unsigned subtraction from wrapping.
qsizetype wavDataRoom(quint32 written, qsizetype incoming) {
    if (written >= kMaxWavDataBytes || incoming <= 0) {
        return 0;
    }
    return static_cast<qsizetype>(
        std::min<qint64>(incoming, static_cast<qint64>(kMaxWavDataBytes - written)));
}

QByteArray pcm16WavHeader(int sampleRate, int channels, quint32 dataBytes) {
    dataBytes = std::min(dataBytes, kMaxWavDataBytes);
    QByteArray header;
    header.reserve(44);
    header.append("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes, so 36 of the 44 header bytes
    // count.
    appendU32(header, 36 + dataBytes);
    header.append("WAVE");
    header.append("fmt ");
    appendU32(header, 16);
    appendU16(header, 1);
    appendU16(header, static_cast<quint16>(channels));
    appendU32(header, static_cast<quint32>(sampleRate));
    // Bytes per second: 44100 Hz mono gives 88200.
    appendU32(header, static_cast<quint32>(sampleRate * channels * 2));
    appendU16(header, static_cast<quint16>(channels * 2));
    appendU16(header, 16);
    header.append("data");
    appendU32(header, dataBytes);
    return header;
}

}  // namespace corvanta
