#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QUrl>

namespace corvanta {

class AppUpdateController;

// What the update views ask of no particular object.
class AppUpdateRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The process-wide controller, for a view outside any prompt's scope.
    Q_INVOKABLE static AppUpdateController* sharedController();
    // The update dialog's card needs a window of at least 600 × 500.
    Q_INVOKABLE static bool useCardLayout(double width, double height);
    // The dialog's illustration when it is packaged; empty otherwise, and the tile stands in.
    Q_INVOKABLE static QUrl illustrationUrl();
};

}  // namespace corvanta
