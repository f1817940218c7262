import QtQuick
import Tessera
import Corvanta.Shell

// The rail form of the soft 3D navigation: the kit rail at the fitted expanded (220) or
// collapsed (70) width, the footer 8 below it; nothing at all below 70 of width.
Item {
    id: root

    property int selectedIndex: 0
    property list<Soft3DNavigationItem> items
    property bool extended: false
    property Component footer: null
    property bool toggleExtendedShown: false
    property real topInset: 0

    signal destinationSelected(int index)
    signal toggleExtended()

    readonly property real sideMargin: root.extended ? 16 : 1
    implicitWidth: (root.extended ? 220 : 70) + 2 * root.sideMargin
    implicitHeight: 400

    Instantiator {
        id: railItems
        model: root.items
        delegate: PSidebarNavigationItemData {
            required property var modelData
            required property int index
            objectName: modelData.objectName
            icon: modelData.icon
            label: modelData.label
            tooltip: modelData.label
            selected: index === root.selectedIndex
            onTap: root.destinationSelected(index)
        }
    }

    Item {
        objectName: "soft-3d-side-navigation-surface"
        anchors.fill: parent

        Item {
            id: safeArea
            anchors.fill: parent
            anchors.leftMargin: root.sideMargin
            anchors.rightMargin: root.sideMargin
            anchors.bottomMargin: 24

            Item {
                id: topPadding
                objectName: "soft-3d-side-navigation-top-padding"
                anchors.fill: parent
                anchors.topMargin: root.topInset + 16
                readonly property var widths: Soft3DRules.railWidths(width)
                readonly property real railWidth: root.extended ? widths.expanded : widths.collapsed

                Column {
                    visible: topPadding.widths.drawn
                    width: topPadding.railWidth
                    height: parent.height
                    spacing: 8

                    Flickable {
                        objectName: "soft-3d-side-navigation-scroll"
                        width: parent.width
                        height: parent.height - (footerLoader.active ? footerLoader.height + 8 : 0)
                        contentHeight: kitRail.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        PSidebarNavigation {
                            id: kitRail
                            objectName: "soft-3d-side-navigation-rail"
                            width: topPadding.railWidth
                            extended: root.extended
                            showToggle: root.toggleExtendedShown
                            extendedWidth: topPadding.widths.expanded
                            collapsedWidth: topPadding.widths.collapsed
                            items: {
                                const list = []
                                for (let i = 0; i < railItems.count; ++i)
                                    list.push(railItems.objectAt(i))
                                return list
                            }
                            onExtendedToggleRequested: root.toggleExtended()
                        }
                    }
                    Loader {
                        id: footerLoader
                        objectName: "soft-3d-side-navigation-footer"
                        active: root.footer !== null
                        visible: active
                        width: parent.width
                        sourceComponent: root.footer
                    }
                }
            }
        }
    }
}
