import QtQuick
import Tessera
import Corvanta.Shell

// A list's load failure with a retry.
Column {
    id: root
    property string text: ""
    property var retry: null
    spacing: 12

    PEmptyState {
        width: root.width
        icon: "inventory_2"
        message: root.text !== "" ? root.text : UiTexts.tr("backup.files.currently.availableCloud")
    }
    PButton {
        anchors.horizontalCenter: parent.horizontalCenter
        label: UiTexts.tr("common.retry")
        icon: "refresh"
        severity: PSeverity.Primary
        onPressed: if (root.retry) root.retry()
    }
}
