import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Corvanta.DictationSettings

// A tab's scrolling body with the settings body padding.
Flickable {
    id: root

    property real bottomSafeInset: 0
    default property alias content: column.data
    readonly property var padding: DictationSettingsPanelRules.bodyPadding(
        root.Window.width > 0 ? root.Window.width : root.width, root.bottomSafeInset)

    clip: true
    contentHeight: column.implicitHeight + root.padding.top + root.padding.bottom
    boundsBehavior: Flickable.StopAtBounds
    ColumnLayout {
        id: column
        x: root.padding.left
        y: root.padding.top
        width: root.width - root.padding.left - root.padding.right
        spacing: 12
    }
}
