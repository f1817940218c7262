#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

#include "velo_export.h"

namespace velo {

// The standard method-call shape: a method name with one argument value, answered by a success
// value, an error (code, message, details) or "not implemented".
struct MethodCall {
    QString method;
    QVariant arguments;
};

class VELO_EXPORT MethodResult {
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodResult success(QVariant value = {});
    static MethodResult error(QString code, QString message = {}, QVariant details = {});
    static MethodResult notImplemented();

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::Success; }
    bool isNotImplemented() const { return m_kind == Kind::NotImplemented; }
    const QVariant& value() const { return m_value; }
    const QString& errorCode() const { return m_errorCode; }
    const QString& errorMessage() const { return m_errorMessage; }
    const QVariant& errorDetails() const { return m_errorDetails; }

private:
    Kind m_kind = Kind::NotImplemented;
    QVariant m_value;
    QString m_errorCode;
    QString m_errorMessage;
    QVariant m_errorDetails;
};

using MethodReply = std::function<void(MethodResult)>;
using MethodCallHandler = std::function<void(const MethodCall&, MethodReply)>;

// Routes method calls by channel name. Calls are delivered on a later turn of the event loop, as
// a platform channel would, so a caller never re-enters its own code; a channel without a handler
// answers "not implemented", which callers that only announce something may ignore.
class VELO_EXPORT Messenger : public QObject {
    Q_OBJECT
public:
    explicit Messenger(QObject* parent = nullptr);

    // A null handler removes the channel's handler.
    void setMethodCallHandler(const QString& channel, MethodCallHandler handler);
    bool hasHandler(const QString& channel) const;

    QFuture<MethodResult> invokeMethod(const QString& channel, const QString& method,
                                       const QVariant& arguments = {});

private:
    QHash<QString, MethodCallHandler> m_handlers;
};

// A named channel on a messenger.
class VELO_EXPORT MethodChannel {
public:
    MethodChannel(Messenger* messenger, QString name);

    const QString& name() const { return m_name; }
    void setMethodCallHandler(MethodCallHandler handler);
    QFuture<MethodResult> invokeMethod(const QString& method, const QVariant& arguments = {}) const;

private:
    Messenger* m_messenger;
    QString m_name;
};

}  // namespace velo
