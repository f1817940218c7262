import QtQuick
import Corvanta.Shell

// The modal bottom sheet of showAppModalBottomSheet, never taller than the limit it is given.
AppDialogFrame {
    id: root

    property Component bodyComponent: null
    property color backgroundColor: "white"
    property bool scrollControlled: false
    property bool showDragHandle: false
    property real minSheetHeight: 0
    property real maxSheetHeight: 0
    property real maxSheetWidth: Number.POSITIVE_INFINITY
    property real elevation: 0
    property real cornerRadius: 16

    anchors.centerIn: undefined
    x: Math.max(0, ((parent ? parent.width : 0) - width) / 2)
    y: (parent ? parent.height : 0) - height
    width: Math.min(parent ? parent.width : 0, root.maxSheetWidth)
    height: Math.max(root.minSheetHeight, Math.min(root.maxSheetHeight, sheet.implicitHeight))

    contentItem: Rectangle {
        id: sheet
        objectName: "app-bottom-sheet"
        color: root.backgroundColor
        radius: root.cornerRadius
        clip: true
        implicitHeight: (handle.visible ? handle.height + 16 : 0)
                        + (body.item ? body.item.implicitHeight : 0)

        Rectangle {
            id: handle
            visible: root.showDragHandle
            width: 32
            height: 4
            radius: 2
            y: 8
            anchors.horizontalCenter: parent.horizontalCenter
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        Loader {
            id: body
            objectName: "app-bottom-sheet-body"
            y: handle.visible ? handle.height + 16 : 0
            width: sheet.width
            height: Math.min(sheet.height - y, root.maxSheetHeight)
            sourceComponent: root.bodyComponent
            onLoaded: if (item.hasOwnProperty("dialog")) item.dialog = root
        }
    }
}
