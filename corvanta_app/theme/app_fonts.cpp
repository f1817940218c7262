#include "app_fonts.h"

#include <QGuiApplication>

#include "tessera_localization.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

// The application's styles and the kit's texts fall back through the same list.
QStringList AppFonts::fallbackFamilies() {
    return tessera::TesseraLocalization::fallbackFamilies();
}

AppTextStyle AppFonts::style(const QString& family, const AppTextStyleOptions& options) {
    AppTextStyle result;
    QStringList families{family};
    families.append(fallbackFamilies());
    result.font.setFamilies(families);
    // "liga 0": Qt 6.4 cannot switch a single OpenType feature off; skipping the shaping that a
    // script does not need drops the ligatures of Latin text (and its kerning) while Chinese and
    // other scripts that need shaping keep it.
    result.font.setStyleStrategy(QFont::PreferNoShaping);
    if (options.fontSize && *options.fontSize > 0) {
        result.fontSize = *options.fontSize;
        result.font.setPixelSize(std::max(1, static_cast<int>(std::round(*options.fontSize))));
    }
    if (options.fontWeight) {
        result.font.setWeight(static_cast<QFont::Weight>(std::clamp(*options.fontWeight, 1, 1000)));
    }
    if (options.italic) {
        result.font.setItalic(*options.italic);
    }
    if (options.letterSpacing) {
        result.font.setLetterSpacing(QFont::AbsoluteSpacing, *options.letterSpacing);
    }
    if (options.decoration) {
        result.font.setUnderline(*options.decoration == AppTextDecoration::underline);
        result.font.setStrikeOut(*options.decoration == AppTextDecoration::lineThrough);
        result.font.setOverline(*options.decoration == AppTextDecoration::overline);
    }
    result.color = options.color.value_or(QColor());
    result.lineHeight = options.height.value_or(0);
    return result;
}

AppTextStyle AppFonts::inter(const AppTextStyleOptions& options) {
    return style(QStringLiteral("sans-serif"), options);
}

AppTextStyle AppFonts::cjk(const std::optional<QColor>& color, std::optional<double> fontSize,
                           std::optional<double> height) {
    AppTextStyleOptions options;
    options.color = color;
    options.fontSize = fontSize;
    options.height = height;
    return style(QStringLiteral("sans-serif"), options);
}

AppTextStyle AppFonts::lora(const std::optional<QColor>& color, std::optional<double> fontSize,
                            const AppTextStyleOptions& more) {
    AppTextStyleOptions options = more;
    options.color = color;
    options.fontSize = fontSize;
    return style(QStringLiteral("serif"), options);
}

void AppFonts::installApplicationFont() {
    QFont font = QGuiApplication::font();
    QStringList families{QStringLiteral("sans-serif")};
    families.append(fallbackFamilies());
    font.setFamilies(families);
    QGuiApplication::setFont(font);
}

}  // namespace corvanta
