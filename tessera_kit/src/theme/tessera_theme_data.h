/*
 * Declares the neutral colour tokens as a plain value type that both C++ and QML can read. A
 * preset creates a complete set, copyWith derives variants from it, and TesseraThemeProvider
 * stores and hands out the result. Equality over all fields lets the provider skip installs that
 * change nothing.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include <optional>

namespace tessera {

// The kit's neutral design tokens. An immutable value: copyWith makes a changed copy.
class TesseraThemeData {
    // A gadget has no signals, and its properties are marked CONSTANT. QML sees new colours only
    // when the property that holds the whole value notifies, as the provider's data property does.
    Q_GADGET
    QML_VALUE_TYPE(tesseraThemeData)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor CONSTANT)
    Q_PROPERTY(QColor primaryColorText MEMBER primaryColorText CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(QColor textSecondaryColor MEMBER textSecondaryColor CONSTANT)
    Q_PROPERTY(QColor focusRingColor MEMBER focusRingColor CONSTANT)
    Q_PROPERTY(QColor surfaceA MEMBER surfaceA CONSTANT)
    Q_PROPERTY(QColor surfaceB MEMBER surfaceB CONSTANT)
    Q_PROPERTY(QColor surfaceC MEMBER surfaceC CONSTANT)
    Q_PROPERTY(QColor surfaceD MEMBER surfaceD CONSTANT)
    Q_PROPERTY(QColor surfaceE MEMBER surfaceE CONSTANT)
    Q_PROPERTY(QColor surfaceF MEMBER surfaceF CONSTANT)
    Q_PROPERTY(QColor surface0 MEMBER surface0 CONSTANT)
    Q_PROPERTY(QColor surface50 MEMBER surface50 CONSTANT)
    Q_PROPERTY(QColor surface100 MEMBER surface100 CONSTANT)
    Q_PROPERTY(QColor surface200 MEMBER surface200 CONSTANT)
    Q_PROPERTY(QColor surface300 MEMBER surface300 CONSTANT)
    Q_PROPERTY(QColor surface400 MEMBER surface400 CONSTANT)
    Q_PROPERTY(QColor surface500 MEMBER surface500 CONSTANT)
    Q_PROPERTY(QColor surface600 MEMBER surface600 CONSTANT)
    Q_PROPERTY(QColor surface700 MEMBER surface700 CONSTANT)
    Q_PROPERTY(QColor surface800 MEMBER surface800 CONSTANT)
    Q_PROPERTY(QColor surface900 MEMBER surface900 CONSTANT)
    Q_PROPERTY(QColor surfaceGround MEMBER surfaceGround CONSTANT)
    Q_PROPERTY(QColor surfaceSection MEMBER surfaceSection CONSTANT)
    Q_PROPERTY(QColor surfaceCard MEMBER surfaceCard CONSTANT)
    Q_PROPERTY(QColor surfaceOverlay MEMBER surfaceOverlay CONSTANT)
    Q_PROPERTY(QColor surfaceBorder MEMBER surfaceBorder CONSTANT)
    Q_PROPERTY(QColor surfaceHover MEMBER surfaceHover CONSTANT)

public:
    // Any colour left empty keeps its current value; the two text colours are always kept.
    struct Changes {
        // An optional separates "not given" from a colour that is given but transparent or
        // invalid.
        std::optional<QColor> primaryColor, primaryColorText, focusRingColor;
        std::optional<QColor> surfaceA, surfaceB, surfaceC, surfaceD, surfaceE, surfaceF;
        std::optional<QColor> surface0, surface50, surface100, surface200, surface300, surface400,
            surface500, surface600, surface700, surface800, surface900;
        std::optional<QColor> surfaceGround, surfaceSection, surfaceCard, surfaceOverlay,
            surfaceBorder, surfaceHover;
    };

    // Use a preset as the starting point; a default-constructed object holds only invalid colours.
    static TesseraThemeData light();
    static TesseraThemeData dark();

    // Changes are applied to a copy, so an installed theme is unaffected until the result is
    // installed.
    TesseraThemeData copyWith(const Changes& changes) const;

    // Being defaulted, this takes in new fields automatically, and with them the provider's check
    // for real changes.
    bool operator==(const TesseraThemeData& other) const = default;

    QColor primaryColor, primaryColorText, textColor, textSecondaryColor, focusRingColor;
    QColor surfaceA, surfaceB, surfaceC, surfaceD, surfaceE, surfaceF;
    // The steps follow the mode: surface0 is white in the light preset and near black in the dark
    // one.
    QColor surface0, surface50, surface100, surface200, surface300, surface400, surface500,
        surface600, surface700, surface800, surface900;
    QColor surfaceGround, surfaceSection, surfaceCard, surfaceOverlay, surfaceBorder, surfaceHover;
};

// 0xAARRGGBB as a colour.
QColor argb(quint32 value);

}  // namespace tessera
