#pragma once

#include <QList>

namespace tessera {

// The slider's placement rules, in both modes. Stops are spaced by their place in the list.
struct PSliderLogic {
    // The first stop with the smallest distance to value; a tie keeps the lower index.
    // -1 when there are no stops.
    static int nearestStopIndex(const QList<double>& stops, double value);
    // Continuous: value clamped to min..max. Stops: the nearest stop's index.
    static double position(const QList<double>& stops, double value, double min, double max);
    // Continuous: p clamped to min..max. Stops: p rounded (halves away from zero), clamped to
    // the list, and that stop's value.
    static double valueAt(const QList<double>& stops, double p, double min, double max);
    static bool isStopSelected(double position, int index);
    // x of the left edge of stop label i of n: the first is pinned left, the last right, the
    // others centred on their point of the track.
    static double stopLabelX(int index, int count, double trackLeft, double trackWidth,
                             double labelWidth);
    // Like std::clamp, but defined (min wins) when a caller passes max below min.
    static double clampTo(double value, double min, double max);
};

}  // namespace tessera
