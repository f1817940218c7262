import QtQuick
import Tessera

// The kit slider: continuous over min..max, or snapping to `stops` spaced evenly along the
// track, with optional tappable stop labels. Handler: onChanged(value); without one it is
// read-only.
PSliderBase {
    id: root

    implicitWidth: track.implicitWidth
    implicitHeight: track.implicitHeight

    Accessible.role: Accessible.Slider

    PSliderTrack {
        id: track
        logic: root
        width: root.width
    }
}
