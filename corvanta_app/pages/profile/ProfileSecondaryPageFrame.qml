import QtQuick
import Corvanta.Shell

// A destination of the wide hub: the tool bar over the content, both at most 760 wide and
// centred.
Rectangle {
    id: frame
    objectName: "profile-secondary-page-frame"

    property string title: ""
    property Component content: null
    property var backAction: null

    readonly property real contentWidth: Math.min(760, width)

    color: AppDesignTheme.canvas

    ToolPageAppBar {
        id: bar
        x: (frame.width - width) / 2
        width: frame.contentWidth
        title: frame.title
        backButtonKey: "profile-secondary-page-back"
        onBack: if (frame.backAction) frame.backAction()
    }
    Loader {
        objectName: "profile-secondary-page-content"
        x: (frame.width - width) / 2
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: frame.contentWidth
        sourceComponent: frame.content
    }
}
