import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Tessera

// A chapter or book in a list: leading cover, title, subtitle with chips, selected state, an
// actions menu and a drag handle. With a reorderIndex, pressing the handle asks the list to
// start a reorder drag (dragStartRequested).
PTapItem {
    id: root
    property Component leading: null
    property string title: ""
    property string subtitle: ""
    property list<Item> tags
    property var selectedColor: undefined
    property bool selected: false
    property var reorderIndex: undefined
    property list<QtObject> menuItems
    property int menuIcon: 0xF3ED
    property int dragHandleIcon: 0xF343
    property real minHeight: 82
    property real padding: 20
    property string dragHandleLabel: ""

    signal menuSelected(var value)
    signal dragStartRequested(int index)

    readonly property var theme: TesseraThemeProvider.data
    readonly property bool reorderable: PCardRules.reorderEnabled(root.reorderIndex)
    readonly property string menuLabel: "章节操作"

    implicitWidth: row.implicitWidth + 2 * root.padding
    implicitHeight: Math.max(root.minHeight, row.implicitHeight + 2 * root.padding)

    PDropShadow {
        visible: PCardRules.vocabularyBookShadowVisible(TesseraThemeProvider.dark)
        anchors.fill: box
        source: box
        color: PCardRules.vocabularyBookShadowColor()
        verticalOffset: 7
        radius: 18
        samples: 37
    }

    Rectangle {
        id: box
        objectName: "p-vocabulary-book-card-box"
        anchors.fill: parent
        radius: 22
        color: PCardRules.vocabularyBookFill(root.selected, root.theme.surfaceCard,
                                             root.theme.surface0)
        border.width: PCardRules.vocabularyBookBorderWidth(root.selected)
        border.color: PCardRules.vocabularyBookBorderColor(root.selected, root.selectedColor,
                                                           root.theme.primaryColor,
                                                           root.theme.surfaceBorder)
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
        Behavior on border.width { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }

    MouseArea {
        objectName: "p-vocabulary-book-card-tap"
        anchors.fill: parent
        enabled: root.tappable
        onClicked: root.tap()
    }

    RowLayout {
        id: row
        x: root.padding
        y: root.padding
        width: Math.max(0, root.width - 2 * root.padding)
        height: Math.max(0, root.height - 2 * root.padding)
        spacing: 0

        Loader {
            Layout.preferredWidth: 59
            Layout.preferredHeight: 59
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: root.leading
        }
        Item { Layout.preferredWidth: 11 }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.rightMargin: 42
            Layout.alignment: Qt.AlignVCenter
            spacing: 0

            PText {
                objectName: "p-vocabulary-book-card-title"
                text: root.title
                color: root.theme.textColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(15)
                font.weight: Font.DemiBold
                lineHeight: 1.12
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Item { Layout.preferredHeight: 10 }
            PWrapRow {
                id: tagRow
                spacing: 8
                runSpacing: 4
                centerCross: true
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                PText {
                    objectName: "p-vocabulary-book-card-subtitle"
                    text: root.subtitle
                    width: Math.min(implicitWidth, tagRow.width)
                    color: root.theme.textSecondaryColor
                    font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                    font.weight: Font.Medium
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                extraChildren: root.tags
            }
        }
    }

    AppAnchoredPopupMenu {
        id: menu
        objectName: "p-vocabulary-book-card-menu"
        visible: root.menuItems.length > 0
        enabled: true
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.rightMargin: 25
        label: root.menuLabel
        items: root.menuItems
        arrowAlignment: AppPopupMenuArrowAlignment.Anchor
        maxHeight: 500
        gap: 6
        itemSpacing: 0
        screenMargin: 0
        openOnTap: false
        openOnHover: false
        controller: AppAnchoredPopupMenuController {}
        onSelected: value => root.menuSelected(value)
        child: PCardMenuButton {
            objectName: "p-vocabulary-book-card-menu-button"
            iconCodePoint: root.menuIcon
            semanticLabel: root.menuLabel
            onPressed: menu.controller.open()
        }
    }

    Item {
        id: handle
        objectName: "p-vocabulary-book-card-drag-handle"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 25
        anchors.bottomMargin: 10
        width: 34
        height: 34

        readonly property string label: TesseraLocalization.revision >= 0
                                         ? TesseraLocalization.resolve(root.dragHandleLabel, true)
                                         : ""
        Accessible.role: Accessible.Button
        Accessible.name: handle.label
        PToolTip {
            visible: handleHover.hovered && handle.label !== ""
            text: handle.label
        }

        PIcon {
            anchors.centerIn: parent
            codePoint: root.dragHandleIcon
            size: 20
            color: root.theme.textSecondaryColor
        }
        HoverHandler {
            id: handleHover
            cursorShape: root.reorderable ? Qt.OpenHandCursor : undefined
        }
        MouseArea {
            objectName: "p-vocabulary-book-card-drag-area"
            anchors.fill: parent
            enabled: root.reorderable
            cursorShape: Qt.OpenHandCursor
            onPressed: root.dragStartRequested(Number(root.reorderIndex))
        }
    }
}
