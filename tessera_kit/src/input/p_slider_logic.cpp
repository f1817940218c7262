/*
 * Maps values to track positions and back, without keeping any state. An empty stop list selects
 * the continuous mode, where both directions only clamp; otherwise a position is an index into the
 * list.
 */
#include "p_slider_logic.h"

#include <algorithm>
#include <cmath>

namespace tessera {

int PSliderLogic::nearestStopIndex(const QList<double>& stops, double value) {
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < stops.size(); ++i) {
        const double distance = std::abs(stops[i] - value);
        // The test for best < 0 accepts the first stop whatever its distance. The strict
        // comparison then keeps the earlier of two equals: for stops 10 and 20, value 15 gives
        // index 0.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

double PSliderLogic::position(const QList<double>& stops, double value, double min, double max) {
    if (stops.isEmpty())
        return clampTo(value, min, max);
    return nearestStopIndex(stops, value);
}

double PSliderLogic::valueAt(const QList<double>& stops, double p, double min, double max) {
    if (stops.isEmpty())
        return clampTo(p, min, max);
    // std::round rounds halves away from zero.
    const double index = std::clamp(std::round(p), 0.0, double(stops.size() - 1));
    // The empty list has already returned, so the upper bound is never -1. With three stops, 1.5
    // picks index 2 and 7 also picks index 2.
    return stops[int(index)];
}

bool PSliderLogic::isStopSelected(double position, int index) {
    // The tolerance absorbs rounding error: 1.0004 selects stop 1, while 1.4, between two stops,
    // selects none.
    return std::abs(position - index) <= 0.001;
}

double PSliderLogic::stopLabelX(int index, int count, double trackLeft, double trackWidth,
                                double labelWidth) {
    // A lone stop returns here too, which keeps count - 1 from being a zero divisor below.
    if (index <= 0 || count < 2)
        return trackLeft;
    if (index >= count - 1)
        return trackLeft + trackWidth - labelWidth;
    // For stop 1 of 5 on a track at 10, 200 wide, with a label 30 wide: 10 + 50 - 15 = 45.
    return trackLeft + trackWidth * index / (count - 1) - labelWidth / 2;
}

double PSliderLogic::clampTo(double value, double min, double max) {
    return std::max(min, std::min(value, max));
}

}  // namespace tessera
