import QtQuick
import QtQuick.Controls.Basic
import Tessera

// One entry of the navigation rail: the icon box, and the label beside it while extended; the
// tooltip shows only while collapsed. Without an onTap handler the entry is inert.
PTapItem {
    id: root
    property var icon: undefined
    // An interface-text key or fixed text, looked up; `plainLabel` is a data text (the
    // learner's name) shown as it is, and wins.
    property string label: ""
    property string plainLabel: ""
    property bool selected: false
    property bool extended: false
    property var tooltip: undefined
    // A data tooltip shown as it is; wins over `tooltip` when set.
    property var plainTooltip: undefined
    property Component labelView: null
    // The rail's width; the cell and the extended box are as wide.
    property real railWidth: 220

    readonly property var theme: TesseraThemeProvider.data
    readonly property bool tooltipIsPlain: root.plainTooltip !== undefined
    readonly property string tooltipText: PNavigationRules.itemTooltip(
        root.extended, root.tooltipIsPlain ? root.plainTooltip : root.tooltip)
    readonly property string translatedLabel: root.plainLabel !== "" ? root.plainLabel
                                              : TesseraLocalization.revision >= 0
                                              ? TesseraLocalization.resolve(root.label, true) : ""

    implicitWidth: PNavigationRules.sidebarCellWidth(root.extended, root.railWidth)
    // The entry's `height` (52 in the rail); the rail adds the 4 px gap below each entry.
    implicitHeight: 52

    Accessible.role: Accessible.Button
    Accessible.name: root.translatedLabel
    Accessible.selected: root.selected
    Accessible.onPressAction: if (root.tappable) root.tap()

    Rectangle {
        id: box
        objectName: "p-sidebar-navigation-item-box"
        anchors.horizontalCenter: parent.horizontalCenter
        width: PNavigationRules.sidebarBoxWidth(root.extended, root.railWidth, root.height)
        height: root.height
        radius: 8
        color: PNavigationRules.sidebarBoxFill(root.selected, root.theme.primaryColor)
        Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }

        PToolTip {
            visible: hover.hovered && root.tooltipText !== ""
            text: root.tooltipIsPlain ? root.tooltipText
                  : TesseraLocalization.revision >= 0
                  ? TesseraLocalization.resolve(root.tooltipText, true) : ""
        }

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: hover.hovered && root.tappable ? root.theme.surfaceHover : "transparent"
            Behavior on color { ColorAnimation { duration: 200 } }
        }

        Item {
            id: iconBox
            x: root.extended ? rowPadding : (box.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            property real rowPadding: PNavigationRules.sidebarRowPadding(root.extended)
            Behavior on rowPadding { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

            PDropShadow {
                anchors.fill: iconFill
                source: iconFill
                visible: root.selected
                color: PCardRules.withAlpha(root.theme.primaryColor, 0.22)
                verticalOffset: 3
                radius: 8
                samples: 17
            }
            Rectangle {
                id: iconFill
                objectName: "p-sidebar-navigation-item-icon-box"
                anchors.fill: parent
                radius: PNavigationRules.iconBoxRadius(root.extended)
                color: root.selected ? root.theme.primaryColor : "transparent"
                Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
                Behavior on radius { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            }
            PIcon {
                anchors.centerIn: parent
                glyph: PNavigationRules.iconGlyph(root.icon)
                codePoint: PNavigationRules.iconCodePoint(root.icon)
                size: 20
                color: PNavigationRules.sidebarIconColor(root.selected, root.theme.primaryColorText,
                                                         root.theme.textSecondaryColor)
            }
        }

        Item {
            objectName: "p-sidebar-navigation-item-label"
            visible: root.extended
            x: iconBox.x + iconBox.width + 12
            width: Math.max(0, box.width - x - iconBox.rowPadding)
            height: parent.height

            PText {
                visible: root.labelView === null
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                text: root.translatedLabel
                font.pixelSize: TesseraThemeProvider.textScaler.px(15)
                font.weight: PNavigationRules.sidebarLabelWeight(root.selected)
                color: PNavigationRules.sidebarLabelColor(root.selected, root.theme.primaryColor,
                                                          root.theme.textColor)
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                active: root.labelView !== null
                sourceComponent: root.labelView
            }
        }

        HoverHandler {
            id: hover
        }
        MouseArea {
            objectName: "p-sidebar-navigation-item-tap"
            anchors.fill: parent
            enabled: root.tappable
            cursorShape: Qt.PointingHandCursor
            onClicked: root.tap()
        }
    }
}
