/*
 * Turns a window width into a full set of login sizes in two steps: the width picks one of three
 * classes, and the class fills a metrics value. Widths within one class give equal values as long
 * as the font scale stays the same, which lets a caller compare results and skip needless updates.
 */
#include "login_layout_metrics.h"

#include "app_font_sizes.h"

#include <cmath>

namespace corvanta {

LoginLayoutMetrics::WidthClass LoginLayoutMetrics::widthClassOf(double width) {
    if (std::isnan(width)) {
        return WidthClass::wide;
    }
    if (width < kMediumMinWidth) {
        return WidthClass::compact;
    }
    // The lower bounds are inclusive: 899.5 is compact, 900 and 1199.5 are medium, 1200 is wide.
    return width < kWideMinWidth ? WidthClass::medium : WidthClass::wide;
}

LoginLayoutMetrics LoginLayoutMetrics::fromWidth(double width) {
    return forClass(widthClassOf(width));
}

LoginLayoutMetrics LoginLayoutMetrics::forClass(WidthClass widthClass) {
    // Starts from the header's member defaults, so a size that a case leaves out keeps its
    // default.
    LoginLayoutMetrics m;
    m.widthClass = widthClass;
    switch (widthClass) {
        case WidthClass::compact:
            m.compact = true;
            m.maxContentWidth = 320;
            m.logoFontSize = AppFontSizes::scaled(38);
            m.titleFontSize = AppFontSizes::scaled(26);
            m.cardTitleFontSize = AppFontSizes::scaled(16);
            m.panelTitleFontSize = AppFontSizes::scaled(20);
            m.actionHeight = 44;
            m.sectionGap = 14;
            m.choiceGap = 14;
            m.titleGap = 16;
            m.fieldGap = 11;
            m.footerGap = 10;
            m.pagePaddingVertical = 30;
            m.cardPaddingLeft = 20;
            m.cardPaddingTop = 20;
            m.cardPaddingRight = 20;
            m.cardPaddingBottom = 18;
            break;
        case WidthClass::medium:
            m.logoFontSize = AppFontSizes::scaled(42);
            m.titleFontSize = AppFontSizes::scaled(27);
            m.cardTitleFontSize = AppFontSizes::scaled(16);
            m.panelTitleFontSize = AppFontSizes::scaled(20);
            // The one gap that medium changes; its other spacing is the default, shared with wide.
            m.titleGap = 12;
            break;
        case WidthClass::wide:
            m.logoFontSize = AppFontSizes::scaled(50);
            m.titleFontSize = AppFontSizes::scaled(48);
            m.cardTitleFontSize = AppFontSizes::scaled(16);
            m.panelTitleFontSize = AppFontSizes::scaled(22);
            break;
    }
    return m;
}

}  // namespace corvanta
