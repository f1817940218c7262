/*
 * Exposes one AppDesignTheme value to QML as a singleton whose properties can change. The value
 * type marks its own properties CONSTANT, so bindings to them would not follow a theme switch;
 * here each getter reads the held copy and every property shares one notify signal. Data flows one
 * way, from the controller into the copy and on to QML, and no setter leads back.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "app_design_theme.h"

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// A forward declaration is enough because only a pointer to the controller appears here; the
// source file includes the full type.
class ThemeController;

// The design theme shown now, for QML: AppDesignTheme.canvas, AppDesignTheme.isDark, ...
// It follows the theme controller's design.
class AppDesignThemeValues : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppDesignTheme)
    QML_SINGLETON
    Q_PROPERTY(corvanta::AppDesignTheme theme READ theme NOTIFY changed)
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
    Q_PROPERTY(QColor canvas READ canvas NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor surfaceElevated READ surfaceElevated NOTIFY changed)
    Q_PROPERTY(QColor surfaceMuted READ surfaceMuted NOTIFY changed)
    Q_PROPERTY(QColor surfaceSelected READ surfaceSelected NOTIFY changed)
    Q_PROPERTY(QColor navigationBackground READ navigationBackground NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor primaryHover READ primaryHover NOTIFY changed)
    Q_PROPERTY(QColor primarySoft READ primarySoft NOTIFY changed)
    Q_PROPERTY(QColor primaryBorder READ primaryBorder NOTIFY changed)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY changed)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY changed)
    Q_PROPERTY(QColor textMuted READ textMuted NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor borderStrong READ borderStrong NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    Q_PROPERTY(QColor info READ info NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryPressedOverlay READ primaryPressedOverlay NOTIFY changed)
    Q_PROPERTY(QColor primarySplashOverlay READ primarySplashOverlay NOTIFY changed)
    Q_PROPERTY(QColor primaryHighlightOverlay READ primaryHighlightOverlay NOTIFY changed)
    Q_PROPERTY(QColor primaryHoveredOverlay READ primaryHoveredOverlay NOTIFY changed)
    Q_PROPERTY(QColor primaryFocusedOverlay READ primaryFocusedOverlay NOTIFY changed)
    Q_PROPERTY(QColor primaryShadow READ primaryShadow NOTIFY changed)
    Q_PROPERTY(QColor primaryFocusRing READ primaryFocusRing NOTIFY changed)
    Q_PROPERTY(corvanta::AppLinearGradient primaryGradient READ primaryGradient NOTIFY changed)

public:
    // The controller must not be null, as its design is read at once. Keep this parameter without
    // a default: a QML singleton that can be default-constructed is built by the engine directly,
    // bypassing create().
    explicit AppDesignThemeValues(ThemeController* controller, QObject* parent = nullptr);

    // Called by the QML engine to obtain the singleton. Both arguments are ignored and repeated
    // calls return the same object.
    static AppDesignThemeValues* create(QQmlEngine*, QJSEngine*);

    // Returns a snapshot by value; a copy kept by the caller does not follow later theme changes.
    AppDesignTheme theme() const { return m_theme; }
    bool isDark() const { return m_theme.isDark; }
    QColor canvas() const { return m_theme.canvas; }
    QColor surface() const { return m_theme.surface; }
    QColor surfaceElevated() const { return m_theme.surfaceElevated; }
    QColor surfaceMuted() const { return m_theme.surfaceMuted; }
    QColor surfaceSelected() const { return m_theme.surfaceSelected; }
    QColor navigationBackground() const { return m_theme.navigationBackground; }
    QColor primary() const { return m_theme.primary; }
    QColor primaryHover() const { return m_theme.primaryHover; }
    QColor primarySoft() const { return m_theme.primarySoft; }
    QColor primaryBorder() const { return m_theme.primaryBorder; }
    QColor textPrimary() const { return m_theme.textPrimary; }
    QColor textSecondary() const { return m_theme.textSecondary; }
    QColor textMuted() const { return m_theme.textMuted; }
    QColor border() const { return m_theme.border; }
    QColor borderStrong() const { return m_theme.borderStrong; }
    QColor success() const { return m_theme.success; }
    QColor warning() const { return m_theme.warning; }
    QColor danger() const { return m_theme.danger; }
    QColor info() const { return m_theme.info; }
    QColor shadow() const { return m_theme.shadow; }
    // This getter and the overlay, shadow and focus ring getters below compute their colour from
    // the held primary on each read, so they need no storage or refresh of their own.
    QColor onPrimary() const { return m_theme.onPrimary(); }
    QColor primaryPressedOverlay() const { return m_theme.primaryPressedOverlay(); }
    QColor primarySplashOverlay() const { return m_theme.primarySplashOverlay(); }
    QColor primaryHighlightOverlay() const { return m_theme.primaryHighlightOverlay(); }
    QColor primaryHoveredOverlay() const { return m_theme.primaryHoveredOverlay(); }
    QColor primaryFocusedOverlay() const { return m_theme.primaryFocusedOverlay(); }
    QColor primaryShadow() const { return m_theme.primaryShadow(); }
    QColor primaryFocusRing() const { return m_theme.primaryFocusRing(); }
    AppLinearGradient primaryGradient() const { return m_theme.primaryGradient; }

    // Uses the held theme's isDark to choose between the two opacities. QML does not track what a
    // method reads inside, so a binding that calls this runs again only when a property it reads
    // itself changes, such as a colour of this singleton passed as the argument.
    Q_INVOKABLE QColor resolveAlpha(const QColor& color, double darkAlpha, double lightAlpha) const;
    // Depends on the argument alone, not on the held theme.
    Q_INVOKABLE QColor foregroundFor(const QColor& color) const;
    Q_INVOKABLE QColor withAlpha(const QColor& color, double alpha) const;
    // The foreground of a tone (0 neutral, 1 primary, 2 success, 3 warning, 4 danger, 5 info).
    Q_INVOKABLE QColor toneColor(int tone) const;

Q_SIGNALS:
    // Sent after the whole theme has been replaced, so bindings to any property are evaluated
    // again, even where that colour stayed the same.
    void changed();

private:
    // Replaced as a whole, never field by field, so getters do not mix two themes.
    AppDesignTheme m_theme;
};

}  // namespace corvanta
