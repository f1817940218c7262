import QtQuick
import Tessera
import Corvanta.Shell

// The frame of a plan screen: the tool-page app bar (when asked for or when it has something to
// show), the body, and a bottom bar, on the soft page background.
Soft3DBackground {
    id: root
    objectName: "plan-scaffold"

    property string title: ""
    property Component body: null
    // A function; the back button shows only with one.
    property var onBack: null
    property string backButtonKey: ""
    property Component action: null
    property Component bottomBar: null
    property ToolPageSearchConfig search: null
    property bool alwaysShowAppBar: false
    // Either puts the body in a column that it fills; a plain body fills the page's body area
    // all the same, so both only keep the callers' intent.
    property bool expandBody: false
    property bool fillHeight: false
    // The bottom inset is kept only when set; the window has no insets here, so it only marks
    // the bottom bar's place.
    property bool safeAreaBottom: false

    readonly property bool appBarShown: root.alwaysShowAppBar || root.title !== ""
                                        || root.onBack !== null || root.action !== null
                                        || root.search !== null
    readonly property Item bodyItem: bodyLoader.item

    ToolPageAppBar {
        id: appBar
        objectName: "plan-scaffold-app-bar"
        visible: root.appBarShown
        width: root.width
        height: visible ? implicitHeight : 0
        title: root.title
        showBack: root.onBack !== null
        backButtonKey: root.backButtonKey
        search: root.search
        actions: [
            Loader {
                objectName: "plan-scaffold-action"
                sourceComponent: root.action
            }
        ]
        onBack: if (root.onBack) root.onBack()
    }

    Loader {
        id: bodyLoader
        objectName: "plan-scaffold-body"
        readonly property real spaceLeft: Math.max(0, root.height - appBar.height - bottomLoader.height)
        y: appBar.height
        width: root.width
        height: spaceLeft
        sourceComponent: root.body
    }

    Loader {
        id: bottomLoader
        objectName: "plan-scaffold-bottom-bar"
        anchors.bottom: parent.bottom
        width: root.width
        height: item ? item.implicitHeight : 0
        sourceComponent: root.bottomBar
    }
}
