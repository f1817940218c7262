import QtQuick
import Tessera
import Corvanta.Shell

// One schedule row of the daily target editor: icon, label, an optional edit button and the
// value. With a tap action the whole row is tappable.
Rectangle {
    id: root

    property string icon: ""
    property string label: ""
    property string value: ""
    property var onTap: null

    implicitHeight: row.implicitHeight + 20
    radius: 12
    color: rowArea.containsMouse && root.onTap ? AppDesignTheme.surfaceMuted : "transparent"

    MouseArea {
        id: rowArea
        anchors.fill: parent
        enabled: root.onTap !== null
        hoverEnabled: true
        cursorShape: root.onTap ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.onTap()
    }

    Row {
        id: row
        x: 10
        y: 10
        width: root.width - 20
        spacing: 12

        PIcon {
            id: leading
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.icon
            size: 20
            color: AppDesignTheme.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - leading.width - valueBox.width - row.spacing * 2
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s14
        }
        Row {
            id: valueBox
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            PButton {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.onTap !== null
                icon: "edit"
                iconSize: 16
                text: true
                size: PSize.Small
                padding: ({left: 4, right: 4, top: 0, bottom: 0})
                onPressed: root.onTap()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, row.width * 0.5)
                text: root.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s15
                font.bold: true
            }
        }
    }
}
