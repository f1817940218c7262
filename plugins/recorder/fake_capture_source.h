#pragma once

#include "audio_recorder.h"

#include <QByteArray>
#include <QTimer>

#include <memory>

namespace corvanta {

// A microphone for tests: plays `pcm` (16-bit little-endian, at the rate asked) in 20 ms slices
// on a timer, then silence. Without a device it refuses like a machine without microphone.
class FakeAudioCaptureSource : public AudioCaptureSource {
public:
    struct Script {
        bool hasDevice = true;
        QByteArray pcm;
        // Each delivery holds this much audio.
        int sliceMs = 20;
        // Deliveries come every this many milliseconds (0: as fast as the event loop runs).
        int intervalMs = 20;
        // What it has delivered so far, silence after the PCM included.
        qsizetype deliveredBytes = 0;
        int starts = 0;
    };

    explicit FakeAudioCaptureSource(std::shared_ptr<Script> script);
    ~FakeAudioCaptureSource() override;

    bool hasInputDevice() override;
    void start(int sampleRate, int channels, DataCallback onData) override;
    void suspend() override;
    void resume() override;
    void stop() override;

    // The PCM of a 16-bit WAV file's "data" chunk (empty for anything else).
    static QByteArray pcmOfWav(const QByteArray& wav);

private:
    std::shared_ptr<Script> m_script;
    std::unique_ptr<QTimer> m_timer;
    qsizetype m_offset = 0;
};

}  // namespace corvanta
