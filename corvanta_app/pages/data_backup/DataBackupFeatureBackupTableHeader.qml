import QtQuick
import QtQuick.Layouts
import Corvanta.Shell

// The column titles of a backup list: time, size and actions when wide, time and actions below
// 480.
Rectangle {
    id: root
    property real actionWidth: 100
    readonly property real actionColumn: Math.max(100, root.actionWidth)
    readonly property bool wide: root.width >= 480

    implicitHeight: 40
    radius: 12
    color: AppDesignTheme.surfaceMuted

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: UiTexts.tr("backup.time")
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: AppFontSizes.s15
            color: AppDesignTheme.textSecondary
        }
        Text {
            visible: root.wide
            Layout.preferredWidth: 100
            text: UiTexts.tr("common.size")
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: AppFontSizes.s15
            color: AppDesignTheme.textSecondary
        }
        Text {
            Layout.preferredWidth: root.actionColumn
            text: UiTexts.tr("common.operations")
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: AppFontSizes.s15
            color: AppDesignTheme.textSecondary
        }
    }
}
