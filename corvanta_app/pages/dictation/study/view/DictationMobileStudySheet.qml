import QtQuick
import Corvanta.Shell

// The body of the study sheet on narrow windows: 0.88 of the window's height with rounded top
// corners, holding its own panel instance. It reports its sheet to the controller, which
// closes only this sheet.
Item {
    id: root

    // The study controller (DictationStudyController) and the panel to host.
    property QtObject controller: null
    property Component panel: null
    // Set by the bottom sheet when it loads the body.
    property var dialog: null
    property QtObject registeredDialog: null

    objectName: "dictation-mobile-study-sheet"
    implicitHeight: Math.round((Window.window ? Window.window.height : 800) * 0.88)

    onDialogChanged: {
        if (root.controller && root.dialog) {
            root.registeredDialog = root.dialog
            root.controller.mobileSheetOpened(root.dialog)
        }
    }
    Component.onDestruction: {
        if (root.controller && root.registeredDialog)
            root.controller.mobileSheetClosed(root.registeredDialog)
    }
    Connections {
        target: root.registeredDialog
        ignoreUnknownSignals: true
        function onClosed() {
            if (root.controller)
                root.controller.mobileSheetClosed(root.registeredDialog)
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -16
        radius: 16
        color: AppDesignTheme.surface
        clip: true
        antialiasing: true
        Loader {
            anchors.fill: parent
            anchors.bottomMargin: 16
            sourceComponent: root.panel
        }
    }
}
