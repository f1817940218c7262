#pragma once

#include "qt_capture_source.h"

#include <QByteArray>
#include <QObject>

#include <memory>

namespace corvanta {

// What the host publishes as "CorvantaRecorderPlugin": a maker of Qt capture sources reached
// by name and meta-call (captureSourceFactoryFromService).
class QtCaptureSourceService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The caller owns the source.
    Q_INVOKABLE QObject* createCaptureSource();
};

// One Qt capture source behind meta-calls.
class QtCaptureSourceObject : public QObject {
    Q_OBJECT
public:
    explicit QtCaptureSourceObject(std::unique_ptr<AudioCaptureSource> source,
                                   QObject* parent = nullptr);

    Q_INVOKABLE bool hasInputDevice();
    // An error text, empty when the capture runs.
    Q_INVOKABLE QString start(int sampleRate, int channels);
    Q_INVOKABLE void suspend();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void pcm(const QByteArray& bytes);

private:
    std::unique_ptr<AudioCaptureSource> m_source;
};

}  // namespace corvanta
