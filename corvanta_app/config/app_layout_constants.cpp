/*
 * Computes the page insets for a window width, of which the vertical one varies, and gives QML one
 * shared object owned by C++.
 */
#include "app_layout_constants.h"

#include <QQmlEngine>

namespace corvanta {

AppLayoutConstants* AppLayoutConstants::create(QQmlEngine*, QJSEngine*) {
    static AppLayoutConstants* constants = new AppLayoutConstants;
    QQmlEngine::setObjectOwnership(constants, QQmlEngine::CppOwnership);
    return constants;
}

double AppLayoutConstants::pageHorizontalForWidth(double) {
    return 20;
}

double AppLayoutConstants::pageVerticalForWidth(double width) {
    // The step is inclusive: 900 gives 40, 899 gives 30.
    return width >= 900 ? 40 : 30;
}

QMarginsF AppLayoutConstants::pagePaddingForWidth(double width) {
    const double h = pageHorizontalForWidth(width);
    const double v = pageVerticalForWidth(width);
    return QMarginsF(h, v, h, v);
}

}  // namespace corvanta
