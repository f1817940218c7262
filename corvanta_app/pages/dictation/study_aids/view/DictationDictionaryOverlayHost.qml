import QtQuick
import QtQuick.Controls
import Corvanta.Shell

// Shows the dictionary overlay when the dictionary controller asks for it: a side panel from the
// left edge on wide pages, a bottom sheet on narrow ones. Reports the close back.
Item {
    id: root

    // The study controller of the page.
    property QtObject controller: null
    // The page's DictationDictionaryController (from DictationDictionaryViewModel.dictionary).
    property QtObject dictionary: null

    anchors.fill: parent

    Connections {
        target: root.dictionary
        function onOverlayRequested(sidePanel) {
            if (sidePanel)
                side.open()
            else
                sheet.open()
        }
    }

    Popup {
        id: side
        objectName: "dictation-dictionary-side-panel"
        parent: Overlay.overlay
        x: 0
        y: 0
        width: Math.min(500, (parent ? parent.width : 0) * 0.48)
        height: parent ? parent.height : 0
        modal: true
        padding: 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.18) }
        background: Rectangle { color: ThemeController.design.surface }
        enter: Transition {
            NumberAnimation { property: "x"; from: -side.width; to: 0; duration: 260; easing.type: Easing.OutCubic }
        }
        contentItem: Loader {
            active: side.visible
            sourceComponent: DictationDictionaryOverlay {
                controller: root.controller
                onCloseRequested: side.close()
            }
        }
        onClosed: if (root.dictionary) root.dictionary.notifyOverlayClosed()
    }

    Popup {
        id: sheet
        objectName: "dictation-dictionary-sheet"
        parent: Overlay.overlay
        width: parent ? parent.width : 0
        height: (parent ? parent.height : 0) * 0.86
        x: 0
        y: (parent ? parent.height : 0) - height
        modal: true
        padding: 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.18) }
        background: Rectangle { color: ThemeController.design.surface; radius: 16 }
        contentItem: Loader {
            active: sheet.visible
            sourceComponent: DictationDictionaryOverlay {
                controller: root.controller
                onCloseRequested: sheet.close()
            }
        }
        onClosed: if (root.dictionary) root.dictionary.notifyOverlayClosed()
    }
}
