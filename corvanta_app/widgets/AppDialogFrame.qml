import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvanta.Shell

// The popup every dialog function opens on the window's overlay. It hands its result to the
// session once it has finished closing.
Popup {
    id: root

    property AppDialogSession session: null
    property var result: undefined
    property bool barrierDismissible: true
    property color barrierColor: Qt.rgba(0, 0, 0, 0.5)

    function done(value) {
        root.result = value
        root.close()
    }

    modal: true
    dim: true
    padding: 0
    background: null
    anchors.centerIn: parent
    closePolicy: root.barrierDismissible ? (Popup.CloseOnPressOutside | Popup.CloseOnEscape)
                                         : Popup.NoAutoClose
    T.Overlay.modal: Rectangle {
        objectName: "app-dialog-barrier"
        color: root.barrierColor
    }

    // The popup closes on Escape by itself only while the focus is inside it; the page under
    // it may keep or take the focus back (an answer field), so a window shortcut stands in then.
    // Only the top-most popup's shortcut matches: one under a modal popup is blocked.
    readonly property Shortcut escapeShortcut: Shortcut {
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        enabled: root.opened && !root.activeFocus && (root.closePolicy & Popup.CloseOnEscape)
        onActivated: root.close()
    }

    onOpened: if (root.session) root.session.checkOwner()
    onClosed: if (root.session) root.session.finish(root.result)

    Connections {
        target: root.session
        function onCloseRequested() { root.close() }
    }
}
