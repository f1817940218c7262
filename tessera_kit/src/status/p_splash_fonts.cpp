#include "p_splash_fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextLayout>

#include "p_splash_logic.h"

namespace tessera {

namespace {

// What a text's layout does with its font: shape the text on one line, measure the line.
void layOut(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    (void)QFontMetricsF(font).height();
}

}  // namespace

void makePSplashAnimatedFonts(double windowWidth, const QString& logoFirst,
                              const QString& logoSecond, const TesseraTextScaler& scaler) {
    const QFont base;
    // A text's first layout compares its font's resolved weight with the default font's.
    (void)QFontInfo(base).weight();

    QFont logo = base;
    logo.setFamily(PSplashLogic::logoFamily());
    logo.setWeight(QFont::Bold);
    logo.setLetterSpacing(QFont::AbsoluteSpacing, PSplashLogic::kLogoLetterSpacing);
    logo.setPixelSize(
        scaler.px(PSplashLogic::animatedLogoSize(windowWidth, logoFirst, logoSecond)));
    layOut(logo, logoFirst);
    layOut(logo, logoSecond);

    QFont subtitle = base;
    subtitle.setWeight(QFont::Bold);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, PSplashLogic::kProductNameLetterSpacing);
    subtitle.setPixelSize(
        scaler.px(PSplashLogic::animatedSubtitleSize(windowWidth, logoFirst, logoSecond)));
    layOut(subtitle, PSplashLogic::productName());

    // The status line, empty while there is nothing to say, still measures its line.
    QFont status = base;
    status.setPixelSize(scaler.px(PSplashLogic::kStatusTextSize));
    layOut(status, QString());
}

}  // namespace tessera
