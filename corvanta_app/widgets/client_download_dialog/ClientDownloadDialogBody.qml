import QtQuick
import Corvanta.AppUpdate

// The client download dialog's content: compact on a narrow window, without its own title.
ClientDownloadDialogContent {
    property var dialog: null
    compact: Window.width > 0 && Window.width < 600
    showTitle: false
}
