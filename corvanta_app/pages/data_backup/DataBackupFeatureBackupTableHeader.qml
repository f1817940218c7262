import QtQuick
import QtQuick.Layouts
import Corvanta.Shell

// The column titles of a backup list: time, size and actions when wide, time and actions below
// 480, where the two never overlap.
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
            objectName: "data-backup-table-header-time"
            Layout.fillWidth: true
            elide: Text.ElideRight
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
            objectName: "data-backup-table-header-actions"
            // Narrow rows put their actions under the time, so the title needs only its own
            // width; the wide column's width would push it over the time's title.
            Layout.preferredWidth: root.wide ? root.actionColumn : implicitWidth
            text: UiTexts.tr("common.operations")
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: AppFontSizes.s15
            color: AppDesignTheme.textSecondary
        }
    }
}
