#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <optional>

#include "tessera_component_theme.h"
#include "tessera_severity_theme.h"
#include "tessera_text_scaler.h"
#include "tessera_theme_data.h"

class QQmlEngine;
class QJSEngine;

namespace tessera {

// The theme every kit component draws from. The application installs its data and severity
// theme at the root; until it does (and in tests of the kit alone) the built-in preset of the
// ambient brightness is used.
class TesseraThemeProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tessera::TesseraThemeData data READ data NOTIFY changed)
    Q_PROPERTY(tessera::TesseraSeverityTheme severity READ severity NOTIFY changed)
    Q_PROPERTY(bool dark READ isDark NOTIFY changed)
    Q_PROPERTY(bool ambientDark READ ambientDark WRITE setAmbientDark NOTIFY changed)
    // The standard-component looks the application installs, else the kit's own.
    Q_PROPERTY(tessera::TesseraComponentTheme components READ components NOTIFY changed)
    // Its own signal, so that a change of the text scale re-evaluates text sizes only.
    Q_PROPERTY(tessera::TesseraTextScaler textScaler READ textScaler NOTIFY textScalerChanged)

public:
    enum class ThemeMode { Light, Dark };

    // The one instance shared by C++ and every QML engine.
    static TesseraThemeProvider* instance();
    static TesseraThemeProvider* create(QQmlEngine*, QJSEngine*);

    TesseraThemeData data() const;
    TesseraSeverityTheme severity() const;
    TesseraComponentTheme components() const;
    TesseraTextScaler textScaler() const { return m_textScaler; }
    ThemeMode themeMode() const;
    bool isDark() const { return themeMode() == ThemeMode::Dark; }

    bool ambientDark() const { return m_ambientDark; }
    void setAmbientDark(bool dark);

    // Dependants are told only when the data or the mode really changed.
    void install(const TesseraThemeData& data, ThemeMode mode);
    void installSeverityTheme(const TesseraSeverityTheme& theme);
    void installComponentTheme(const TesseraComponentTheme& theme);
    // The application's one binding point of the interface text scale.
    void setTextScaleFactor(double factor);
    void reset();

Q_SIGNALS:
    void changed();
    void textScalerChanged();

private:
    // Private, so that QML can only reach the shared instance through create().
    TesseraThemeProvider() = default;

    bool m_ambientDark = false;
    std::optional<TesseraThemeData> m_data;
    std::optional<ThemeMode> m_mode;
    std::optional<TesseraSeverityTheme> m_severity;
    std::optional<TesseraComponentTheme> m_components;
    TesseraTextScaler m_textScaler;
};

}  // namespace tessera
