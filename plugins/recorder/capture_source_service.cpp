/*
 * Drives a capture object that is known only as a QObject, through meta-calls and one string-based
 * signal connection. The factory asks the host for such an object and wraps it; the wrapper owns
 * it and turns its error texts into RecorderError. PCM goes from the object's signal through a
 * relay to the caller's callback, and the relay exists only between start() and stop().
 */
#include "capture_source_service.h"

#include <QPointer>

#include <memory>

namespace corvanta {

namespace {

class ServiceCaptureSource : public AudioCaptureSource {
public:
    explicit ServiceCaptureSource(QObject* source) : m_source(source) {}

    // The source was made for this object alone.
    ~ServiceCaptureSource() override {
        // Stopping needs the object, so it comes before the delete.
        stop();
        delete m_source.data();
    }

    bool hasInputDevice() override {
        bool present = false;
        // A source that is gone or lacks the method counts as having no device.
        const bool called = m_source && QMetaObject::invokeMethod(m_source, "hasInputDevice",
                                                                  Qt::DirectConnection,
                                                                  Q_RETURN_ARG(bool, present));
        return called && present;
    }

    void start(int sampleRate, int channels, DataCallback onData) override {
        stop();
        if (!m_source) {
            throw RecorderError("no input device");
        }
        // Made before the start call, so PCM emitted while the source is still starting already
        // has a receiver.
        m_relay = std::make_unique<CapturePcmRelay>(std::move(onData));
        // By signature: the source's class is the other library's copy.
        const QMetaObject::Connection data =
            QObject::connect(m_source, SIGNAL(pcm(QByteArray)), m_relay.get(),
                             SLOT(deliver(QByteArray)), Qt::DirectConnection);
        // The start call runs only if the connection succeeded, since a capture nobody hears would
        // look like a success.
        QString error;
        const bool called = data && QMetaObject::invokeMethod(
                                        m_source, "start", Qt::DirectConnection,
                                        Q_RETURN_ARG(QString, error), Q_ARG(int, sampleRate),
                                        Q_ARG(int, channels));
        if (!called || !error.isEmpty()) {
            m_relay.reset();
            throw RecorderError(called ? error.toStdString() : std::string("no input device"));
        }
    }

    void suspend() override { call("suspend"); }
    void resume() override { call("resume"); }

    // The relay doubles as the mark of a running capture, so a repeated stop does nothing. It is
    // dropped after the call, so PCM emitted during the stop still arrives.
    void stop() override {
        if (m_relay) {
            call("stop");
            m_relay.reset();
        }
    }

private:
    void call(const char* name) {
        if (m_source) {
            QMetaObject::invokeMethod(m_source, name, Qt::DirectConnection);
        }
    }

    // Becomes null if the object is destroyed elsewhere, after which the calls here do nothing.
    QPointer<QObject> m_source;
    std::unique_ptr<CapturePcmRelay> m_relay;
};

}  // namespace

AudioCaptureSourceFactory captureSourceFactoryFromService(std::function<QObject*()> service) {
    return [service = std::move(service)]() -> std::unique_ptr<AudioCaptureSource> {
        // The host is looked up for each source, not once. A null result makes
        // makeAudioCaptureSource() fall back when this is the installed factory.
        QObject* host = service ? service() : nullptr;
        QObject* source = nullptr;
        if (!host || !QMetaObject::invokeMethod(host, "createCaptureSource", Qt::DirectConnection,
                                                Q_RETURN_ARG(QObject*, source)) ||
            !source) {
            return nullptr;
        }
        return std::make_unique<ServiceCaptureSource>(source);
    };
}

}  // namespace corvanta
