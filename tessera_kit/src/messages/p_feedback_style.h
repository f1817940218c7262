#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

#include "tessera_severity_theme.h"

namespace tessera {

// The colours of an inline message box.
class PMessageColors {
    Q_GADGET
    QML_VALUE_TYPE(pMessageColors)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor content MEMBER content CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)

public:
    QColor background, content, border;
};

// Colour and icon choices of the toast card and the inline message.
class PFeedbackStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Material glyph names.
    Q_INVOKABLE static QString toastIcon(int severity);
    Q_INVOKABLE static QColor toastAccent(int severity);
    Q_INVOKABLE static QColor toastBackground(bool dark);
    Q_INVOKABLE static QColor toastBorder();
    Q_INVOKABLE static QColor toastShadow();
    Q_INVOKABLE static QColor toastBadgeBackground(int severity);

    // Tinted by the severity's palette: the base colour in a dark theme, its
    // darker active colour in a light one.
    Q_INVOKABLE static tessera::PMessageColors messageColors(
        const tessera::TesseraSeverityTheme& theme, int severity);
};

}  // namespace tessera
