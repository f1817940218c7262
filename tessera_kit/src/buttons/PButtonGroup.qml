import QtQuick
import Qt5Compat.GraphicalEffects
import Tessera

// A row of buttons joined into one control. Each child learns its place from the row; the row
// is clipped to the outer radius.
PButtonGroupRow {
    id: root

    layer.enabled: true
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.outerRadius
        }
    }
}
