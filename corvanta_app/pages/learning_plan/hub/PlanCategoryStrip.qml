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

    Row {
        id: row
        spacing: 28
        Repeater {
            model: strip.categories
            delegate: Column {
                id: item
                required property var modelData
                required property int index
                readonly property bool selected: index === strip.selectedIndex
                readonly property color tint: strip.colorOf(modelData)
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
                        items: item.modelData.hasSection ? menuItems.createObject(this).entries : []
                        onOpenChanged: open => {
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
