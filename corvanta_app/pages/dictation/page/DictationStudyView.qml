import QtQuick
import QtQuick.Layouts
import Corvanta.DictationPage

// The study slot until the study pane lands: the practice surface with the controls below it.
// A narrow workspace takes the compact controls; in focus mode there the surface hosts them.
ColumnLayout {
    id: root
    objectName: "dictation-study-view"

    property DictationPageScope scope
    readonly property bool phone: root.scope ? root.scope.isPhone : false
    readonly property string mode: root.scope ? root.scope.activeMode : "focus"
    readonly property bool narrow: root.width - 40 < 500

    spacing: 12

    DictationModeSurface {
        scope: root.scope
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
    DictationControlsView {
        objectName: "dictation-workspace-controls"
        visible: !root.phone && !(root.scope && root.scope.keyboardVisible)
                 && !(root.narrow && root.mode === "focus")
        scope: root.scope
        compact: root.narrow && (root.mode === "focus" || root.mode === "list")
        Layout.fillWidth: true
    }
}
