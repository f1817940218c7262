import QtQuick
import Tessera

// The kit's page navigator. It keeps no position of its own: every action reports the wanted
// position through pageChange (a PPageEvent), and the caller sets first and rows anew.
Item {
    id: root
    property int first: 0
    property int rows: 20
    property int totalRecords: 0
    property var rowsPerPageOptions: [20, 50, 100, 200, 500]
    property int pageLinkSize: 5
    property real buttonSize: 36
    readonly property alias logic: logic

    signal pageChange(var event)

    readonly property var theme: TesseraThemeProvider.data
    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight + 20

    PPaginatorLogic {
        id: logic
        first: root.first
        rows: root.rows
        totalRecords: root.totalRecords
        pageLinkSize: root.pageLinkSize
        rowsPerPageOptions: root.rowsPerPageOptions
        // Before layout the width is unknown, which counts as wide.
        availableWidth: root.width > 0 ? root.width : -1
        onPageChange: event => root.pageChange(event)
    }

    Row {
        id: content
        spacing: 4
        anchors.centerIn: parent
        // Scales down to fit, never up.
        scale: root.width > 0 ? Math.min(1, root.width / Math.max(1, implicitWidth)) : 1

        PText {
            objectName: "p-paginator-report"
            visible: logic.wide
            anchors.verticalCenter: parent.verticalCenter
            text: logic.reportText
            color: root.theme.textSecondaryColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            rightPadding: 4
        }

        ControlButton {
            objectName: "p-paginator-first"
            anchors.verticalCenter: parent.verticalCenter
            icon: "first_page"
            tooltip: "First page"
            disabled: !logic.canGoBack
            onPressed: logic.goToPage(0)
        }
        ControlButton {
            objectName: "p-paginator-previous"
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_left"
            tooltip: "Previous page"
            disabled: !logic.canGoBack
            onPressed: logic.goToPage(logic.page - 1)
        }
        Repeater {
            model: logic.pageLinks
            delegate: PButton {
                id: link
                required property int modelData
                readonly property bool active: modelData === logic.page
                objectName: "p-paginator-page-" + (modelData + 1)
                anchors.verticalCenter: parent.verticalCenter
                label: String(modelData + 1)
                rounded: true
                text: !active
                severity: PSeverity.Primary
                foregroundColor: active ? "white" : root.theme.textColor
                padding: 0
                style: PButtonStyle {
                    fixedSize: Qt.size(36, 36)
                    backgroundColor: link.active ? root.theme.primaryColor
                                                              : "transparent"
                    elevation: 0
                }
                onPressed: logic.goToPage(modelData)
            }
        }
        ControlButton {
            objectName: "p-paginator-next"
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_right"
            tooltip: "Next page"
            disabled: !logic.canGoForward
            onPressed: logic.goToPage(logic.page + 1)
        }
        ControlButton {
            objectName: "p-paginator-last"
            anchors.verticalCenter: parent.verticalCenter
            icon: "last_page"
            tooltip: "Last page"
            disabled: !logic.canGoForward
            onPressed: logic.goToPage(logic.lastPage)
        }

        AppAnchoredPopupMenu {
            id: menu
            objectName: "p-paginator-rows-menu"
            anchors.verticalCenter: parent.verticalCenter
            label: logic.menuLabel
            openOnTap: false
            openOnHover: false
            controller: AppAnchoredPopupMenuController { id: menuController }
            child: logic.wide ? wideAnchor : compactAnchor
            items: logic.wide ? [options] : [report, divider, options]
            onSelected: value => logic.chooseRowsPerPage(value)
        }
    }

    QtObject {
        id: entries
        property AppPopupMenuItem report: AppPopupMenuItem {
            objectName: "p-paginator-menu-report"
            value: -1
            label: logic.reportText
            enabled: false
            severity: PSeverity.Secondary
        }
        property AppPopupMenuDivider divider: AppPopupMenuDivider { height: 12 }
        property AppPopupMenuContent options: AppPopupMenuContent {
            objectName: "p-paginator-menu-options"
            options: root.rowsPerPageOptions
            optionLabel: v => v + " / page"
            selectedOption: logic.selectedOption
            itemHeight: 40
        }
    }
    readonly property alias report: entries.report
    readonly property alias divider: entries.divider
    readonly property alias options: entries.options

    Item {
        id: wideAnchor
        objectName: "p-paginator-rows-anchor"
        visible: logic.wide
        implicitWidth: wideRow.implicitWidth + 20
        implicitHeight: 38
        Row {
            id: wideRow
            anchors.centerIn: parent
            spacing: 6
            PText {
                anchors.verticalCenter: parent.verticalCenter
                text: logic.rows + " / page"
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            }
            PIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "keyboard_arrow_down"
                size: 18
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: menuController.open()
        }
    }

    ControlButton {
        id: compactAnchor
        objectName: "p-paginator-options"
        visible: !logic.wide
        icon: "more_vert"
        tooltip: "Options"
        onPressed: menuController.open()
    }

    component ControlButton: PButton {
        iconOnly: true
        rounded: true
        text: true
        severity: PSeverity.Secondary
        foregroundColor: root.theme.textSecondaryColor
        padding: 0
        style: PButtonStyle {
            fixedSize: Qt.size(root.buttonSize, root.buttonSize)
            iconSize: 18
            elevation: 0
        }
    }
}
