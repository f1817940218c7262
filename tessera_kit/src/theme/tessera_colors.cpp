/*
 * Maps a severity name to its base, dark and soft colours. Fixed severities come from a table;
 * every other name takes its colours from the theme provider's current accent on each call, so
 * nothing is cached and callers must ask again after a theme change.
 */
#include "tessera_colors.h"

#include "kit_qml_helpers.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"

namespace tessera {

namespace {

struct SeverityColours {
    quint32 color;
    quint32 dark;
    quint32 soft;
};

SeverityColours coloursFor(const QString& name) {
    const QString key = name.toLower();
    if (key == QLatin1String("secondary"))
        return {0xFF64748B, 0xFF94A3B8, 0xFFF8FAFC};
    if (key == QLatin1String("success"))
        return {0xFF22C55E, 0xFF43D39E, 0xFFF0FDF4};
    if (key == QLatin1String("info"))
        return {0xFF0EA5E9, 0xFF69A0FF, 0xFFEFF6FF};
    if (key == QLatin1String("warning") || key == QLatin1String("warn"))
        return {0xFFF97316, 0xFFFFB83E, 0xFFFFFBEB};
    if (key == QLatin1String("help"))
        return {0xFFA855F7, 0xFFC084FC, 0xFFFAF5FF};
    if (key == QLatin1String("danger") || key == QLatin1String("error"))
        return {0xFFEF4444, 0xFFFF6B70, 0xFFFEF2F2};
    if (key == QLatin1String("contrast"))
        return {0xFF1F2937, 0xFFE2E8F0, 0xFFF1F5F9};
    // The primary severity is the theme's accent: the kit's own indigo while it is the accent,
    // else lighter and softer forms of the accent chosen.
    constexpr quint32 kIndigo = 0xFF6366F1;
    const QColor accent = TesseraThemeProvider::instance()->data().primaryColor;
    if (!accent.isValid() || accent.rgba() == kIndigo)
        return {kIndigo, 0xFF818CF8, 0xFFEEF2FF};
    // Moves each channel towards white by the given share: a red of 100 becomes 131 at 0.2 and 243
    // at 0.92. The result is opaque whatever the accent's alpha.
    const auto mixed = [&accent](double white) {
        const auto channel = [white](int value) {
            return static_cast<quint32>(qRound(value + (255 - value) * white));
        };
        return 0xFF000000u | channel(accent.red()) << 16 | channel(accent.green()) << 8 |
               channel(accent.blue());
    };
    return {accent.rgba(), mixed(0.2), mixed(0.92)};
}

}  // namespace

QColor TesseraColors::severityColor(const QString& name) {
    return argb(coloursFor(name).color);
}

QColor TesseraColors::severityDarkColor(const QString& name) {
    return argb(coloursFor(name).dark);
}

QColor TesseraColors::severitySoftColor(const QString& name) {
    return argb(coloursFor(name).soft);
}

// Built from the base colour at 18 % opacity, not from the dark or soft entry, so the surface
// beneath shows through.
QColor TesseraColors::severityDarkSoftColor(const QString& name) {
    return withAlpha(severityColor(name), 0.18);
}

}  // namespace tessera
