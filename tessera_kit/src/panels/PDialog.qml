import QtQuick
import QtQuick.Layouts
import Tessera

// The kit's dialog body: a header row with an optional close button, the content and an
// optional footer on a rounded, bordered surface at most 500 wide. The caller centres it.
PDialogBase {
    id: root

    // A text (drawn as a heading), an item (drawn as it is) or nothing.
    property var header: undefined
    property Item content: null
    property Item footer: null
    property bool closable: true
    // {left, top, right, bottom} from the window edges; unset: 40 across and 24 down.
    property var insetPadding: undefined
    // The width the dialog may use, the window's by default.
    property real availableWidth: Window.width

    readonly property string headerKind: PPanelLayout.headerKind(root.header)

    width: PPanelLayout.dialogWidth(root.availableWidth, root.insetPadding)
    implicitWidth: width
    implicitHeight: column.implicitHeight
    height: implicitHeight

    PDropShadow {
        anchors.fill: surface
        source: surface
        verticalOffset: 2
        radius: 8
        samples: 17
        color: Qt.rgba(0, 0, 0, 0.2)
    }

    Rectangle {
        id: surface
        objectName: "p-dialog-surface"
        anchors.fill: parent
        radius: 12
        color: TesseraThemeProvider.data.surface0
        border.width: 1
        border.color: TesseraThemeProvider.data.surfaceBorder
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0

        RowLayout {
            id: headerRow
            objectName: "p-dialog-header"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            spacing: 0

            Item {
                id: headerSlot
                Layout.fillWidth: true
                implicitHeight: root.headerKind === "text" ? headerText.implicitHeight
                                : root.headerKind === "item" ? root.header.height : 0

                Item {
                    id: headerItemSlot
                    width: parent.width
                    children: root.headerKind === "item" ? [root.header] : []
                }

                PText {
                    id: headerText
                    objectName: "p-dialog-title"
                    visible: root.headerKind === "text"
                    width: parent.width
                    text: root.headerKind === "text" ? root.header : ""
                    font.pixelSize: TesseraThemeProvider.textScaler.px(20)
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
            }

            PButton {
                objectName: "p-dialog-close"
                visible: root.closable
                label: "Close"
                icon: "close"
                iconPos: PIconPos.Left
                iconOnly: true
                severity: PSeverity.Secondary
                rounded: true
                text: true
                size: PSize.Small
                disabled: !root.hasCloseHandler
                onPressed: root.close()
            }
        }

        Item {
            id: contentSlot
            objectName: "p-dialog-content"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: 10
            Layout.rightMargin: 24
            Layout.bottomMargin: PPanelLayout.dialogContentBottomPadding(root.footer !== null)
            implicitHeight: root.content ? root.content.height : 0
            children: root.content ? [root.content] : []
        }

        Item {
            id: footerSlot
            objectName: "p-dialog-footer"
            visible: root.footer !== null
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            implicitHeight: root.footer ? root.footer.height : 0
            children: root.footer ? [root.footer] : []
        }
    }

    // The slots stretch their items across.
    Binding {
        target: root.headerKind === "item" ? root.header : null
        property: "width"
        value: headerItemSlot.width
    }
    Binding {
        target: root.content
        property: "width"
        value: contentSlot.width
    }
    Binding {
        target: root.footer
        property: "width"
        value: footerSlot.width
    }
}
