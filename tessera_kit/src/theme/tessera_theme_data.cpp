/*
 * Supplies the literal values of the light and dark neutral tokens, the copy-with-changes
 * operation on them, and two small helpers for colours and severity names. Each preset starts from
 * an empty value and fills in every colour, passing each literal through argb so that its alpha
 * survives. A customised theme normally starts from a preset and goes through copyWith, which
 * leaves its source untouched.
 */
#include "tessera_theme_data.h"

#include "tessera_enums.h"

namespace tessera {

// Uses fromRgba because the QColor constructor that takes a QRgb ignores alpha. With it,
// 0x99FFFFFF becomes white at alpha 153, or 60%, rather than opaque white.
QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

QString severityName(PSeverity::Value severity) {
    switch (severity) {
        case PSeverity::Primary:
            return QStringLiteral("primary");
        case PSeverity::Secondary:
            return QStringLiteral("secondary");
        case PSeverity::Success:
            return QStringLiteral("success");
        case PSeverity::Info:
            return QStringLiteral("info");
        case PSeverity::Warning:
            return QStringLiteral("warning");
        case PSeverity::Help:
            return QStringLiteral("help");
        case PSeverity::Danger:
            return QStringLiteral("danger");
        case PSeverity::Contrast:
            return QStringLiteral("contrast");
    }
    // Covers a value that matches no enumerator, with the same choice of primary as
    // TesseraSeverityTheme::palette.
    return QStringLiteral("primary");
}

// A default QColor is invalid, so a token added to the class needs a line in both presets.
TesseraThemeData TesseraThemeData::light() {
    TesseraThemeData d;
    d.primaryColor = argb(0xFF6366F1);
    d.primaryColorText = argb(0xFFFFFFFF);
    d.textColor = argb(0xFF4B5563);
    d.textSecondaryColor = argb(0xFF6B7280);
    d.focusRingColor = argb(0xFFC7D2FE);
    d.surfaceA = argb(0xFFFFFFFF);
    d.surfaceB = argb(0xFFF9FAFB);
    d.surfaceC = argb(0xFFF3F4F6);
    d.surfaceD = argb(0xFFE5E7EB);
    d.surfaceE = argb(0xFFFFFFFF);
    d.surfaceF = argb(0xFFFFFFFF);
    // The numbered scale runs from white at 0 to the darkest tone at 900.
    d.surface0 = argb(0xFFFFFFFF);
    d.surface50 = argb(0xFFF9FAFB);
    d.surface100 = argb(0xFFF3F4F6);
    d.surface200 = argb(0xFFE5E7EB);
    d.surface300 = argb(0xFFD1D5DB);
    d.surface400 = argb(0xFF9CA3AF);
    d.surface500 = argb(0xFF6B7280);
    d.surface600 = argb(0xFF4B5563);
    d.surface700 = argb(0xFF374151);
    d.surface800 = argb(0xFF1F2937);
    d.surface900 = argb(0xFF111827);
    d.surfaceGround = argb(0xFFF9FAFB);
    d.surfaceSection = argb(0xFFFFFFFF);
    d.surfaceCard = argb(0xFFFFFFFF);
    d.surfaceOverlay = argb(0xFFFFFFFF);
    d.surfaceBorder = argb(0xFFDFE7EF);
    d.surfaceHover = argb(0xFFF6F9FC);
    return d;
}

TesseraThemeData TesseraThemeData::dark() {
    TesseraThemeData d;
    d.primaryColor = argb(0xFF818CF8);
    d.primaryColorText = argb(0xFF030712);
    // The text colours are white with reduced alpha, 222 of 255 here and 153 for the secondary
    // text, so their final tone depends on the surface beneath.
    d.textColor = argb(0xDEFFFFFF);
    d.textSecondaryColor = argb(0x99FFFFFF);
    d.focusRingColor = argb(0x33818CF8);
    d.surfaceA = argb(0xFF1F2937);
    d.surfaceB = argb(0xFF111827);
    // Nearly transparent white, alpha 8 of 255, which lightens what lies under it instead of
    // covering it. surfaceHover works the same way with alpha 10.
    d.surfaceC = argb(0x08FFFFFF);
    d.surfaceD = argb(0xFF424B57);
    d.surfaceE = argb(0xFF1F2937);
    d.surfaceF = argb(0xFF1F2937);
    // The scale is reversed against the light preset: 0 is the darkest tone and 900 is white. Code
    // that picks a step by number thus keeps its contrast in both modes.
    d.surface0 = argb(0xFF111827);
    d.surface50 = argb(0xFF1F2937);
    d.surface100 = argb(0xFF374151);
    d.surface200 = argb(0xFF4B5563);
    d.surface300 = argb(0xFF6B7280);
    d.surface400 = argb(0xFF9CA3AF);
    d.surface500 = argb(0xFFD1D5DB);
    d.surface600 = argb(0xFFE5E7EB);
    d.surface700 = argb(0xFFF3F4F6);
    d.surface800 = argb(0xFFF9FAFB);
    d.surface900 = argb(0xFFFFFFFF);
    d.surfaceGround = argb(0xFF111827);
    d.surfaceSection = argb(0xFF111827);
    d.surfaceCard = argb(0xFF1F2937);
    d.surfaceOverlay = argb(0xFF1F2937);
    d.surfaceBorder = argb(0xFF374151);
    d.surfaceHover = argb(0x0AFFFFFF);
    return d;
}

TesseraThemeData TesseraThemeData::copyWith(const Changes& c) const {
    TesseraThemeData d = *this;
    // Tests whether a value is present, not whether the colour is valid, so an optional holding an
    // invalid QColor still overwrites the field.
    auto take = [](QColor& field, const std::optional<QColor>& value) {
        if (value) {
            field = *value;
        }
    };
    // Each member of Changes needs its own line here; one left out would compile and be silently
    // ignored.
    take(d.primaryColor, c.primaryColor);
    take(d.primaryColorText, c.primaryColorText);
    take(d.focusRingColor, c.focusRingColor);
    take(d.surfaceA, c.surfaceA);
    take(d.surfaceB, c.surfaceB);
    take(d.surfaceC, c.surfaceC);
    take(d.surfaceD, c.surfaceD);
    take(d.surfaceE, c.surfaceE);
    take(d.surfaceF, c.surfaceF);
    take(d.surface0, c.surface0);
    take(d.surface50, c.surface50);
    take(d.surface100, c.surface100);
    take(d.surface200, c.surface200);
    take(d.surface300, c.surface300);
    take(d.surface400, c.surface400);
    take(d.surface500, c.surface500);
    take(d.surface600, c.surface600);
    take(d.surface700, c.surface700);
    take(d.surface800, c.surface800);
    take(d.surface900, c.surface900);
    take(d.surfaceGround, c.surfaceGround);
    take(d.surfaceSection, c.surfaceSection);
    take(d.surfaceCard, c.surfaceCard);
    take(d.surfaceOverlay, c.surfaceOverlay);
    take(d.surfaceBorder, c.surfaceBorder);
    take(d.surfaceHover, c.surfaceHover);
    return d;
}

}  // namespace tessera
