import QtQuick
import Tessera

// A strip of text tabs, the active one underlined in the primary colour. A tap runs the
// node's command, then reports the index through `change`; the caller moves activeIndex.
Item {
    id: root
    property list<PMenuNode> items
    property int activeIndex: 0
    property bool scrollable: true
    property real tabPadding: 15
    // Where the row of tabs sits when the strip is wider: Qt.AlignLeft, AlignHCenter, AlignRight.
    property int alignment: Qt.AlignLeft

    signal change(int index)

    readonly property var theme: TesseraThemeProvider.data

    implicitWidth: tabs.implicitWidth
    implicitHeight: 50

    Flickable {
        id: flick
        anchors.fill: parent
        interactive: root.scrollable
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: Math.max(width, tabs.implicitWidth)
        contentHeight: height
        clip: root.scrollable

        Row {
            id: tabs
            height: 50
            x: root.alignment === Qt.AlignRight ? flick.contentWidth - implicitWidth
               : root.alignment === Qt.AlignHCenter ? (flick.contentWidth - implicitWidth) / 2 : 0

            Repeater {
                model: root.items
                delegate: Item {
                    id: tab
                    required property PMenuNode modelData
                    required property int index
                    readonly property bool active: tab.index === root.activeIndex
                    objectName: tab.modelData.key
                    width: label.implicitWidth + 2 * root.tabPadding
                    height: 50

                    Rectangle {
                        anchors.fill: parent
                        color: PCardRules.withAlpha(root.theme.primaryColor, 0.08)
                        opacity: tapArea.pressed ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 120 } }
                    }
                    PText {
                        id: label
                        anchors.centerIn: parent
                        text: tab.modelData.label
                        font.weight: Font.Bold
                        color: PNavigationRules.tabLabelColor(tab.active, root.theme.primaryColor,
                                                              root.theme.textSecondaryColor)
                    }
                    Rectangle {
                        objectName: "p-tab-menu-underline"
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1.5
                        color: PNavigationRules.tabBorderColor(tab.active, root.theme.primaryColor,
                                                               root.theme.surfaceBorder)
                    }
                    MouseArea {
                        id: tapArea
                        anchors.fill: parent
                        onClicked: {
                            tab.modelData.command()
                            root.change(tab.index)
                        }
                    }
                }
            }
        }
    }
}
