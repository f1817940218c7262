/*
 * Makes a capture source callable by method name, so that the caller needs no shared class. Each
 * call to the service creates a separate object around a new Qt source; PCM from that source
 * leaves as a signal, and failures leave as text.
 */
#include "qt_capture_source_service.h"

#include <QPointer>

namespace corvanta {

QObject* QtCaptureSourceService::createCaptureSource() {
    // Created without a parent, so the caller's delete is what ends it.
    return new QtCaptureSourceObject(std::make_unique<QtAudioCaptureSource>());
}

QtCaptureSourceObject::QtCaptureSourceObject(std::unique_ptr<AudioCaptureSource> source,
                                             QObject* parent)
    : QObject(parent), m_source(std::move(source)) {}

bool QtCaptureSourceObject::hasInputDevice() {
    return m_source && m_source->hasInputDevice();
}

QString QtCaptureSourceObject::start(int sampleRate, int channels) {
    if (!m_source) {
        return QStringLiteral("no input device");
    }
    // The callback may be kept by the source, so it checks that this object still exists before
    // emitting.
    QPointer<QtCaptureSourceObject> self(this);
    // A RecorderError becomes the returned text here, because the caller behind the meta-call
    // expects a string and not an exception.
    try {
        m_source->start(sampleRate, channels, [self](const QByteArray& bytes) {
            if (self) {
                Q_EMIT self->pcm(bytes);
            }
        });
    } catch (const RecorderError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

void QtCaptureSourceObject::suspend() {
    if (m_source) {
        m_source->suspend();
    }
}

void QtCaptureSourceObject::resume() {
    if (m_source) {
        m_source->resume();
    }
}

void QtCaptureSourceObject::stop() {
    if (m_source) {
        m_source->stop();
    }
}

}  // namespace corvanta
