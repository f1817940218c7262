#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace corvanta {

// The report form's size rules for QML.
class WordErrorReportLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // "maxWidth", "maxHeight" and "minHeight" for a window of width × height with a keyboard
    // covering `keyboard` pixels.
    Q_INVOKABLE static QVariantMap formSize(double width, double height, double keyboard,
                                            bool compact);
};

}  // namespace corvanta
