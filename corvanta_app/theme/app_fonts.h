#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>

#include <optional>

namespace corvanta {

// A text style: the font (family, fallback list, size, weight) with its colour and line height.
// An invalid colour means "not set"; a line height of 0 is the font's own.
class AppTextStyle {
    Q_GADGET
    QML_VALUE_TYPE(appTextStyle)
    Q_PROPERTY(QFont font MEMBER font CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(double lineHeight MEMBER lineHeight CONSTANT)

public:
    bool operator==(const AppTextStyle& other) const = default;

    QFont font;
    QColor color;
    double fontSize = 0;
    double lineHeight = 0;
};

enum class AppTextDecoration { none, underline, lineThrough, overline };

// The optional parts of a text style; empty ones keep the toolkit's defaults.
struct AppTextStyleOptions {
    std::optional<QColor> color;
    std::optional<AppTextDecoration> decoration;
    std::optional<double> fontSize;
    std::optional<bool> italic;
    std::optional<int> fontWeight;  // 100 to 900
    std::optional<double> height;
    std::optional<double> letterSpacing;
};

// The application's font stack: one family followed by the CJK-capable fallback list.
class AppFonts {
public:
    static QStringList fallbackFamilies();

    static AppTextStyle inter(const AppTextStyleOptions& options = {});
    static AppTextStyle cjk(const std::optional<QColor>& color, std::optional<double> fontSize,
                            std::optional<double> height);
    static AppTextStyle lora(const std::optional<QColor>& color, std::optional<double> fontSize,
                             const AppTextStyleOptions& more = {});
    static AppTextStyle style(const QString& family, const AppTextStyleOptions& options);

    // Gives the application font the "sans-serif" family with the fallback list, so that every
    // text without a style of its own renders Chinese.
    static void installApplicationFont();
};

}  // namespace corvanta
