#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointF>

#include <optional>

namespace corvanta {

// A two-colour linear gradient. Begin and end are alignments: (-1, -1) is the top-left corner,
// (1, 1) the bottom-right one, (0, 0) the centre.
class AppLinearGradient {
    Q_GADGET
    QML_VALUE_TYPE(appLinearGradient)
    Q_PROPERTY(QColor startColor MEMBER startColor CONSTANT)
    Q_PROPERTY(QColor endColor MEMBER endColor CONSTANT)
    Q_PROPERTY(QPointF begin MEMBER begin CONSTANT)
    Q_PROPERTY(QPointF end MEMBER end CONSTANT)

public:
    static AppLinearGradient topLeftToBottomRight(const QColor& start, const QColor& end);
    static AppLinearGradient centreLeftToCentreRight(const QColor& start, const QColor& end);
    static AppLinearGradient lerp(const AppLinearGradient& a, const AppLinearGradient& b, double t);

    bool operator==(const AppLinearGradient& other) const = default;

    QColor startColor, endColor;
    QPointF begin{-1, -1};
    QPointF end{1, 1};
};

// The application's own design colours, in a light and a dark form. An immutable value.
class AppDesignTheme {
    Q_GADGET
    QML_VALUE_TYPE(appDesignTheme)
    Q_PROPERTY(bool isDark MEMBER isDark CONSTANT)
    Q_PROPERTY(QColor canvas MEMBER canvas CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfaceElevated MEMBER surfaceElevated CONSTANT)
    Q_PROPERTY(QColor surfaceMuted MEMBER surfaceMuted CONSTANT)
    Q_PROPERTY(QColor surfaceSelected MEMBER surfaceSelected CONSTANT)
    Q_PROPERTY(QColor navigationBackground MEMBER navigationBackground CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor primaryHover MEMBER primaryHover CONSTANT)
    Q_PROPERTY(QColor primarySoft MEMBER primarySoft CONSTANT)
    Q_PROPERTY(QColor primaryBorder MEMBER primaryBorder CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textMuted MEMBER textMuted CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor borderStrong MEMBER borderStrong CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT)
    Q_PROPERTY(corvanta::AppLinearGradient primaryGradient MEMBER primaryGradient CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryPressedOverlay READ primaryPressedOverlay CONSTANT)
    Q_PROPERTY(QColor primarySplashOverlay READ primarySplashOverlay CONSTANT)
    Q_PROPERTY(QColor primaryHighlightOverlay READ primaryHighlightOverlay CONSTANT)
    Q_PROPERTY(QColor primaryHoveredOverlay READ primaryHoveredOverlay CONSTANT)
    Q_PROPERTY(QColor primaryFocusedOverlay READ primaryFocusedOverlay CONSTANT)
    Q_PROPERTY(QColor primaryShadow READ primaryShadow CONSTANT)
    Q_PROPERTY(QColor primaryFocusRing READ primaryFocusRing CONSTANT)

public:
    // Any field left empty keeps its current value.
    struct Changes {
        std::optional<bool> isDark;
        std::optional<QColor> canvas, surface, surfaceElevated, surfaceMuted, surfaceSelected,
            navigationBackground, primary, primaryHover, primarySoft, primaryBorder, textPrimary,
            textSecondary, textMuted, border, borderStrong, success, warning, danger, info, shadow;
        std::optional<AppLinearGradient> primaryGradient;
    };

    static AppDesignTheme light();
    static AppDesignTheme dark();

    // The installed design theme, else the light constant.
    static AppDesignTheme of(const AppDesignTheme* installed);
    // The installed design theme, else the constant matching the toolkit theme's brightness.
    static AppDesignTheme appDesign(const AppDesignTheme* installed, bool schemeDark);

    static AppDesignTheme withPrimaryColor(const AppDesignTheme& theme, const QColor& color,
                                           bool dark);
    static QColor foregroundFor(const QColor& color);

    QColor resolveAlpha(const QColor& color, double darkAlpha, double lightAlpha) const;
    AppDesignTheme copyWith(const Changes& changes) const;
    // With no other theme the result is this one; isDark switches at t = 0.5.
    AppDesignTheme lerp(const AppDesignTheme* other, double t) const;

    QColor onPrimary() const;
    QColor primaryPressedOverlay() const;
    QColor primarySplashOverlay() const;
    QColor primaryHighlightOverlay() const;
    QColor primaryHoveredOverlay() const;
    QColor primaryFocusedOverlay() const;
    QColor primaryShadow() const;
    QColor primaryFocusRing() const;

    bool operator==(const AppDesignTheme& other) const = default;

    bool isDark = false;
    QColor canvas, surface, surfaceElevated, surfaceMuted, surfaceSelected, navigationBackground;
    QColor primary, primaryHover, primarySoft, primaryBorder;
    QColor textPrimary, textSecondary, textMuted, border, borderStrong;
    QColor success, warning, danger, info, shadow;
    AppLinearGradient primaryGradient;
};

// Colour maths shared by the design theme and the toolkit theme.
namespace color_math {
// The colour with its opacity replaced (0 to 1).
QColor withAlpha(const QColor& color, double alpha);
// Straight interpolation of every channel, alpha included, from x towards y by t.
QColor mix(const QColor& x, const QColor& y, double t);
// The translucent colour x laid over the colour y (source-over).
QColor blend(const QColor& x, const QColor& y);
// The relative luminance of the sRGB colour, 0 to 1.
double relativeLuminance(const QColor& color);
}  // namespace color_math

}  // namespace corvanta
