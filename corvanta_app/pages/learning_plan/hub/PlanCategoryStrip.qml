import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The hub's categories, each a ring over its label; a today-section category opens its menu.
Flickable {
    id: strip
    objectName: "plan-category-strip"

    property var categories: []
    property int selectedIndex: 0
    property var onTapCategory: null
    property var onOpenSectionMenu: null
    property var onSectionAction: null

    height: row.height
    contentWidth: row.width
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // The dark theme's danger colour stands for the today red.
    function colorOf(category) {
        return category.isToday && AppDesignTheme.isDark ? AppDesignTheme.danger : category.color
    }

    // Rings past the strip's visible width are made over the next frames: each carries a menu
    // button with its tooltip, and a planned book's sections make eighty of them.
    readonly property real ringPitch: 82 + row.spacing
    readonly property real shownWidth: strip.width > 0 ? strip.width : 720

    Row {
        id: row
        spacing: 28
        // A count, so that new categories for as many rings rebind the rings instead of making
        // them again.
        Repeater {
            model: strip.categories ? strip.categories.length : 0
            delegate: Loader {
                id: slot
                required property int index
                readonly property real offset: index * strip.ringPitch
                width: 82
                // The selected ring's marker sets the strip's height, so it is made at once.
                asynchronous: index !== strip.selectedIndex
                              && (offset + 82 <= strip.contentX
                                  || offset >= strip.contentX + strip.shownWidth)
                sourceComponent: Column {
                    id: item
                    readonly property var modelData: strip.categories[slot.index] || ({})
                    readonly property int index: slot.index
                    readonly property bool selected: index === strip.selectedIndex
                    readonly property color tint: strip.colorOf(modelData)
                    // The menu's entries are made when it first opens.
                    property var menuEntries: null
                    width: 82
                    spacing: 6

                    Item {
                        width: 82
                        height: 58
                        PlanProgressRing {
                            objectName: "plan-category-ring-" + item.modelData.key
                            anchors.horizontalCenter: parent.horizontalCenter
                            ratio: item.modelData.ratio
                            label: item.modelData.progressLabel
                            ringColor: item.tint
                            TapHandler {
                                enabled: !item.modelData.hasSection
                                onTapped: if (strip.onTapCategory) strip.onTapCategory(item.index)
                            }
                        }
                        AppAnchoredPopupMenu {
                            objectName: "today-section-menu-" + item.modelData.key
                            visible: item.modelData.hasSection
                            anchors.fill: parent
                            label: "section.actions"
                            openOnTap: true
                            arrowAlignment: AppPopupMenuArrowAlignment.Anchor
                            child: Item { width: 82; height: 58 }
                            items: item.modelData.hasSection && item.menuEntries
                                   ? item.menuEntries.entries : []
                            onOpenChanged: open => {
                                if (open && item.modelData.hasSection && !item.menuEntries)
                                    item.menuEntries = menuItems.createObject(item)
                                if (open && strip.onOpenSectionMenu)
                                    strip.onOpenSectionMenu(item.index)
                            }
                            onSelected: value => {
                                if (strip.onSectionAction)
                                    strip.onSectionAction(item.index, String(value))
                            }
                        }
                        Component {
                            id: menuItems
                            TodaySectionMenuItems { category: item.modelData }
                        }
                    }
                    Text {
                        width: 82
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: item.modelData.label
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: item.selected ? item.tint : AppDesignTheme.textMuted
                        font.bold: item.selected
                        font.weight: item.selected ? Font.Bold : Font.Medium
                        font.pixelSize: AppFontSizes.s13
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: item.selected
                        width: 14
                        height: 3.5
                        radius: 1.75
                        color: item.tint
                    }
                }
            }
        }
    }
}
