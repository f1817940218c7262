import QtQuick
import Tessera
import Corvanta.Shell

// The main navigation: a side rail (vertical axis) through the kit rail, or the kit bottom bar
// (horizontal axis). With `toggleExtendedShown` the rail shows its expand/collapse entry, which
// raises toggleExtended().
Item {
    id: root

    property int axis: Qt.Vertical
    property int selectedIndex: 0
    property list<Soft3DNavigationItem> items
    property bool extended: false
    property Component footer: null
    property bool toggleExtendedShown: false

    signal destinationSelected(int index)
    signal toggleExtended()

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: root.axis === Qt.Horizontal ? bottomBar : rail
    }

    Component {
        id: bottomBar
        Item {
            implicitHeight: bar.implicitHeight
            implicitWidth: 320
            Instantiator {
                id: bottomItems
                model: root.items
                delegate: PBottomNavigationItem {
                    required property var modelData
                    objectName: modelData.objectName
                    icon: modelData.icon
                    label: modelData.label
                }
            }
            PBottomNavigationBar {
                id: bar
                objectName: "soft-3d-bottom-navigation-surface"
                anchors.fill: parent
                selectedIndex: root.selectedIndex
                showLabels: root.extended
                backgroundColor: AppDesignTheme.navigationBackground
                selectedGradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: AppDesignTheme.primaryGradient.startColor }
                    GradientStop { position: 1; color: AppDesignTheme.primaryGradient.endColor }
                }
                selectedShadowColor: AppDesignTheme.shadow
                items: {
                    const list = []
                    for (let i = 0; i < bottomItems.count; ++i)
                        list.push(bottomItems.objectAt(i))
                    return list
                }
                onTap: index => root.destinationSelected(index)
            }
        }
    }

    Component {
        id: rail
        TesseraSidebarNavigation {
            selectedIndex: root.selectedIndex
            items: root.items
            extended: root.extended
            footer: root.footer
            toggleExtendedShown: root.toggleExtendedShown
            onDestinationSelected: index => root.destinationSelected(index)
            onToggleExtended: root.toggleExtended()
        }
    }
}
