import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The listening synthesis's progress dialog: modal, closed only by its stop button or by the
// recorder when the synthesis has ended.
Item {
    id: root

    property var dialog: null
    property QtObject progress:
        typeof listeningSynthesisProgress !== "undefined" ? listeningSynthesisProgress : null
    readonly property Item window: root.dialog && root.dialog.parent ? root.dialog.parent : null

    objectName: "listening-synthesis-progress-dialog"
    width: Math.min(420, (root.window ? root.window.width : 460) - 40)
    height: column.implicitHeight + 48

    Connections {
        target: root.progress
        function onCloseRequested() { if (root.dialog) root.dialog.done(null) }
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppDesignTheme.surface
        border.color: AppDesignTheme.border
    }
    PButton {
        objectName: "listening-synthesis-stop"
        anchors { top: parent.top; right: parent.right; margins: 8 }
        icon: "stop_circle"
        iconOnly: true
        text: true
        tooltip: UiTexts.tr("sectionRecorder.stop")
        onPressed: if (root.progress) root.progress.stop()
    }
    ColumnLayout {
        id: column
        x: 24; y: 24
        width: parent.width - 48
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 48; implicitHeight: 48; radius: 24
            color: AppDesignTheme.primary
            PIcon { anchors.centerIn: parent; glyph: "headphones"; color: "white" }
        }
        PText {
            Layout.alignment: Qt.AlignHCenter
            text: UiTexts.tr("sectionRecorder.synthesis.title")
            textFormat: Text.PlainText
            translate: false
            font.weight: Font.Bold
        }
        PText {
            objectName: "listening-synthesis-status"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            // The recorder reports its own Chinese texts; shown in the interface's language.
            text: root.progress ? UiTexts.trText(root.progress.status) : ""
            textFormat: Text.PlainText
            translate: false
            wrapMode: Text.Wrap
            color: AppDesignTheme.textSecondary
        }
        PProgressBar {
            Layout.fillWidth: true
            implicitHeight: 6
            valueIsFraction: true
            value: root.progress ? root.progress.progress : 0
        }
    }
}
