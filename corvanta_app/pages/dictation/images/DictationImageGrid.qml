import QtQuick
import Corvanta.DictationImages
import QtQuick.Window
import Corvanta.Shell

// Up to nine word pictures: one fitted to the width, or a centred grid of square cells (two
// columns up to four pictures, three from five).
Item {
    id: root

    property var sources: []
    property real padding: 0
    property real spacing: 8
    property real borderRadius: 0
    property real singleMaxHeight: 0
    property int singleFillMode: Image.PreserveAspectFit
    property int cellFillMode: Image.PreserveAspectCrop
    property Component placeholder: null
    property real maxWidth: 0
    property real maxHeight: 0

    readonly property var shownSources: (root.sources || []).slice(0, 9)
    readonly property int count: root.shownSources.length
    readonly property real availableWidth: root.maxWidth > 0
        ? root.maxWidth - 2 * root.padding
        : (root.width > 0 ? root.width : root.Window.width) - 2 * root.padding
    readonly property real cellSize: root.count > 1
        ? DictationImages.gridCellSize(root.count, root.availableWidth,
                                       root.maxHeight > 0 ? root.maxHeight - 2 * root.padding : 0)
        : 0
    readonly property var rows: DictationImages.gridRows(root.count)

    implicitWidth: root.count > 1 ? block.width + 2 * root.padding : single.implicitWidth
    implicitHeight: root.count === 0 ? (emptyLoader.item ? emptyLoader.item.implicitHeight : 0)
                  : root.count === 1 ? single.height : block.height + 2 * root.padding

    Loader {
        id: emptyLoader
        anchors.fill: parent
        active: root.count === 0 && root.placeholder !== null
        sourceComponent: root.placeholder
    }

    FocusWordImage {
        id: single
        visible: root.count === 1
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width
        height: root.singleMaxHeight > 0 ? Math.min(implicitHeight, root.singleMaxHeight)
                                         : implicitHeight
        source: root.count === 1 ? root.shownSources[0] : ""
        fillMode: root.singleFillMode
        placeholder: root.placeholder
        borderRadius: root.borderRadius
    }

    Column {
        id: block
        objectName: "dictation-image-grid"
        visible: root.count > 1
        anchors.centerIn: parent
        spacing: root.spacing
        Repeater {
            model: root.count > 1 ? root.rows : []
            delegate: Row {
                required property int index
                required property var modelData
                readonly property int first: {
                    let n = 0
                    for (let i = 0; i < index; ++i) n += root.rows[i]
                    return n
                }
                objectName: "dictation-image-grid-row-" + index
                spacing: root.spacing
                Repeater {
                    model: modelData
                    delegate: FocusWordImage {
                        required property int index
                        width: root.cellSize
                        height: root.cellSize
                        source: root.shownSources[parent.first + index] || ""
                        fillMode: root.cellFillMode
                        placeholder: root.placeholder
                        borderRadius: root.borderRadius
                    }
                }
            }
        }
    }
}
