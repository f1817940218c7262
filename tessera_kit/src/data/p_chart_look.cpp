/*
 * Resolves panel colours for light and dark mode.
 */
#include "p_chart_look.h"

#include "kit_qml_helpers.h"

namespace tessera {

QColor PChartLook::withAlpha(const QColor& color, double alpha) {
    // Unqualified, this call would find the member itself and recurse without end.
    return tessera::withAlpha(color, alpha);
}

QColor PChartLook::panelFill(const TesseraThemeData& theme, bool dark) {
    return dark ? theme.surfaceCard : QColor(Qt::white);
}

QColor PChartLook::panelShadow(bool dark) {
    return withAlpha(Qt::black, dark ? 0.3 : 0.04);
}

}  // namespace tessera
