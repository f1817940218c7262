/*
 * Works out the home page's margins, widths and heights from the window width in fixed steps, plus
 * the avatar letter; it keeps no state.
 */
#include "tools_overview_layout.h"

#include <algorithm>

namespace corvanta {

ToolsOverviewLayout* ToolsOverviewLayout::create(QQmlEngine*, QJSEngine*) {
    return new ToolsOverviewLayout;
}

double ToolsOverviewLayout::sideMargin(double windowWidth) {
    if (windowWidth >= 1600) {
        return 152;
    }
    return windowWidth >= 1200 ? 76 : 38;
}

double ToolsOverviewLayout::headerLeftPadding(double windowWidth) {
    // The three margins 152, 76 and 38 give 116, 40 and 2.
    return std::max(0.0, sideMargin(windowWidth) - 36);
}

double ToolsOverviewLayout::contentWidth(double availableWidth, double windowWidth) {
    // A window and available width of 1280 leave 1280 - 2 * 76 = 1128, enough for one row; the
    // clamp stops narrow widths from going negative.
    return std::max(0.0, availableWidth - 2 * sideMargin(windowWidth));
}

bool ToolsOverviewLayout::primarySectionsSideBySide(double contentWidth) {
    return contentWidth >= kSideBySideMinWidth;
}

double ToolsOverviewLayout::mobileHeaderHeight(double windowWidth) {
    return windowWidth >= 600 ? 300 : 200;
}

QString ToolsOverviewLayout::avatarLetter(const QString& email) {
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("C");
    }
    // A character outside the basic plane is two code units; never show half of one.
    return trimmed.left(trimmed.at(0).isHighSurrogate() ? 2 : 1).toUpper();
}

}  // namespace corvanta
