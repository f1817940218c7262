import QtQuick
import Corvanta.DictationPage

// The study slot until the study pane lands: the practice surface with the controls below it.
// A narrow workspace takes the compact controls; in focus mode there the surface hosts them.
Item {
    id: root
    objectName: "dictation-study-view"

    property DictationPageScope scope
    readonly property bool phone: root.scope ? root.scope.isPhone : false
    readonly property string mode: root.scope ? root.scope.activeMode : "focus"
    readonly property bool narrow: root.width - 40 < 500
    readonly property bool showControls: !root.phone && !(root.scope && root.scope.keyboardVisible)
                                         && !(root.narrow && root.mode === "focus")

    DictationModeSurface {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: controls.top
        anchors.bottomMargin: controls.height > 0 ? 12 : 0
        scope: root.scope
    }
    Loader {
        id: controls
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: item ? item.implicitHeight : 0
        active: root.showControls
        sourceComponent: DictationControlsView {
            objectName: "dictation-workspace-controls"
            scope: root.scope
            compact: root.narrow && (root.mode === "focus" || root.mode === "list")
        }
    }
}
