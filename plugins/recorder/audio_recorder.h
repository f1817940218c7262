#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace corvanta {

// What the capture asks of the recorder; the recorder writes WAV and keeps every processing
// step off.
struct RecorderConfig {
    QString encoder = QStringLiteral("wav");
    int sampleRate = 44100;
    int channels = 1;
    int bitRate = 128000;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
};

// A recorder failure; the text is what the learner is shown after the capture's prefix.
class RecorderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's recorder: microphone to WAV file with a level meter.
class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;

    // On this platform: an input device exists.
    virtual bool hasPermission() = 0;
    virtual bool isEncoderSupported(const QString& encoder) = 0;
    // Records from the default input device to `path`; throws RecorderError.
    virtual void start(const QString& path, const RecorderConfig& config) = 0;
    // The path written, or none when nothing was recording.
    virtual std::optional<QString> stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // The peak level of the last 60 ms in dBFS (-160 for silence).
    virtual double amplitudeDb() = 0;
    virtual void dispose() = 0;
};

// The microphone as a stream of little-endian 16-bit PCM bytes.
class AudioCaptureSource {
public:
    using DataCallback = std::function<void(const QByteArray& pcm)>;

    virtual ~AudioCaptureSource() = default;
    virtual bool hasInputDevice() = 0;
    // Starts delivering PCM of the given rate and channel count; throws RecorderError.
    virtual void start(int sampleRate, int channels, DataCallback onData) = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
};

using AudioCaptureSourceFactory = std::function<std::unique_ptr<AudioCaptureSource>()>;

// The capture sources the recorder uses for the whole process: Qt's audio input where it is
// installed (corvanta_qt_capture_source), a fake in tests; without one there is no microphone.
void installAudioCaptureSourceFactory(AudioCaptureSourceFactory factory);
std::unique_ptr<AudioCaptureSource> makeAudioCaptureSource();

// A recorder on the process's capture source.
std::unique_ptr<AudioRecorder> makeAudioRecorder();

// The most PCM a WAV file can hold: its RIFF size, 36 + data, must fit 32 bits. A multiple of
// 4, so stereo frames stay whole too.
inline constexpr quint32 kMaxWavDataBytes = (0xFFFFFFFFu - 36u) & ~quint32(3);

// The 44-byte header of a 16-bit PCM WAV file holding `dataBytes` bytes; more than
// kMaxWavDataBytes is described as kMaxWavDataBytes, never as a wrapped size.
QByteArray pcm16WavHeader(int sampleRate, int channels, quint32 dataBytes);
// How many of `incoming` bytes still fit behind `written` bytes of data.
qsizetype wavDataRoom(quint32 written, qsizetype incoming);

}  // namespace corvanta
