import QtQuick
import Tessera

// The vertical navigation rail, extended (icon and label) or collapsed (icon, label as
// tooltip). With showToggle its first entry asks to flip the state: an
// onExtendedToggleRequested handler receives the wanted state, else the rail flips itself.
PSidebarNavigationBase {
    id: root
    property list<PSidebarNavigationItemData> items
    property bool showToggle: false
    property real extendedWidth: 220
    property real collapsedWidth: 70

    readonly property real railWidth: PNavigationRules.railWidth(root.internalExtended,
                                                                 root.extendedWidth,
                                                                 root.collapsedWidth)
    readonly property var toggle: PNavigationRules.toggleEntry(root.internalExtended)

    implicitWidth: root.railWidth
    implicitHeight: column.implicitHeight
    Behavior on implicitWidth { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    // The toolkit theme's rail background; transparent with the kit alone.
    property color backgroundColor: TesseraThemeProvider.components.navigationRailBackground

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
    }

    Column {
        id: column
        width: root.width
        spacing: 0

        Column {
            visible: root.showToggle
            width: parent.width
            PSidebarNavigationItem {
                objectName: "p-sidebar-navigation-toggle"
                icon: root.toggle.codePoint
                label: root.toggle.label
                tooltip: root.toggle.tooltip !== "" ? root.toggle.tooltip : undefined
                selected: false
                extended: root.internalExtended
                railWidth: root.width
                width: implicitWidth
                height: 52
                anchors.horizontalCenter: parent.horizontalCenter
                onTap: root.toggleExtended()
            }
            Item { width: 1; height: 4 + 6 }
        }

        Repeater {
            model: root.items
            delegate: Item {
                id: entry
                required property PSidebarNavigationItemData modelData
                required property int index
                width: column.width
                height: 52 + 4
                PSidebarNavigationItem {
                    // An entry's own name, when it has one, lets callers find it by meaning.
                    objectName: entry.modelData.objectName !== "" ? entry.modelData.objectName
                                                                  : "p-sidebar-navigation-item-" + entry.index
                    icon: entry.modelData.icon
                    label: entry.modelData.label
                    tooltip: entry.modelData.tooltip
                    selected: entry.modelData.selected
                    extended: root.internalExtended
                    railWidth: root.width
                    width: implicitWidth
                    height: 52
                    anchors.horizontalCenter: parent.horizontalCenter
                    onTap: entry.modelData.tap()
                }
            }
        }
    }
}
