#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

namespace tessera {

// One colour per severity name, for tinted surfaces and dark mode. Names compare in lower case;
// "warn" and "error" stand for warning and danger; any other name gives the primary colours.
class TesseraColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QColor severityColor(const QString& name);
    Q_INVOKABLE static QColor severityDarkColor(const QString& name);
    Q_INVOKABLE static QColor severitySoftColor(const QString& name);
    Q_INVOKABLE static QColor severityDarkSoftColor(const QString& name);
};

}  // namespace tessera
