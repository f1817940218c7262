/*
 * Holds the one font scale of the process and turns base sizes into whole pixel sizes. A change of
 * this scale or of the kit's text scaler ends in sizesChanged, which makes QML read the tokens
 * again.
 */
#include "app_font_sizes.h"

#include <QQmlEngine>

#include "tessera_theme_provider.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

AppFontSizes* AppFontSizes::instance() {
    static AppFontSizes* sizes = [] {
        auto* created = new AppFontSizes;
        QObject::connect(created, &AppFontSizes::scaleChanged, created,
                         &AppFontSizes::sizesChanged);
        QObject::connect(tessera::TesseraThemeProvider::instance(),
                         &tessera::TesseraThemeProvider::textScalerChanged, created,
                         &AppFontSizes::sizesChanged);
        return created;
    }();
    return sizes;
}

AppFontSizes* AppFontSizes::create(QQmlEngine*, QJSEngine*) {
    AppFontSizes* sizes = instance();
    QQmlEngine::setObjectOwnership(sizes, QQmlEngine::CppOwnership);
    return sizes;
}

QList<int> AppFontSizes::tokenBases() {
    return {3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
            20, 21, 22, 24, 25, 26, 27, 28, 30, 32, 34, 38, 42, 46, 48, 50};
}

double AppFontSizes::scale() {
    return instance()->m_scale;
}

double AppFontSizes::normalizeScale(double value) {
    // NaN needs its own test: its comparisons are all false, so clamp would hand it back
    // unchanged.
    if (std::isnan(value)) {
        return 1.0;
    }
    return std::clamp(value, 0.75, 1.25);
}

void AppFontSizes::updateScale(double value) {
    const double normalized = normalizeScale(value);
    AppFontSizes* sizes = instance();
    // Compares after clamping, so asking for 2.0 while at 1.25 sends no signal.
    if (normalized == sizes->m_scale) {
        return;
    }
    sizes->m_scale = normalized;
    Q_EMIT sizes->scaleChanged();
}

// Rounds twice: 13 at scale 1.25 is 16.25, and the text scaler receives 16.
int AppFontSizes::rendered(double base) {
    return tessera::TesseraThemeProvider::instance()->textScaler().px(scaled(base));
}

int AppFontSizes::scaled(double base) {
    // std::round rounds halves away from zero.
    return static_cast<int>(std::round(base * scale()));
}

}  // namespace corvanta
