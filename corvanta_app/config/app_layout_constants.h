/*
 * Offers the page insets as static functions for C++ and as invokable wrappers for QML, both
 * giving the same numbers.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMarginsF>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The page insets for a window width.
class AppLayoutConstants : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AppLayoutConstants* create(QQmlEngine*, QJSEngine*);

    static double pageHorizontalForWidth(double width);
    static double pageVerticalForWidth(double width);
    // Left and right take the horizontal inset, top and bottom the vertical one: a width of 1000
    // gives 20, 40, 20, 40.
    static QMarginsF pagePaddingForWidth(double width);

    Q_INVOKABLE double pageHorizontal(double width) const { return pageHorizontalForWidth(width); }
    Q_INVOKABLE double pageVertical(double width) const { return pageVerticalForWidth(width); }

private:
    AppLayoutConstants() = default;
};

}  // namespace corvanta
