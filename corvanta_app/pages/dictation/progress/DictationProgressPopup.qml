import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage

// The progress popup: the section, the mode description, the range and the practice timer.
Popup {
    id: root
    objectName: "dictation-progress-popup"

    property DictationPageScope scope

    y: parent ? parent.height + 6 : 0
    width: 300
    padding: 14
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 12
        color: TesseraThemeProvider.data.surface0
        border.width: 1
        border.color: TesseraThemeProvider.data.surfaceBorder
    }

    contentItem: ColumnLayout {
        spacing: 0

        ColumnLayout {
            objectName: "dictation-progress-popup-header"
            visible: root.scope && root.scope.sectionTitle !== ""
            spacing: 2
            Layout.fillWidth: true
            Layout.preferredHeight: root.scope && root.scope.bookTitle !== "" ? 48 : 28
            PText {
                text: root.scope ? root.scope.sectionTitle : ""
                textFormat: Text.PlainText
                font.weight: Font.Bold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PText {
                visible: text !== ""
                text: root.scope ? root.scope.bookTitle : ""
                textFormat: Text.PlainText
                color: AppDesignTheme.textSecondary
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        Rectangle {
            visible: root.scope && root.scope.sectionTitle !== ""
            color: AppDesignTheme.border
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            Layout.topMargin: 6
            Layout.bottomMargin: 5
        }
        PText {
            objectName: "dictation-wrong-word-info-content"
            text: root.scope ? root.scope.progressDescription : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.45
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            font.weight: Font.DemiBold
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 10 }
        PButton {
            objectName: "dictation-wrong-word-edit-range"
            label: UiTexts.tr("common.change.vocabulary.rangeMode")
            icon: "tune"
            iconSize: 16
            severity: PSeverity.Info
            text: true
            onPressed: {
                root.close()
                if (root.scope) root.scope.openSettingsTab(1, false)
            }
        }
        PButton {
            objectName: "dictation-progress-toggle-timer"
            readonly property bool paused: root.scope ? root.scope.practicePaused : true
            label: UiTexts.tr(paused ? "common.resume.practice.timer" : "common.pause.practice.timer")
            icon: paused ? "play_arrow" : "pause"
            severity: paused ? PSeverity.Success : PSeverity.Warning
            text: true
            onPressed: {
                root.close()
                if (root.scope) root.scope.togglePlayback(false)
            }
        }
    }
}
