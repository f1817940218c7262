/*
 * Stateless rules that derive fills, labels and colours from loosely typed QML values. isAbsent is
 * the common test for a missing value, and its result travels on as an empty QVariant or string,
 * or as a fallback. Fractions are clamped for drawing, while percentage texts are not.
 */
#include "p_progress_logic.h"

#include <algorithm>
#include <cmath>

namespace tessera {

bool PProgressLogic::isAbsent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

QColor PProgressLogic::colorOr(const QVariant& color, const QColor& fallback) {
    if (isAbsent(color))
        return fallback;
    // A real colour is taken as it is; anything else is read as text, and a text that names no
    // colour ends in the fallback below.
    const QColor given = color.metaType() == QMetaType::fromType<QColor>()
                             ? color.value<QColor>()
                             : QColor::fromString(color.toString());
    return given.isValid() ? given : fallback;
}

QString PProgressLogic::roundedPercent(double percent) {
    // std::round takes halves away from zero, so 12.5 gives "13%".
    return QString::number(static_cast<long long>(std::round(percent))) + QLatin1Char('%');
}

QVariant PProgressLogic::barFraction(const QVariant& value, bool valueIsFraction) {
    if (isAbsent(value))
        return {};
    const double raw = value.toDouble();
    // A value of 45 in percent and one of 0.45 as a fraction both give 0.45; 150 in percent gives
    // 1, although barLabel still says "150%".
    return std::clamp(valueIsFraction ? raw : raw / 100, 0.0, 1.0);
}

QString PProgressLogic::barLabel(const QVariant& value, bool valueIsFraction) {
    if (isAbsent(value))
        return {};
    const double raw = value.toDouble();
    return roundedPercent(valueIsFraction ? raw * 100 : raw);
}

QColor PProgressLogic::barLabelColor(const QVariant& fraction, const QColor& textColor) {
    // The comparison is strict: at exactly 0.5 the given text colour stays.
    if (!isAbsent(fraction) && fraction.toDouble() > 0.5)
        return QColor(Qt::white);
    return textColor;
}

int PProgressLogic::barLabelPixelSize(double barHeight) {
    return barHeight >= 20 ? 12 : 11;
}

double PProgressLogic::sweepWidth(double trackWidth) {
    return std::max(0.0, trackWidth) * kSweepWidthFactor;
}

double PProgressLogic::sweepX(double t, double trackWidth) {
    // The box moves only over the part of the track it does not cover. On a track of 200 the box
    // is 70 wide and 130 is free, so t = 0.5 puts it at 65.
    const double free = std::max(0.0, trackWidth) - sweepWidth(trackWidth);
    return free * std::clamp(t, 0.0, 1.0);
}

QVariant PProgressLogic::spinnerFraction(const QVariant& value) {
    if (isAbsent(value))
        return {};
    return std::clamp(value.toDouble() / 100, 0.0, 1.0);
}

QString PProgressLogic::spinnerLabelSource(const QVariant& semanticLabel) {
    if (isAbsent(semanticLabel))
        return QStringLiteral("Loading");
    return semanticLabel.toString();
}

QString PProgressLogic::spinnerSemanticValue(const QVariant& value, const QVariant& semanticValue) {
    // Checked before the value, so a given text is used even while the spinner is indeterminate.
    if (!isAbsent(semanticValue))
        return semanticValue.toString();
    if (isAbsent(value))
        return {};
    return roundedPercent(value.toDouble());
}

}  // namespace tessera
