#pragma once

#include "audio_recorder.h"
#include "recorder_plugin.h"

#include <QByteArray>
#include <QObject>

#include <functional>

namespace corvanta {

// A capture source reached through the host's kRecorderPluginName service by name and
// meta-call, because the host's on-demand library and the module each carry their own copy of
// the recorder library. The service answers `QObject* createCaptureSource()`; the object it makes answers
// `bool hasInputDevice()`, `QString start(int sampleRate, int channels)` (an error text, empty
// on success), `suspend()`, `resume()` and `stop()`, and emits `pcm(QByteArray)`.
// Without the service, or when it makes nothing, there is no microphone.
AudioCaptureSourceFactory captureSourceFactoryFromService(std::function<QObject*()> service);

// Hands the source's `pcm` signal, connected by its signature, to a callback.
class CapturePcmRelay : public QObject {
    Q_OBJECT
public:
    explicit CapturePcmRelay(AudioCaptureSource::DataCallback onData)
        : m_onData(std::move(onData)) {}

public Q_SLOTS:
    void deliver(const QByteArray& pcm) {
        if (m_onData) {
            m_onData(pcm);
        }
    }

private:
    AudioCaptureSource::DataCallback m_onData;
};

}  // namespace corvanta
