import QtQuick
import QtQuick.Layouts
import Corvanta.DictationPage

// The word list of the listen-only view: the chapter and word-book header, then one row per
// word with the current (or dragged-to) one enlarged. A tap moves playback to the row's word.
ListView {
    id: root
    objectName: "dictation-listening-word-list"

    property DictationListeningViewModel viewModel
    property var colors: ({})

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                           .replace(/"/g, "&quot;")
    }

    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    topMargin: 4
    bottomMargin: 220
    spacing: 0
    model: root.viewModel ? root.viewModel.rows : []

    header: Flow {
        width: root.width
        spacing: 16
        bottomPadding: 8
        Repeater {
            model: root.viewModel ? root.viewModel.metadata : []
            delegate: Text {
                required property var modelData
                textFormat: Text.StyledText
                font.pixelSize: 13
                color: root.colors.tertiary
                // Styled text: the label and the value are escaped, only the markup here is read.
                text: root.escaped(modelData.label) + ": <font color=\"" + root.colors.secondary + "\"><b>"
                      + root.escaped(modelData.value) + "</b></font>"
            }
        }
    }

    delegate: Item {
        id: row
        required property var modelData
        required property int index
        readonly property bool current: row.modelData.current === true
        objectName: "dictation-listening-row-" + row.index
        width: root.width
        height: content.implicitHeight + 20
        Behavior on height { NumberAnimation { duration: 220 } }

        ColumnLayout {
            id: content
            x: 10
            y: 10
            width: row.width - 20
            spacing: 4
            Text {
                objectName: "dictation-listening-row-word"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: row.modelData.word
                color: row.current ? root.colors.primary : root.colors.muted
                font.pixelSize: row.current ? (row.modelData.long ? 24 : 30) : 18
                font.weight: row.current ? Font.Bold : Font.Medium
                lineHeight: 1.15
                wrapMode: Text.Wrap
                maximumLineCount: row.current ? 1000 : 2
                elide: Text.ElideRight
            }
            ListeningWordDetails {
                Layout.fillWidth: true
                row: row.modelData
                colors: root.colors
            }
        }
        TapHandler { onTapped: if (root.viewModel) root.viewModel.jumpToRow(row.index) }
    }

    NumberAnimation {
        id: scroller
        target: root
        property: "contentY"
        easing.type: Easing.OutCubic
    }

    function targetFor(item) {
        const top = item.y - 0.3 * (root.height - item.height)
        const low = root.originY - root.topMargin
        const high = Math.max(low, root.originY + root.contentHeight + root.bottomMargin - root.height)
        return Math.max(low, Math.min(high, top))
    }

    // Brings a row to 0.3 of the view's height; a row not built yet is first approached.
    function bringIntoView(index, smooth) {
        if (index < 0 || index >= root.count)
            return
        scroller.stop()
        const item = root.itemAtIndex(index)
        if (item) {
            const to = root.targetFor(item)
            if (smooth) {
                scroller.to = to
                scroller.duration = 360
                scroller.start()
            } else {
                root.contentY = to
            }
            return
        }
        root.positionViewAtIndex(index, ListView.Center)
        Qt.callLater(function() {
            const built = root.itemAtIndex(index)
            if (built)
                root.contentY = root.targetFor(built)
        })
    }
}
