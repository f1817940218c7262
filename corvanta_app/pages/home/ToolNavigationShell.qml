import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// Wraps a tool page. On windows narrower than 900 with `mobileNavigation`, it adds a floating
// back button and, on the overview, a trigger that opens the tool navigation drawer on hover.
// The page is this item's content; a selection goes to `onDestinationSelected`, else to the
// destination's route.
ToolNavigationShellState {
    id: root

    default property alias content: pageHolder.data
    readonly property bool canGoBack: AppShellNavigation.canPop
    readonly property real topInset: 0
    readonly property bool overview: root.destination === ToolDestination.Overview
    readonly property color drawerColor: AppDesignTheme.isDark ? AppDesignTheme.surface
                                                               : AppDesignTheme.navigationBackground

    windowWidth: root.Window.width

    function tr(key) { return UiTexts.tr(key) }

    Item {
        id: pageHolder
        anchors.fill: parent
    }

    // Taps outside the open drawer close it and still reach the page.
    MouseArea {
        objectName: "mobile-tool-navigation-outside"
        anchors.fill: parent
        visible: root.narrowAdditions && root.overview && root.drawerOpen
        onPressed: mouse => {
            root.toggleDrawer()
            mouse.accepted = false
        }
    }

    Item {
        id: drawerSlot
        objectName: "mobile-tool-navigation-drawer-slot"
        visible: root.narrowAdditions && root.overview
        enabled: root.drawerOpen
        x: 0
        y: root.topInset + 50
        width: root.drawerWidth
        height: Math.max(0, root.height - y)

        Item {
            objectName: "closed-mobile-tool-navigation-drawer"
            visible: !root.drawerOpen
            anchors.fill: parent
        }

        // The drawer and its rail show only on the overview: the other tool pages do not make
        // them while they open.
        Loader {
            anchors.fill: parent
            active: root.overview
            sourceComponent: Item {
                id: drawer
                objectName: "mobile-tool-navigation-drawer"
                width: parent.width
                height: parent.height
                visible: opacity > 0
                opacity: root.drawerOpen ? 1 : 0
                x: root.drawerOpen ? 0 : -width
                Behavior on opacity {
                    NumberAnimation {
                        duration: root.drawerOpen ? 180 : 140
                        easing.type: root.drawerOpen ? Easing.OutCubic : Easing.InCubic
                    }
                }
                Behavior on x {
                    NumberAnimation { duration: root.drawerOpen ? 180 : 140; easing.type: Easing.OutCubic }
                }

                HoverHandler {
                    onHoveredChanged: hovered ? root.openDrawer() : root.scheduleDrawerClose()
                }

                PDropShadow {
                    anchors.fill: surface
                    source: surface
                    radius: 24
                    samples: 49
                    verticalOffset: 6
                    color: AppDesignTheme.isDark ? AppDesignTheme.shadow : Qt.rgba(0, 0, 0, 0.2)
                }
                // Square on the left edge, rounded 16 on the right.
                Item {
                    id: surface
                    anchors.fill: parent
                    clip: true
                    Rectangle {
                        x: -16
                        width: parent.width + 16
                        height: parent.height
                        radius: 16
                        color: root.drawerColor
                        border.width: GraphicsInfo.api === GraphicsInfo.Software ? 1 : 0
                        border.color: AppDesignTheme.border
                    }
                    ToolNavigationRail {
                        anchors.fill: parent
                    }
                }
            }
        }
    }

    Item {
        objectName: "mobile-tool-navigation-back-slot"
        visible: root.narrowAdditions && root.canGoBack
        x: root.overview ? 70 : 20
        y: root.topInset + 10
        width: 40
        height: 50
        AppTopIconButton {
            objectName: "mobile-tool-navigation-back-button"
            anchors.centerIn: parent
            tooltip: "common.back"
            semanticLabel: "common.back"
            onPressed: AppShellNavigation.maybePop()
        }
    }

    Item {
        objectName: "mobile-tool-navigation-trigger"
        visible: root.narrowAdditions && root.overview
        x: 0
        y: root.topInset
        width: 50
        height: 50
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: hovered ? root.openDrawer() : root.scheduleDrawerClose()
        }
        PButton {
            objectName: "mobile-tool-navigation-trigger-button"
            anchors.centerIn: parent
            icon: toolMark
            severity: PSeverity.Primary
            size: PSize.Large
            text: true
            padding: 0
            foregroundColor: AppDesignTheme.textMuted
            tooltip: root.drawerOpen ? "common.close" : "common.open.tool.navigation"
            semanticLabel: root.drawerOpen ? "common.close" : "common.open.tool.navigation"
            onPressed: root.toggleDrawer()
        }
    }

    Component {
        id: toolMark
        Rectangle {
            objectName: "mobile-tool-navigation-mark"
            width: 34
            height: 34
            radius: 8
            color: AppDesignTheme.isDark ? AppDesignTheme.primarySoft : Qt.rgba(0x3B / 255, 0x82 / 255, 0xF6 / 255, 0.12)
            PIcon {
                anchors.centerIn: parent
                glyph: "apps"
                size: 18
                color: AppDesignTheme.isDark ? AppDesignTheme.primary : "#3B82F6"
            }
        }
    }

    component ToolNavigationRail: Rectangle {
        id: rail
        objectName: "tool-navigation-rail"
        color: root.drawerColor
        readonly property var padding: ToolDestination.railPadding(root.destination)

        Rectangle {
            id: divider
            width: parent.width
            height: 1
            color: AppDesignTheme.border
        }
        Flickable {
            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: entries.implicitHeight + rail.padding.top + rail.padding.bottom
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: entries
                x: rail.padding.left
                y: rail.padding.top
                width: rail.width - rail.padding.left - rail.padding.right
                Repeater {
                    model: UiI18n.catalogRevision >= 0 ? ToolDestination.railEntries(root.destination) : []
                    delegate: Loader {
                        required property var modelData
                        width: entries.width
                        sourceComponent: modelData.groupLabel ? groupLabel : navItem
                        property var entry: modelData
                    }
                }
            }
        }
    }

    Component {
        id: groupLabel
        Item {
            implicitHeight: label.implicitHeight + 16 + 6
            UiText {
                id: label
                objectName: "tool-navigation-group-" + parent.parent.entry.textKey
                x: 10
                y: 16
                width: parent.width - 20
                sourceText: parent.parent.entry.textKey
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: AppFontSizes.s11
                font.weight: Font.Bold
                color: AppDesignTheme.isDark ? AppDesignTheme.textMuted : "#94A3B8"
            }
        }
    }

    Component {
        id: navItem
        Item {
            id: cell
            readonly property var entry: parent.entry
            implicitHeight: button.implicitHeight + 4
            PButton {
                id: button
                objectName: "tool-navigation-item-" + cell.entry.target
                width: parent.width
                size: PSize.Large
                text: true
                alignment: Qt.AlignLeft | Qt.AlignVCenter
                padding: ({ horizontal: 8, vertical: 4 })
                semanticLabel: cell.entry.textKey
                style: PButtonStyle {
                    shape: PButtonStyle.RoundedRectangle
                    shapeRadius: 16
                    backgroundColor: cell.entry.selected ? AppDesignTheme.primarySoft : "transparent"
                }
                child: Component {
                    Row {
                        spacing: 8
                        Item {
                            width: 36
                            height: 36
                            PIcon {
                                anchors.centerIn: parent
                                glyph: cell.entry.icon
                                size: 22
                                color: cell.entry.selected ? AppDesignTheme.primary : AppDesignTheme.textMuted
                            }
                        }
                        UiText {
                            anchors.verticalCenter: parent.verticalCenter
                            sourceText: cell.entry.textKey
                            font.pixelSize: AppFontSizes.s16
                            font.weight: cell.entry.selected ? Font.Bold : Font.DemiBold
                            color: cell.entry.selected ? AppDesignTheme.primary : AppDesignTheme.textMuted
                        }
                    }
                }
                onPressed: root.select(cell.entry.target)
            }
        }
    }
}
