/*
 * Declares the login screen's colour set as a plain value and the QML singleton that exposes it.
 * Colours flow one way: the theme controller's design goes through LoginColors::forDesign(), the
 * result is kept in LoginPalette, and QML reads it through one property per colour. A new colour
 * therefore needs a field, a value in both branches of forDesign(), a property and a getter.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "theme/app_design_theme.h"

// Forward declarations are enough here, since create() only names pointers to these types.
class QQmlEngine;
class QJSEngine;

namespace corvanta {

class ThemeController;

// The login screen's own colours. In a light design they are the screen's fixed colours over its
// light background picture; in a dark design the picture gives way to a gradient of the design's
// canvas and the glass, texts, fields and surfaces take the design's dark colours. The brand
// marks keep their colours in both.
struct LoginColors {
    // These two defaults describe the light design: the light branch of forDesign() leaves them as
    // they are and only the dark branch flips them.
    bool dark = false;
    bool showBackgroundPicture = true;
    // A default QColor is invalid, so a colour that one branch of forDesign() forgets would reach
    // QML without a usable value in that design.
    QColor backgroundStart, backgroundEnd;
    QColor glassFillStart, glassFillEnd, glassBorder, glassShadowNear, glassShadowFar;
    // The input fill is translucent in both designs, so what lies behind a field shows through it.
    QColor title, muted, inputFill, divider;
    // Prompts, sheets and the help dialog.
    QColor surface, surfaceTitle, surfaceText, closeFill, closeBorder, closeIcon, frameBorder;
    // In a light design these are a white fill with a grey border; in a dark one they share their
    // sources with the close button's fill and border.
    QColor checkFill, checkBorder;

    // Depends on its argument alone and keeps no reference to it, so the result does not follow
    // later design changes by itself.
    static LoginColors forDesign(const AppDesignTheme& design);
};

// The login colours for QML (LoginPalette.title, ...), following the theme controller's design.
class LoginPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool showBackgroundPicture READ showBackgroundPicture NOTIFY changed)
    Q_PROPERTY(QColor backgroundStart READ backgroundStart NOTIFY changed)
    Q_PROPERTY(QColor backgroundEnd READ backgroundEnd NOTIFY changed)
    Q_PROPERTY(QColor glassFillStart READ glassFillStart NOTIFY changed)
    Q_PROPERTY(QColor glassFillEnd READ glassFillEnd NOTIFY changed)
    Q_PROPERTY(QColor glassBorder READ glassBorder NOTIFY changed)
    Q_PROPERTY(QColor glassShadowNear READ glassShadowNear NOTIFY changed)
    Q_PROPERTY(QColor glassShadowFar READ glassShadowFar NOTIFY changed)
    Q_PROPERTY(QColor title READ title NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor surfaceTitle READ surfaceTitle NOTIFY changed)
    Q_PROPERTY(QColor surfaceText READ surfaceText NOTIFY changed)
    Q_PROPERTY(QColor closeFill READ closeFill NOTIFY changed)
    Q_PROPERTY(QColor closeBorder READ closeBorder NOTIFY changed)
    Q_PROPERTY(QColor closeIcon READ closeIcon NOTIFY changed)
    Q_PROPERTY(QColor frameBorder READ frameBorder NOTIFY changed)
    Q_PROPERTY(QColor checkFill READ checkFill NOTIFY changed)
    Q_PROPERTY(QColor checkBorder READ checkBorder NOTIFY changed)

public:
    // The controller must not be null, as its design is read in the initialiser list. The palette
    // does not take ownership of it.
    explicit LoginPalette(ThemeController* controller, QObject* parent = nullptr);

    // QML calls this factory to obtain the singleton, because the constructor needs a controller
    // and the engine could not supply one.
    static LoginPalette* create(QQmlEngine*, QJSEngine*);

    // The reference points at the member that is overwritten on a design change, so a caller that
    // keeps it sees the new colours; copy the struct to hold on to the old ones.
    const LoginColors& colors() const { return m_colors; }
    bool dark() const { return m_colors.dark; }
    bool showBackgroundPicture() const { return m_colors.showBackgroundPicture; }
    QColor backgroundStart() const { return m_colors.backgroundStart; }
    QColor backgroundEnd() const { return m_colors.backgroundEnd; }
    QColor glassFillStart() const { return m_colors.glassFillStart; }
    QColor glassFillEnd() const { return m_colors.glassFillEnd; }
    QColor glassBorder() const { return m_colors.glassBorder; }
    QColor glassShadowNear() const { return m_colors.glassShadowNear; }
    QColor glassShadowFar() const { return m_colors.glassShadowFar; }
    QColor title() const { return m_colors.title; }
    QColor muted() const { return m_colors.muted; }
    QColor inputFill() const { return m_colors.inputFill; }
    QColor divider() const { return m_colors.divider; }
    QColor surface() const { return m_colors.surface; }
    QColor surfaceTitle() const { return m_colors.surfaceTitle; }
    QColor surfaceText() const { return m_colors.surfaceText; }
    QColor closeFill() const { return m_colors.closeFill; }
    QColor closeBorder() const { return m_colors.closeBorder; }
    QColor closeIcon() const { return m_colors.closeIcon; }
    QColor frameBorder() const { return m_colors.frameBorder; }
    QColor checkFill() const { return m_colors.checkFill; }
    QColor checkBorder() const { return m_colors.checkBorder; }

Q_SIGNALS:
    // Shared by all the properties: one design change makes every colour binding evaluate again,
    // even where the colour came out the same.
    void changed();

private:
    LoginColors m_colors;
};

}  // namespace corvanta
