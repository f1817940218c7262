import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningNotes

// The rich-text editor's area: a spinner until the page document is built, the web view with it,
// the failed-load panel once anything went wrong.
Item {
    id: root

    property string html: ""
    property bool isLocal: false
    property bool saving: false
    property string placeholder: ""
    property var host: null
    property var borderRadius: [0, 0, 16, 16]
    readonly property alias viewState: state

    LearningNoteTiptapWebViewState {
        id: state
        html: root.html
        isLocal: root.isLocal
        saving: root.saving
        placeholder: root.placeholder
        host: root.host
        dark: AppDesignTheme.isDark
    }

    PProgressSpinner {
        visible: state.document === "" && state.errorMessage === ""
        anchors.centerIn: parent
        size: 24
        strokeWidth: 4
    }

    Rectangle {
        anchors.fill: parent
        visible: state.errorMessage === ""
        color: "transparent"
        radius: Array.isArray(root.borderRadius) ? root.borderRadius[2] : 0
        clip: true
        // QtWebEngine is imported only by the loaded file, so without a web view it is never loaded.
        Loader {
            id: webView
            anchors.fill: parent
            active: state.webViewAvailable && state.document !== ""
            Component.onCompleted: webView.setSource(Qt.resolvedUrl("LearningNoteTiptapWebView.qml"),
                                                     { viewState: state })
        }
    }

    AppErrorEmptyState {
        objectName: "learning-note-tiptap-failed"
        visible: state.errorMessage !== ""
        anchors.fill: parent
        message: "client.list.load.failed"
        error: state.errorMessage
    }
}
