#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>

namespace tessera {

// The rules of the linear progress bar, its indeterminate sweep and the circular spinner.
// An absent value (undefined or null) means indeterminate.
class PProgressLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr int kSweepPeriodMs = 1300;
    static constexpr double kSweepWidthFactor = 0.35;

    // The filled share 0..1, or undefined without a value.
    Q_INVOKABLE static QVariant barFraction(const QVariant& value, bool valueIsFraction);
    // The rounded percentage and "%", not clamped; empty without a value.
    Q_INVOKABLE static QString barLabel(const QVariant& value, bool valueIsFraction);
    // White on a fill past half the track, else the given text colour.
    Q_INVOKABLE static QColor barLabelColor(const QVariant& fraction, const QColor& textColor);
    Q_INVOKABLE static int barLabelPixelSize(double barHeight);

    Q_INVOKABLE static double sweepWidth(double trackWidth);
    // Left edge of the sweep box for an animation value t: at the left end for 0, touching the
    // right end for 1.
    Q_INVOKABLE static double sweepX(double t, double trackWidth);

    // value / 100 clamped to 0..1, or undefined without a value.
    Q_INVOKABLE static QVariant spinnerFraction(const QVariant& value);
    // The given label, or "Loading"; the caller translates it.
    Q_INVOKABLE static QString spinnerLabelSource(const QVariant& semanticLabel);
    // The given value text, else the rounded value and "%", else empty.
    Q_INVOKABLE static QString spinnerSemanticValue(const QVariant& value,
                                                    const QVariant& semanticValue);

    // The given colour (a colour or a colour text), else the fallback.
    Q_INVOKABLE static QColor colorOr(const QVariant& color, const QColor& fallback);

    static bool isAbsent(const QVariant& value);
    static QString roundedPercent(double percent);
};

}  // namespace tessera
