import QtQuick
import Corvanta.AppUpdate

// Wraps the main page: the scope its views find the update controller and the open action
// in, and with `autoCheck` the one forced check after the first frame. It adds nothing visible.
Item {
    id: root

    property bool autoCheck: false
    property string location: ""
    readonly property alias scope: promptState

    AppUpdatePromptState {
        id: promptState
        autoCheck: root.autoCheck
        location: root.location
        contextItem: root
    }

    Component.onCompleted: promptState.start()
}
