/*
 * Turns a method call into a queued call on the messenger and a future that carries its answer.
 * The handler is looked up by channel name only when the queued call runs, so setting or removing
 * one after invokeMethod() still decides the answer. A channel object adds nothing but its fixed
 * name. The handler table has no lock, so it must be changed on the messenger's own thread, where
 * the queued calls read it.
 */
#include "method_channel.h"

#include <QPointer>
#include <QPromise>

#include <memory>

namespace velo {

MethodResult MethodResult::success(QVariant value) {
    MethodResult result;
    result.m_kind = Kind::Success;
    result.m_value = std::move(value);
    return result;
}

MethodResult MethodResult::error(QString code, QString message, QVariant details) {
    MethodResult result;
    result.m_kind = Kind::Error;
    result.m_errorCode = std::move(code);
    result.m_errorMessage = std::move(message);
    result.m_errorDetails = std::move(details);
    return result;
}

// A default-constructed result already has the kind NotImplemented.
MethodResult MethodResult::notImplemented() {
    return MethodResult{};
}

Messenger::Messenger(QObject* parent) : QObject(parent) {}

void Messenger::setMethodCallHandler(const QString& channel, MethodCallHandler handler) {
    if (handler) {
        m_handlers.insert(channel, std::move(handler));
    } else {
        m_handlers.remove(channel);
    }
}

bool Messenger::hasHandler(const QString& channel) const {
    return m_handlers.contains(channel);
}

QFuture<MethodResult> Messenger::invokeMethod(const QString& channel, const QString& method,
                                              const QVariant& arguments) {
    // Shared because a std::function must be copyable, while a QPromise can only be moved. If the
    // last reference goes without an answer, the promise's destructor cancels the future, which
    // then holds no result.
    auto promise = std::make_shared<QPromise<MethodResult>>();
    QFuture<MethodResult> future = promise->future();
    promise->start();
    MethodCall call{method, arguments};
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<Messenger>(this), channel, call, promise] {
            // On the heap, so that the copies a handler makes of the reply share one flag.
            auto answered = std::make_shared<bool>(false);
            MethodReply reply = [promise, answered](MethodResult result) {
                // A handler that answers twice keeps its first answer.
                if (*answered) {
                    return;
                }
                *answered = true;
                promise->addResult(std::move(result));
                promise->finish();
            };
            if (!self) {
                reply(MethodResult::notImplemented());
                return;
            }
            const auto it = self->m_handlers.constFind(channel);
            if (it == self->m_handlers.constEnd()) {
                reply(MethodResult::notImplemented());
                return;
            }
            // Copy: the handler may replace itself while it runs.
            MethodCallHandler handler = it.value();
            // The handler may keep the reply and answer after it has returned.
            handler(call, std::move(reply));
        },
        Qt::QueuedConnection);
    return future;
}

MethodChannel::MethodChannel(Messenger* messenger, QString name)
    : m_messenger(messenger), m_name(std::move(name)) {}

// The messenger is not owned and is used without a check, so it must outlive the channel.
void MethodChannel::setMethodCallHandler(MethodCallHandler handler) {
    m_messenger->setMethodCallHandler(m_name, std::move(handler));
}

QFuture<MethodResult> MethodChannel::invokeMethod(const QString& method,
                                                  const QVariant& arguments) const {
    return m_messenger->invokeMethod(m_name, method, arguments);
}

}  // namespace velo
