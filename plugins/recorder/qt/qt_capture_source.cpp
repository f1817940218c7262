/*
 * Captures 16-bit PCM from the default input device and passes it on whenever the audio device
 * signals new data. Delivery depends on the event loop of the thread that called start(). The
 * QAudioSource exists only while a capture is open, paused or not, which is what the other methods
 * test before acting.
 */
#include "qt_capture_source.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace corvanta {

QtAudioCaptureSource::~QtAudioCaptureSource() {
    stop();
}

bool QtAudioCaptureSource::hasInputDevice() {
    return !QMediaDevices::defaultAudioInput().isNull();
}

void QtAudioCaptureSource::start(int sampleRate, int channels, DataCallback onData) {
    // Ends an earlier capture first; if a check below throws, no capture is left open.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        throw RecorderError("no input device");
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // Refused up front, since the callback is promised samples of exactly this rate, channel count
    // and width.
    if (!device.isFormatSupported(format)) {
        throw RecorderError("the input device cannot record 16-bit PCM");
    }
    m_source = std::make_unique<QAudioSource>(device, format);
    // Without an argument QAudioSource supplies the device to read from and keeps ownership of it.
    QIODevice* io = m_source->start();
    if (io == nullptr || m_source->error() != QAudio::NoError) {
        m_source.reset();
        throw RecorderError("the input device did not start");
    }
    m_device = io;
    // The device is its own connection context, so the connection ends with it. The callback is
    // captured by copy because the parameter is gone when data arrives.
    QObject::connect(io, &QIODevice::readyRead, io, [io, onData] {
        const QByteArray bytes = io->readAll();
        if (!bytes.isEmpty() && onData) {
            onData(bytes);
        }
    });
}

void QtAudioCaptureSource::suspend() {
    if (m_source) {
        m_source->suspend();
    }
}

void QtAudioCaptureSource::resume() {
    if (m_source) {
        m_source->resume();
    }
}

void QtAudioCaptureSource::stop() {
    if (m_source) {
        if (m_device) {
            // What the device holds still belongs to the recording.
            QObject::disconnect(m_device, nullptr, nullptr, nullptr);
        }
        m_source->stop();
        m_source.reset();
    }
}

}  // namespace corvanta
