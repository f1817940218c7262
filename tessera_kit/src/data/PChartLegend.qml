import QtQuick
import Tessera

// The legend: swatch and label per item, wrapping, 12 apart with runs 8 apart.
Flow {
    id: root
    property list<PChartLegendItem> items
    // Runs 8 apart; each item carries 4 more on its right for the 12 between items.
    spacing: 8
    readonly property var theme: TesseraThemeProvider.data

    Repeater {
        model: root.items
        delegate: Item {
            required property var modelData
            required property int index
            objectName: "p-chart-legend-item-" + index
            width: entry.implicitWidth + 4
            height: entry.implicitHeight
        Row {
            id: entry
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 8
                radius: 3
                color: modelData.color
            }
            PText {
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.label
                color: root.theme.textSecondaryColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(11)
                font.weight: Font.Bold
            }
        }
        }
    }
}
