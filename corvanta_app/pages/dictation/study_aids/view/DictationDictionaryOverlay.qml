import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The dictionary over the page: a header with the close button above the dictionary view,
// which here does not follow the current word.
Item {
    id: root

    property QtObject controller: null
    signal closeRequested()

    objectName: "dictation-dictionary-overlay"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Text {
                Layout.fillWidth: true
                text: UiTexts.tr("common.asking.word")
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.bold: true
                color: ThemeController.design.textPrimary
            }
            PButton {
                objectName: "dictation-dictionary-overlay-close"
                iconOnly: true
                text: true
                icon: "close"
                tooltip: UiTexts.tr("common.close")
                onPressed: root.closeRequested()
            }
        }
        DictationDictionaryView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: root.controller
            followsCurrentWord: false
        }
    }
}
