import QtQuick
import Tessera
import Corvanta.Shell

// A rounded pill with a plus icon and a label that is never cut.
Rectangle {
    id: pill

    property string label: ""
    property real maxWidth: 170
    signal tapped()

    height: 36
    width: Math.min(maxWidth, row.implicitWidth + 28)
    radius: height / 2
    color: AppDesignTheme.isDark ? AppDesignTheme.surfaceElevated : "white"
    border.width: AppDesignTheme.isDark ? 0 : 1
    border.color: Qt.rgba(0, 0, 0, 0.06)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        PIcon {
            anchors.verticalCenter: parent.verticalCenter
            codePoint: TesseraIcons.lucideCodePoint("plus")
            size: 16
            color: AppDesignTheme.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: pill.label
            color: AppDesignTheme.primary
            font.weight: Font.DemiBold
            font.pixelSize: AppFontSizes.s14
        }
    }

    TapHandler { onTapped: pill.tapped() }
}
