import QtQuick
import Tessera
import Corvanta.Shell

// One layout: a numbered badge with its title (checked when chosen) over its picture.
Rectangle {
    id: root
    property int number: 1
    property string title: ""
    property color badgeColor: "#22C55E"
    property url image
    property bool selected: false
    signal tapped()

    height: column.height + 20
    radius: 12
    color: AppDesignTheme.surface
    border.width: root.selected ? 2 : 1
    border.color: root.selected ? root.badgeColor : AppDesignTheme.border

    Column {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 10

        Rectangle {
            width: badgeRow.width + 20
            height: 30
            radius: 15
            color: root.badgeColor

            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 4
                PIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.selected
                    glyph: "check"
                    size: 16
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    color: "white"
                    font.bold: true
                    font.pixelSize: AppFontSizes.s14
                    text: root.number + ". " + UiTexts.tr(root.title)
                }
            }
        }

        Image {
            width: parent.width
            height: width * sourceSize.height / Math.max(1, sourceSize.width)
            source: root.image
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
    }

    TapHandler { onTapped: root.tapped() }
}
