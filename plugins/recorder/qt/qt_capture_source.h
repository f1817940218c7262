#pragma once

#include "audio_recorder.h"

#include <QAudioSource>
#include <QPointer>

#include <memory>

namespace corvanta {

// The default input device through QAudioSource, in push mode.
class QtAudioCaptureSource : public AudioCaptureSource {
public:
    ~QtAudioCaptureSource() override;

    bool hasInputDevice() override;
    void start(int sampleRate, int channels, DataCallback onData) override;
    void suspend() override;
    void resume() override;
    void stop() override;

private:
    std::unique_ptr<QAudioSource> m_source;
    QPointer<QIODevice> m_device;
};

}  // namespace corvanta
