/*
 * Plays scripted PCM to the callback from a QTimer, so it needs a running event loop. The Script
 * is shared with whoever made it, who can set the audio and read the counters while the source
 * runs; the offset and the timer belong to the source.
 */
#include "fake_capture_source.h"

#include <QtEndian>

namespace corvanta {

FakeAudioCaptureSource::FakeAudioCaptureSource(std::shared_ptr<Script> script)
    : m_script(std::move(script)) {}

FakeAudioCaptureSource::~FakeAudioCaptureSource() {
    stop();
}

bool FakeAudioCaptureSource::hasInputDevice() {
    return m_script && m_script->hasDevice;
}

void FakeAudioCaptureSource::start(int sampleRate, int channels, DataCallback onData) {
    if (!hasInputDevice()) {
        throw RecorderError("no input device");
    }
    // A restart drops the old timer and plays from the beginning.
    stop();
    m_offset = 0;
    ++m_script->starts;
    // 44100 Hz mono at 20 ms gives 44100 * 1 * 2 * 20 / 1000 = 1764 bytes.
    const qsizetype slice =
        static_cast<qsizetype>(sampleRate) * channels * 2 * m_script->sliceMs / 1000;
    m_timer = std::make_unique<QTimer>();
    QObject::connect(m_timer.get(), &QTimer::timeout, [this, slice, onData] {
        const QByteArray& pcm = m_script->pcm;
        QByteArray chunk = m_offset < pcm.size() ? pcm.mid(m_offset, slice)
                                                 : QByteArray(slice, '\0');
        m_offset += chunk.size();
        // The last piece of PCM is filled up with silence, so deliveries keep one size.
        if (chunk.size() < slice) {
            chunk.append(QByteArray(slice - chunk.size(), '\0'));
        }
        m_script->deliveredBytes += chunk.size();
        onData(chunk);
    });
    m_timer->start(m_script->intervalMs);
}

void FakeAudioCaptureSource::suspend() {
    if (m_timer) {
        m_timer->stop();
    }
}

void FakeAudioCaptureSource::resume() {
    if (m_timer) {
        // Starting without an argument keeps the interval, and the offset is untouched, so
        // playback goes on where it paused.
        m_timer->start();
    }
}

void FakeAudioCaptureSource::stop() {
    m_timer.reset();
}

QByteArray FakeAudioCaptureSource::pcmOfWav(const QByteArray& wav) {
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") {
        return {};
    }
    qsizetype at = 12;
    while (wav.size() - at >= 8) {
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        if (wav.mid(at, 4) == "data") {
            return wav.mid(at + 8, size);
        }
        // Chunks are padded to even length: a 5-byte chunk moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
    return {};
}

}  // namespace corvanta
