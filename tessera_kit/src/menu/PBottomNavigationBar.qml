import QtQuick
import Tessera

// A phone-style bar of equal-width entries. A tap anywhere in a cell reports its index
// through `tap`; the caller passes the new selectedIndex.
Item {
    id: root
    property int selectedIndex: 0
    property list<PBottomNavigationItem> items
    property bool showLabels: true
    property color backgroundColor: TesseraThemeProvider.components.navigationBarBackground
    property Gradient selectedGradient: Gradient {
        GradientStop { position: 0; color: TesseraThemeProvider.data.primaryColor }
        GradientStop { position: 1; color: TesseraThemeProvider.data.primaryColor }
    }
    property color selectedShadowColor: PCardRules.withAlpha(TesseraThemeProvider.data.primaryColor, 0.3)
    // The bottom safe-area inset the bar reaches into (a desktop window has none).
    property real bottomInset: 0

    signal tap(int index)

    readonly property var theme: TesseraThemeProvider.data
    readonly property real cellWidth: PNavigationRules.bottomCellWidth(root.width, root.items.length)

    implicitHeight: 72 + root.bottomInset

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
    }

    Row {
        id: strip
        x: 12
        width: Math.max(0, root.width - 24)
        height: 72

        Repeater {
            model: root.items
            delegate: Item {
                id: cell
                required property PBottomNavigationItem modelData
                required property int index
                readonly property bool selected: cell.index === root.selectedIndex
                objectName: cell.modelData.objectName !== "" ? cell.modelData.objectName
                                                             : "p-bottom-navigation-item-" + cell.index
                width: root.cellWidth
                height: strip.height

                Column {
                    anchors.centerIn: parent
                    spacing: 1

                    Item {
                        width: 34
                        height: 34
                        anchors.horizontalCenter: parent.horizontalCenter

                        PDropShadow {
                            anchors.fill: indicator
                            source: indicator
                            visible: cell.selected
                            color: root.selectedShadowColor
                            verticalOffset: 3
                            radius: 8
                            samples: 17
                        }
                        Rectangle {
                            id: indicator
                            objectName: "p-bottom-navigation-indicator"
                            anchors.fill: parent
                            radius: 17
                            opacity: cell.selected ? 1 : 0
                            gradient: root.selectedGradient
                            Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
                        }
                        PIcon {
                            anchors.centerIn: parent
                            glyph: PNavigationRules.iconGlyph(cell.modelData.icon)
                            codePoint: PNavigationRules.iconCodePoint(cell.modelData.icon)
                            size: 22
                            color: PNavigationRules.bottomIconColor(cell.selected,
                                                                    root.theme.primaryColorText,
                                                                    root.theme.textSecondaryColor)
                            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
                        }
                    }
                    Item {
                        visible: root.showLabels
                        width: cell.width
                        height: 14
                        PText {
                            objectName: "p-bottom-navigation-label"
                            anchors.centerIn: parent
                            text: cell.modelData.label
                            font.pixelSize: TesseraThemeProvider.textScaler.px(10)
                            font.weight: PNavigationRules.bottomLabelWeight(cell.selected)
                            color: PNavigationRules.bottomLabelColor(cell.selected,
                                                                     root.theme.primaryColor,
                                                                     root.theme.textSecondaryColor)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.NoWrap
                            maximumLineCount: 1
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.tap(cell.index)
                }
            }
        }
    }
}
