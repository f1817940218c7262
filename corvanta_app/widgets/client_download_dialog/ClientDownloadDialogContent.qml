import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.AppUpdate

// The client download content: six platform cards with their address menus, or the QR view of
// one address. The dialog, the download page and the home header's popup show it.
Item {
    id: root
    objectName: "client-download-dialog"

    // Unset: the window decides (narrower than 600 is compact).
    property var compact: undefined
    property bool showTitle: false
    readonly property bool isCompact: root.compact !== undefined && root.compact !== null
                                      ? root.compact : (root.Window.width > 0 && root.Window.width < 600)
    readonly property bool inPopup: AppPopupMenuLayoutScope.inScope
    readonly property real contentWidth: root.inPopup ? (root.isCompact ? 330 : 470)
                                                      : (root.isCompact ? 320 : 500)
    readonly property real sideMargin: root.inPopup ? 16 : (root.isCompact ? 10 : 16)
    readonly property real topMargin: root.inPopup ? (root.isCompact ? 4 : 8)
                                                   : (root.showTitle ? root.sideMargin : 0)
    readonly property real bottomMargin: root.inPopup ? (root.isCompact ? 4 : 8) : root.sideMargin

    implicitWidth: root.contentWidth
    implicitHeight: column.implicitHeight + root.topMargin + root.bottomMargin

    ClientDownloadDialogContentState { id: contentState }
    Component.onCompleted: contentState.start()

    ColumnLayout {
        id: column
        x: root.sideMargin
        y: root.topMargin
        width: root.contentWidth - 2 * root.sideMargin
        spacing: 12

        Text {
            objectName: "client-download-title"
            visible: root.showTitle && contentState.qrAddress === ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: UiTexts.tr("common.download.client")
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s18
            font.bold: true
        }
        Text {
            visible: contentState.qrAddress === ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: UiTexts.tr("select.version.suits.device")
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s13
            wrapMode: Text.Wrap
        }
        Item {
            visible: contentState.loading && contentState.qrAddress === ""
            Layout.fillWidth: true
            implicitHeight: root.isCompact ? 100 : 130
            PProgressSpinner { objectName: "client-download-loading"; anchors.centerIn: parent; size: 28 }
        }
        JustifiedWrap {
            objectName: "client-download-cards"
            visible: !contentState.loading && contentState.qrAddress === ""
            Layout.fillWidth: true
            itemWidth: root.isCompact ? 85 : 128
            spacing: root.isCompact ? 8 : 12
            runSpacing: root.isCompact ? 10 : 16
            Repeater {
                model: contentState.cards
                PlatformCard { required property var modelData; info: modelData }
            }
        }
        PButton {
            objectName: "client-download-official-page-button"
            visible: contentState.qrAddress === ""
            Layout.alignment: Qt.AlignHCenter
            severity: PSeverity.Info
            text: true
            label: UiTexts.tr("common.download.package")
            icon: "open_in_new"
            iconPos: 1
            onPressed: contentState.openOfficialPage()
        }

        // The QR view of one address.
        Text {
            visible: contentState.qrAddress !== ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: UiTexts.tr("common.scan.to.download")
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s16
            font.bold: true
        }
        Rectangle {
            visible: contentState.qrAddress !== ""
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: root.isCompact ? 160 : 200
            implicitHeight: implicitWidth
            color: "white"
            radius: 8
            PQrCode {
                objectName: "client-download-qr"
                anchors.fill: parent
                anchors.margins: 8
                text: contentState.qrAddress
            }
        }
        Text {
            visible: contentState.qrAddress !== ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: UiTexts.tr("common.download.browser.code")
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s13
            wrapMode: Text.Wrap
        }
        PButton {
            objectName: "client-download-qr-copy"
            visible: contentState.qrAddress !== ""
            Layout.alignment: Qt.AlignHCenter
            text: true
            icon: "link"
            label: UiTexts.tr("common.download.link.action")
            onPressed: contentState.copyQrAddress()
        }
        PButton {
            objectName: "client-download-qr-back"
            visible: contentState.qrAddress !== ""
            Layout.alignment: Qt.AlignHCenter
            text: true
            icon: "arrow_back"
            label: UiTexts.tr("common.back.to.versionList")
            onPressed: contentState.backToList()
        }
    }

    component PlatformCard: Rectangle {
        id: card
        property var info
        objectName: "client-download-option-" + card.info.id
        width: root.isCompact ? 85 : 128
        // Grows with a label or subtitle that wraps: a fixed height cut them off.
        height: Math.max(root.isCompact ? 90 : 114, cardColumn.implicitHeight + 20)
        radius: 12
        border.width: 1.5
        border.color: card.info.current ? AppDesignTheme.primary : AppDesignTheme.border
        color: cardTap.containsMouse ? AppDesignTheme.surfaceMuted : AppDesignTheme.surface

        AppAnchoredPopupMenu {
            id: menu
            anchors.fill: parent
            label: card.info.label
            openOnTap: false
            arrowAlignment: AppPopupMenuArrowAlignment.Anchor
            controller: AppAnchoredPopupMenuController { id: menuController }
            child: Item { width: 1; height: 1 }
            items: [
                AppPopupMenuItem { objectName: "client-download-entry-qrcode-" + card.info.id; value: "qrcode"; icon: "qr_code_2"; label: UiTexts.tr("common.download.qrCode"); severity: PSeverity.Secondary },
                AppPopupMenuItem { objectName: "client-download-entry-copy-" + card.info.id; value: "copy_link"; icon: "link"; label: UiTexts.tr("common.download.link.action"); severity: PSeverity.Secondary },
                AppPopupMenuItem { objectName: "client-download-entry-download-" + card.info.id; value: "download"; icon: "download"; label: UiTexts.tr("common.download.immediately"); severity: PSeverity.Secondary }
            ]
            onSelected: value => contentState.chooseEntry(card.info.id, value)
        }
        MouseArea {
            id: cardTap
            anchors.fill: parent
            hoverEnabled: true
            // A busy card keeps opening its menu but takes no other tap.
            enabled: !card.info.busy || card.info.hasRelease
            onClicked: if (contentState.tapCard(card.info.id)) menuController.open()
        }
        Column {
            id: cardColumn
            anchors.centerIn: parent
            width: parent.width - 12
            spacing: 4
            Item {
                width: parent.width
                height: root.isCompact ? 24 : 32
                PIcon {
                    anchors.centerIn: parent
                    visible: !card.info.busy
                    glyph: card.info.icon
                    size: root.isCompact ? 24 : 32
                    color: AppDesignTheme.primary
                }
                PProgressSpinner {
                    anchors.centerIn: parent
                    visible: card.info.busy
                    size: root.isCompact ? 24 : 32
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: card.info.label
                font.bold: true
                font.pixelSize: root.isCompact ? AppFontSizes.s12 : AppFontSizes.s16
                color: AppDesignTheme.textPrimary
                wrapMode: Text.Wrap
                maximumLineCount: root.isCompact ? 4 : 2
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: card.info.subtitle
                font.pixelSize: root.isCompact ? AppFontSizes.s10 : AppFontSizes.s11
                color: AppDesignTheme.textSecondary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Rectangle {
            objectName: "client-download-current-tag-" + card.info.id
            visible: card.info.current
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: currentText.implicitWidth + 10
            height: currentText.implicitHeight + 4
            radius: height / 2
            color: AppDesignTheme.primary
            Text {
                id: currentText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: UiTexts.tr("common.current")
                font.pixelSize: AppFontSizes.s10
                color: "white"
            }
        }
    }
}
