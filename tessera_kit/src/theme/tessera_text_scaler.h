#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tessera {

// The interface text scale every kit and shell text goes through: a linear scaler, as the text
// scaler the application hands down from its theme. Layout boxes are never scaled, only text.
// QML reads it as a property of the theme provider, so a change re-evaluates every size in place:
//     font.pixelSize: TesseraThemeProvider.textScaler.px(14)
class TesseraTextScaler {
    Q_GADGET
    QML_VALUE_TYPE(tesseraTextScaler)
    Q_PROPERTY(double factor MEMBER factor CONSTANT)

public:
    // size x factor, rounded to the nearest whole pixel with halves away from zero (the rule of
    // the font-size tokens), and never below 1 for a positive size.
    static int scaledSize(double size, double factor);

    Q_INVOKABLE int px(double size) const { return scaledSize(size, factor); }

    bool operator==(const TesseraTextScaler& other) const = default;

    double factor = 1.0;
};

}  // namespace tessera
