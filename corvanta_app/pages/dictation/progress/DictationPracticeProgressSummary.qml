import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage

// The wide bar's title with the progress card and bar: six shares for the title, a 16 px gap
// and five for the card.
Item {
    id: root
    objectName: "dictation-wide-progress-summary"

    property DictationPageScope scope
    readonly property bool showTimer: root.scope ? root.scope.showProgressTimer : false
    readonly property real share: (root.width - 16) / 11

    implicitHeight: Math.max(title.implicitHeight, card.implicitHeight)
                    + (root.showTimer ? 5 + bar.implicitHeight : 0)

    Item {
        id: titleSlot
        objectName: "dictation-wide-practice-title-slot"
        width: root.showTimer ? 6 * root.share : root.width
        height: Math.max(title.implicitHeight, root.showTimer ? card.implicitHeight : 0)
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
        id: card
        visible: root.showTimer
        x: titleSlot.width + 16
        width: 5 * root.share
        anchors.verticalCenter: titleSlot.verticalCenter
        scope: root.scope
        embedded: true
        compact: false
    }
    DictationPracticeProgressBar {
        id: bar
        visible: root.showTimer
        y: titleSlot.height + 5
        width: root.width
        scope: root.scope
    }
}
