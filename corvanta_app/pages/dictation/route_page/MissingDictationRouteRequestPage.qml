import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// No request to open: a notice and the way back.
Rectangle {
    id: root
    objectName: "dictation-missing-request"
    color: AppDesignTheme.canvas

    signal back()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(460, root.width - 40)
        spacing: 14

        PIcon {
            glyph: "link_off"
            size: 42
            color: AppDesignTheme.textSecondary
            Layout.alignment: Qt.AlignHCenter
        }
        PText {
            objectName: "dictation-missing-request-title"
            text: UiTexts.tr("dictation.params.invalid")
            textFormat: Text.PlainText
            font.pixelSize: TesseraThemeProvider.textScaler.px(22)
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PText {
            text: UiTexts.tr("common.no.restorable.dictationSessionNotice")
            textFormat: Text.PlainText
            color: AppDesignTheme.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PButton {
            objectName: "dictation-missing-request-back"
            label: UiTexts.tr("common.back.to.previousPage")
            severity: PSeverity.Primary
            Layout.alignment: Qt.AlignHCenter
            onPressed: root.back()
        }
    }
}
