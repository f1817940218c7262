import QtQuick
import QtQuick.Layouts
import Tessera

// A 72 px card of one section with its start, listening and edit actions: labelled soft
// buttons on a wide card, icon-only round ones on a narrow card, or a popup menu behind a
// "more" button with collapseActions.
PVocabularySectionCardBase {
    id: root
    property string title: ""
    property string subtitle: ""
    property Component leading: null
    property string startDictationLabel: "开始听写"
    property string editLabel: ""
    property bool collapseActions: false
    // The width the card is offered; its own width unless a caller measures otherwise.
    property real offeredWidth: root.width

    readonly property var theme: TesseraThemeProvider.data
    readonly property bool wide: PCardRules.sectionCardWide(root.offeredWidth)
    readonly property var actions: PCardRules.sectionActions(root.startDictationLabel,
                                                             root.editLabel)
    readonly property var menuEntries: PCardRules.collapsedMenuEntries(root.startDictationLabel,
                                                                       root.editLabel)
    readonly property string menuLabel: "小节操作"

    implicitWidth: body.implicitWidth + 8 + actionSlot.implicitWidth + 24
    implicitHeight: 72

    AppAnchoredPopupMenuController {
        id: menuController
    }

    Rectangle {
        objectName: "p-vocabulary-section-card-surface"
        anchors.fill: parent
        radius: 12
        color: root.theme.surfaceCard
    }

    RowLayout {
        x: 12
        y: 8
        width: Math.max(0, root.width - 24)
        height: Math.max(0, root.height - 16)
        spacing: 8

        Item {
            id: bodySlot
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitWidth: body.implicitWidth

            RowLayout {
                id: body
                anchors.fill: parent
                spacing: 0
                Loader {
                    sourceComponent: root.leading
                    Layout.alignment: Qt.AlignVCenter
                }
                Item { Layout.preferredWidth: 10 }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 2
                    PText {
                        objectName: "p-vocabulary-section-card-title"
                        text: root.title
                        color: root.theme.textColor
                        font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                        font.weight: Font.Bold
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    PText {
                        text: root.subtitle
                        color: root.theme.textSecondaryColor
                        font.pixelSize: TesseraThemeProvider.textScaler.px(11)
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
            }
            MouseArea {
                objectName: "p-vocabulary-section-card-body-tap"
                anchors.fill: parent
                enabled: root.collapseActions
                cursorShape: Qt.PointingHandCursor
                onClicked: menuController.open()
            }
        }

        Item {
            id: actionSlot
            implicitWidth: root.collapseActions ? menu.implicitWidth : buttons.implicitWidth
            implicitHeight: root.collapseActions ? menu.implicitHeight : buttons.implicitHeight
            Layout.preferredWidth: implicitWidth
            Layout.preferredHeight: implicitHeight
            Layout.alignment: Qt.AlignVCenter

            AppAnchoredPopupMenu {
                id: menu
                objectName: "p-vocabulary-section-card-menu"
                visible: root.collapseActions
                label: root.menuLabel
                arrowAlignment: AppPopupMenuArrowAlignment.Anchor
                maxHeight: 500
                gap: 6
                itemSpacing: 0
                screenMargin: 0
                openOnTap: false
                openOnHover: false
                controller: menuController
                onSelected: value => root.handleCollapsedMenuSelected(value)
                items: [
                    MenuEntry { entry: root.menuEntries[0] },
                    MenuEntry { entry: root.menuEntries[1] },
                    MenuEntry { entry: root.menuEntries[2] }
                ]
                child: PCardMenuButton {
                    objectName: "p-vocabulary-section-card-more"
                    iconCodePoint: 0xF3ED
                    semanticLabel: root.menuLabel
                    onPressed: menuController.open()
                }
            }

            Row {
                id: buttons
                visible: !root.collapseActions
                spacing: 15
                ActionButton {
                    objectName: "p-vocabulary-section-card-start"
                    action: root.actions[0]
                    onPressed: root.startDictation()
                }
                ActionButton {
                    objectName: "p-vocabulary-section-card-listening"
                    action: root.actions[1]
                    onPressed: root.listening()
                }
                ActionButton {
                    objectName: "p-vocabulary-section-card-edit"
                    action: root.actions[2]
                    onPressed: root.edit()
                }
            }
        }
    }

    component MenuEntry: AppPopupMenuItem {
        property var entry
        value: entry.value
        label: entry.label
        iconCodePoint: entry.codePoint
        enabled: true
        severity: PSeverity.Secondary
        selected: false
    }

    component ActionButton: PButton {
        property var action
        size: PSize.Small
        iconCodePoint: action.codePoint
        severity: action.severity
        label: root.wide ? action.label : ""
        soft: root.wide
        iconOnly: !root.wide
        rounded: !root.wide
        tooltip: action.label
        semanticLabel: action.label
    }
}
