/*
 * Holds the data of a legend entry, which QML can fill in and watch, and a stateless singleton
 * that QML asks for chart colours.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "tessera_theme_data.h"

class QQmlEngine;
class QJSEngine;

namespace tessera {

// A chart legend entry.
class PChartLegendItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY changed)

public:
    using QObject::QObject;

Q_SIGNALS:
    // Shared by both properties, so a handler can't tell which one changed.
    void changed();

private:
    QString m_label;
    QColor m_color;
};

// The colour rules of the chart panel and header.
class PChartLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Not invokable, so QML reaches it only through the functions below.
    static QColor withAlpha(const QColor& color, double alpha);
    Q_INVOKABLE static QColor panelFill(const tessera::TesseraThemeData& theme, bool dark);
    Q_INVOKABLE static QColor panelShadow(bool dark);
    Q_INVOKABLE static QColor headerTint(const QColor& color) { return withAlpha(color, 0.1); }
};

}  // namespace tessera
