import QtQuick
import QtQuick.Controls.Basic
import Tessera
import Corvanta.Shell

// The editor's empty state and its no-results state: the kit's empty state centred in an area
// that always scrolls; the empty state's whole area is one tap.
Flickable {
    id: root

    property string messageKey: ""
    // The whole area shows a click cursor; a tap acts only while `tappable`.
    property bool clickable: false
    property bool tappable: false
    signal tapped()

    clip: true
    contentWidth: width
    contentHeight: Math.max(height + 1, emptyStateItem.implicitHeight)
    boundsBehavior: Flickable.DragOverBounds

    PEmptyState {
        id: emptyStateItem
        width: root.width
        y: Math.max(0, (root.height - implicitHeight) / 2)
        icon: "inbox"
        message: UiTexts.tr(root.messageKey)
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.clickable
        cursorShape: Qt.PointingHandCursor
        onClicked: if (root.tappable) root.tapped()
    }
}
