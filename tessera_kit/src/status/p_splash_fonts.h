#pragma once

#include <QString>

#include "tessera_text_scaler.h"

namespace tessera {

// Makes, in the calling thread's font cache, the font engines with which PSplashAnimated lays
// its texts out in a window `windowWidth` wide. Making them is most of laying the splash out;
// a start whose first page shows it can make them while the page's documents load elsewhere.
// Its texts, family, sizes and spacings come from PSplashLogic, as the QML's do; the kit's tests
// check that the splash's layout then asks for no font.
void makePSplashAnimatedFonts(double windowWidth, const QString& logoFirst,
                              const QString& logoSecond, const TesseraTextScaler& scaler);

}  // namespace tessera
