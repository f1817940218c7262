/*
 * Serves text styles to C++ and QML through one shared object. A map from QML is first turned into
 * AppTextStyleOptions, then both textStyle overloads end in AppFonts::inter, so equal options give
 * the same style from either side.
 */
#include "app_tokens.h"

#include <QQmlEngine>

namespace corvanta {

AppTokens* AppTokens::instance() {
    static AppTokens* tokens = new AppTokens;
    return tokens;
}

AppTokens* AppTokens::create(QQmlEngine*, QJSEngine*) {
    AppTokens* tokens = instance();
    // The engine would otherwise own the singleton it gets from create, and could delete the
    // object that instance() still hands out.
    QQmlEngine::setObjectOwnership(tokens, QQmlEngine::CppOwnership);
    return tokens;
}

AppTextStyle AppTokens::textStyle(const AppTextStyleOptions& options) {
    return AppFonts::inter(options);
}

AppTextStyleOptions AppTokens::optionsFromMap(const QVariantMap& map) {
    AppTextStyleOptions options;
    // A missing key or a value that is not a number leaves the option unset. The text "14"
    // converts to 14, and an explicit 0 counts as set.
    auto number = [&map](const char* key) -> std::optional<double> {
        const QVariant value = map.value(QLatin1String(key));
        bool ok = false;
        const double result = value.toDouble(&ok);
        return value.isValid() && ok ? std::optional<double>(result) : std::nullopt;
    };
    if (const QVariant color = map.value(QStringLiteral("color")); color.isValid()) {
        const QColor parsed = color.value<QColor>();
        // Text that names no colour converts to an invalid QColor and leaves the option unset.
        if (parsed.isValid()) {
            options.color = parsed;
        }
    }
    if (const QVariant decoration = map.value(QStringLiteral("decoration")); decoration.isValid()) {
        // An unknown name leaves the option unset, whereas "none" sets it explicitly.
        const QString name = decoration.toString();
        if (name == QLatin1String("underline")) {
            options.decoration = AppTextDecoration::underline;
        } else if (name == QLatin1String("lineThrough")) {
            options.decoration = AppTextDecoration::lineThrough;
        } else if (name == QLatin1String("overline")) {
            options.decoration = AppTextDecoration::overline;
        } else if (name == QLatin1String("none")) {
            options.decoration = AppTextDecoration::none;
        }
    }
    options.fontSize = number("fontSize");
    if (const auto weight = number("fontWeight")) {
        // The cast drops the fraction: 650.9 becomes 650.
        options.fontWeight = static_cast<int>(*weight);
    }
    options.height = number("height");
    options.letterSpacing = number("letterSpacing");
    if (const QVariant italic = map.value(QStringLiteral("italic")); italic.isValid()) {
        options.italic = italic.toBool();
    }
    return options;
}

AppTextStyle AppTokens::textStyle(const QVariantMap& options) const {
    return AppFonts::inter(optionsFromMap(options));
}

}  // namespace corvanta
