#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "tessera_enums.h"

namespace tessera {

// The colours of one severity. The optional gradient runs from the top centre to the bottom.
class SeverityPalette {
    Q_GADGET
    QML_VALUE_TYPE(severityPalette)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QColor hoverColor MEMBER hoverColor CONSTANT)
    Q_PROPERTY(QColor activeColor MEMBER activeColor CONSTANT)
    Q_PROPERTY(QColor ringColor MEMBER ringColor CONSTANT)
    Q_PROPERTY(QColor contrastColor MEMBER contrastColor CONSTANT)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor CONSTANT)
    Q_PROPERTY(bool hasGradient MEMBER hasGradient CONSTANT)
    Q_PROPERTY(QColor gradientTop MEMBER gradientTop CONSTANT)
    Q_PROPERTY(QColor gradientBottom MEMBER gradientBottom CONSTANT)

public:
    // The six colours blend channel by channel; the gradient is b's at every t.
    static SeverityPalette lerp(const SeverityPalette& a, const SeverityPalette& b, double t);

    bool operator==(const SeverityPalette& other) const = default;

    QColor color, hoverColor, activeColor, ringColor, contrastColor, shadowColor;
    bool hasGradient = false;
    QColor gradientTop, gradientBottom;
};

// One palette per severity plus the values shared by every button.
class TesseraSeverityTheme {
    Q_GADGET
    QML_VALUE_TYPE(tesseraSeverityTheme)
    Q_PROPERTY(bool dark READ isDark CONSTANT)
    Q_PROPERTY(tessera::SeverityPalette primary MEMBER primary CONSTANT)
    Q_PROPERTY(tessera::SeverityPalette secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(tessera::SeverityPalette success MEMBER success CONSTANT)
    Q_PROPERTY(tessera::SeverityPalette info MEMBER info CONSTANT)
    Q_PROPERTY(tessera::SeverityPalette warning MEMBER warning CONSTANT)
    Q_PROPERTY(tessera::SeverityPalette help MEMBER help CONSTANT)
    Q_PROPERTY(tessera::SeverityPalette danger MEMBER danger CONSTANT)
    Q_PROPERTY(tessera::SeverityPalette contrast MEMBER contrast CONSTANT)
    Q_PROPERTY(QColor surfaceColor MEMBER surfaceColor CONSTANT)
    Q_PROPERTY(double focusRingWidth MEMBER focusRingWidth CONSTANT)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor CONSTANT)

public:
    enum class Brightness { Light, Dark };

    static TesseraSeverityTheme light();
    static TesseraSeverityTheme dark();

    bool isDark() const { return brightness == Brightness::Dark; }
    Q_INVOKABLE tessera::SeverityPalette paletteOf(int severity) const;
    const SeverityPalette& palette(PSeverity::Value severity) const;

    TesseraSeverityTheme copyWith(Brightness newBrightness,
                                  const SeverityPalette& newPrimary) const;
    // Brightness switches at t = 0.5 (and for a NaN t); palettes and colours blend.
    TesseraSeverityTheme lerp(const TesseraSeverityTheme* other, double t) const;

    bool operator==(const TesseraSeverityTheme& other) const = default;

    Brightness brightness = Brightness::Light;
    SeverityPalette primary, secondary, success, info, warning, help, danger, contrast;
    QColor surfaceColor;
    double focusRingWidth = 0;
    QColor shadowColor;
};

// Linear interpolation of each channel, alpha included.
QColor lerpColor(const QColor& a, const QColor& b, double t);

}  // namespace tessera
