import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage

// The wide bar's title with the progress card and bar.
ColumnLayout {
    id: root
    objectName: "dictation-wide-progress-summary"

    property DictationPageScope scope
    readonly property bool showTimer: root.scope ? root.scope.showProgressTimer : false

    spacing: 5

    RowLayout {
        id: row
        spacing: 16
        Layout.fillWidth: true
        // Six shares for the title, five for the card.
        readonly property real share: (row.width - 16) / 11

        Item {
            objectName: "dictation-wide-practice-title-slot"
            Layout.fillWidth: !root.showTimer
            Layout.preferredWidth: root.showTimer ? 6 * row.share : row.width
            implicitHeight: title.implicitHeight
            PText {
                id: title
                objectName: "dictation-wide-practice-title"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: root.scope ? root.scope.progressTitle : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: TesseraThemeProvider.textScaler.px(15)
                font.weight: Font.DemiBold
            }
        }
        DictationPracticeProgressCard {
            visible: root.showTimer
            scope: root.scope
            embedded: true
            compact: false
            Layout.preferredWidth: 5 * row.share
        }
    }
    DictationPracticeProgressBar {
        visible: root.showTimer
        scope: root.scope
        Layout.fillWidth: true
    }
}
