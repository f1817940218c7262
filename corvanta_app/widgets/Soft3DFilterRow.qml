import QtQuick
import Corvanta.Shell

// A 40 px strip of filter tabs that scrolls sideways when they do not fit.
Flickable {
    id: root
    objectName: "soft-3d-filter-row"

    default property alias tabs: row.data

    implicitHeight: 40
    height: 40
    contentWidth: Math.max(row.implicitWidth, Math.max(0, root.width - 16)) + 16
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: row
        x: 8
        y: 4
        height: root.height - 8
    }
}
