/*
 * Declares the one place from which C++ and QML put up short messages. The static functions do the
 * work, and the invokable ones forward to them, so both sides reach the same toast controller. QML
 * gets its singleton through create(), which hands out the object from instance(), and reads the
 * controller property to draw the toasts.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

#include "p_toast_controller.h"

class QQmlEngine;
class QJSEngine;

namespace corvanta {

enum class AppInfoMessageType { info, success, error, warn };

// Transient messages for the whole application, pushed onto one kit toast controller that
// every AppInfoMessageHost draws.
class AppInfoMessage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tessera::PToastController* controller READ controllerObject CONSTANT)

public:
    static AppInfoMessage* instance();
    static AppInfoMessage* create(QQmlEngine*, QJSEngine*);

    static tessera::PToastController* controller();

    // Without a duration, defaultDuration() decides by type: 8 seconds for an error, 5 for the
    // others.
    static void show(const QString& message, AppInfoMessageType type,
                     std::optional<std::chrono::milliseconds> duration = std::nullopt);
    static void showInfo(const QString& message);
    static void showSuccess(const QString& message);
    static void showWarn(const QString& message);
    static void showError(const QString& message,
                          std::optional<std::chrono::milliseconds> duration = std::nullopt);
    static void showInfoWithoutContext(const QString& message);
    static void showSuccessWithoutContext(const QString& message);

    static std::chrono::milliseconds defaultDuration(AppInfoMessageType type);
    static QString titleKey(AppInfoMessageType type);
    static tessera::PSeverity::Value severity(AppInfoMessageType type);

    // For QML pages: the same as the static functions.
    Q_INVOKABLE void info(const QString& message) { showInfo(message); }
    Q_INVOKABLE void success(const QString& message) { showSuccess(message); }
    Q_INVOKABLE void warn(const QString& message) { showWarn(message); }
    Q_INVOKABLE void error(const QString& message) { showError(message); }

private:
    // Private, so that the QML engine cannot construct a second object itself and has to go
    // through create().
    explicit AppInfoMessage(QObject* parent = nullptr);
    tessera::PToastController* controllerObject() const { return controller(); }
};

}  // namespace corvanta
