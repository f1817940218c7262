/*
 * Holds the one theme state shared by C++ and QML, and answers each read with the installed value
 * or, failing that, a built-in one worked out on the spot. Setters store first and signal
 * afterwards, so handlers that read back see the new state.
 */
#include "tessera_theme_provider.h"

#include <QQmlEngine>

#include <cmath>

namespace tessera {

TesseraThemeProvider* TesseraThemeProvider::instance() {
    // Created on first use and never deleted, so it outlives every engine.
    static TesseraThemeProvider* provider = new TesseraThemeProvider;
    return provider;
}

TesseraThemeProvider* TesseraThemeProvider::create(QQmlEngine*, QJSEngine*) {
    TesseraThemeProvider* provider = instance();
    // Without this, a QML engine would take ownership and could delete the object while C++ or
    // another engine still uses it.
    QQmlEngine::setObjectOwnership(provider, QQmlEngine::CppOwnership);
    return provider;
}

TesseraThemeData TesseraThemeProvider::data() const {
    if (m_data) {
        return *m_data;
    }
    return m_ambientDark ? TesseraThemeData::dark() : TesseraThemeData::light();
}

TesseraSeverityTheme TesseraThemeProvider::severity() const {
    if (m_severity) {
        return *m_severity;
    }
    // Follows the installed mode first and the ambient brightness only when no mode is installed.
    return isDark() ? TesseraSeverityTheme::dark() : TesseraSeverityTheme::light();
}

TesseraComponentTheme TesseraThemeProvider::components() const {
    if (m_components) {
        return *m_components;
    }
    // Built from data(), so installed colours also reach component looks that were not installed.
    return TesseraComponentTheme::fallback(data());
}

TesseraThemeProvider::ThemeMode TesseraThemeProvider::themeMode() const {
    if (m_mode) {
        return *m_mode;
    }
    return m_ambientDark ? ThemeMode::Dark : ThemeMode::Light;
}

void TesseraThemeProvider::setAmbientDark(bool dark) {
    if (m_ambientDark == dark) {
        return;
    }
    m_ambientDark = dark;
    Q_EMIT changed();
}

void TesseraThemeProvider::install(const TesseraThemeData& data, ThemeMode mode) {
    // An empty optional equals no value, so the first install always signals, even with the preset
    // already showing.
    if (m_data == data && m_mode == mode) {
        return;
    }
    m_data = data;
    m_mode = mode;
    Q_EMIT changed();
}

void TesseraThemeProvider::installSeverityTheme(const TesseraSeverityTheme& theme) {
    if (m_severity == theme) {
        return;
    }
    m_severity = theme;
    Q_EMIT changed();
}

void TesseraThemeProvider::installComponentTheme(const TesseraComponentTheme& theme) {
    if (m_components == theme) {
        return;
    }
    m_components = theme;
    Q_EMIT changed();
}

void TesseraThemeProvider::setTextScaleFactor(double factor) {
    // Rejects NaN, infinity, zero and negative factors, keeping the previous scale.
    if (!std::isfinite(factor) || factor <= 0 || factor == m_textScaler.factor) {
        return;
    }
    m_textScaler.factor = factor;
    Q_EMIT textScalerChanged();
}

void TesseraThemeProvider::reset() {
    m_data.reset();
    m_mode.reset();
    m_severity.reset();
    m_components.reset();
    m_ambientDark = false;
    // Signals once, after everything is cleared, so no handler sees a half-reset theme.
    Q_EMIT changed();
    setTextScaleFactor(1.0);
}

}  // namespace tessera
