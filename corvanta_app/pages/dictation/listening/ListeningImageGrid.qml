import QtQuick
import Corvanta.DictationImages

// The pictures of a word in a grid: one fits inside, several tile and cover.
Item {
    id: root
    property var sources: []
    property real padding: 12
    property real spacing: 8
    property real cornerRadius: 8
    property bool dark: false
    readonly property int count: root.sources.length
    readonly property int columns: root.count <= 1 ? 1 : root.count <= 4 ? 2 : 3
    readonly property int rows: Math.ceil(root.count / root.columns)
    readonly property real cell: Math.max(0, Math.min(
        (root.width - 2 * root.padding - (root.columns - 1) * root.spacing) / root.columns,
        (root.height - 2 * root.padding - (root.rows - 1) * root.spacing) / Math.max(1, root.rows)))

    Grid {
        anchors.centerIn: parent
        columns: root.columns
        spacing: root.spacing
        Repeater {
            model: root.sources
            delegate: Item {
                required property string modelData
                width: root.cell
                height: root.cell
                ListeningDefaultImage {
                    anchors.fill: parent
                    dark: root.dark
                    radius: root.cornerRadius
                    visible: !picture.ready
                }
                FocusWordImage {
                    id: picture
                    anchors.fill: parent
                    source: parent.modelData
                    fillMode: root.count === 1 ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                    clip: true
                }
            }
        }
    }
}
