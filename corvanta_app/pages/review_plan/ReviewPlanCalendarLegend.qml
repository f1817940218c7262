import QtQuick
import Tessera
import Corvanta.Shell

// The three status colours of the month grid with their names.
Flow {
    id: root
    spacing: 16

    Repeater {
        model: [
            { color: "#18B5A4", key: "common.completed" },
            { color: "#F0A43A", key: "common.complete" },
            { color: AppDesignTheme.danger, key: "common.incomplete" }
        ]
        delegate: Row {
            required property var modelData
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: modelData.color
            }
            Text {
                textFormat: Text.PlainText
                text: UiTexts.tr(modelData.key)
                font.bold: true
                font.pixelSize: AppFontSizes.s12
                color: AppDesignTheme.textSecondary
            }
        }
    }
}
