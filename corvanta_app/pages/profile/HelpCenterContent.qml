import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Profile

// The help centre's content: four support tabs, the two group pictures following the backend,
// and the support e-mail with a copy button.
Flickable {
    id: root
    objectName: "help-center-content"

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 64
    boundsBehavior: Flickable.StopAtBounds

    HelpCenterContentState { id: help }
    Component.onCompleted: help.start()

    readonly property var tabs: [
        { key: "wechatGroup", label: "help.qr.group.tab" },
        { key: "developerWechat", label: "help.qr.personal.tab" },
        { key: "telegram", label: "help.qr.telegram.tab" },
        { key: "email", label: "help.qr.email.tab" }
    ]

    ColumnLayout {
        id: column
        width: Math.min(760, root.width - 40)
        x: (root.width - width) / 2
        y: 24
        spacing: 25
        SettingsPageHeaderCard {
            Layout.fillWidth: true
            icon: "help_outline"
            title: UiTexts.tr("common.help.center")
            subtitle: UiTexts.tr("common.frequently.asked.questionsOperatingGuide")
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: card.implicitHeight + 40
            radius: 16
            color: AppDesignTheme.surface
            border.width: 1
            border.color: AppDesignTheme.border
            ColumnLayout {
                id: card
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    PIcon { glyph: "qr_code_2"; size: 22; color: AppDesignTheme.primary }
                    Text {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: UiTexts.tr("help.group.qr.title")
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s18
                        font.bold: true
                    }
                    PButton {
                        objectName: "help-qr-refresh"
                        iconOnly: true
                        icon: "refresh"
                        text: true
                        tooltip: UiTexts.tr("help.qr.refresh")
                        disabled: !help.canRefresh
                        onPressed: help.refreshSelected()
                    }
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: UiTexts.tr("help.group.qr.description")
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s14
                    lineHeight: 1.5
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: UiTexts.tr("help.group.qr.supplement")
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s14
                    lineHeight: 1.5
                    wrapMode: Text.Wrap
                }
                Item { implicitHeight: 8 }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Repeater {
                        model: root.tabs
                        delegate: Item {
                            id: tab
                            required property var modelData
                            required property int index
                            readonly property bool selected: help.selectedTab === tab.index
                            objectName: "help-support-tab-" + tab.modelData.key
                            Layout.fillWidth: true
                            implicitHeight: 40
                            Accessible.role: Accessible.PageTab
                            Accessible.selected: tab.selected
                            Text {
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: UiTexts.tr(tab.modelData.label)
                                color: tab.selected ? AppDesignTheme.primary : AppDesignTheme.textSecondary
                                font.pixelSize: AppFontSizes.s14
                                font.weight: tab.selected ? Font.Bold : Font.Medium
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: tab.selected ? 2 : 1
                                color: tab.selected ? AppDesignTheme.primary : AppDesignTheme.border
                            }
                            TapHandler { onTapped: help.selectedTab = tab.index }
                        }
                    }
                }
                Item { implicitHeight: 14 }
                Rectangle {
                    objectName: "help-qr-image"
                    visible: help.selectedTab !== HelpCenterContentState.Email
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: Math.min(260, card.width, 350 * 0.78)
                    implicitHeight: implicitWidth / 0.78
                    radius: 12
                    color: AppDesignTheme.surfaceMuted
                    border.width: 1
                    border.color: AppDesignTheme.border
                    Item {
                        anchors.fill: parent
                        anchors.margins: 12
                        Image {
                            objectName: "help-telegram-default-image"
                            anchors.fill: parent
                            visible: !help.isWebSource(help.selectedSource)
                            source: visible ? help.displaySource(help.selectedSource) : ""
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                            mipmap: true
                        }
                        WechatQrImage {
                            objectName: "help-qr-web-image"
                            anchors.fill: parent
                            visible: help.isWebSource(help.selectedSource)
                            source: visible ? help.selectedSource : ""
                            size: parent.width
                        }
                        Rectangle {
                            anchors.fill: parent
                            visible: help.groupLoading && help.selectedTab === HelpCenterContentState.WechatGroup
                            color: Qt.rgba(AppDesignTheme.surface.r, AppDesignTheme.surface.g,
                                           AppDesignTheme.surface.b, 0.78)
                            PProgressSpinner { anchors.centerIn: parent; size: 28 }
                        }
                    }
                }
                Rectangle {
                    objectName: "help-contact-card"
                    visible: help.selectedTab === HelpCenterContentState.Email
                    Layout.fillWidth: true
                    implicitHeight: contact.implicitHeight + 32
                    radius: 12
                    color: AppDesignTheme.surfaceMuted
                    ColumnLayout {
                        id: contact
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 12
                        RowLayout {
                            spacing: 10
                            Rectangle {
                                implicitWidth: 40
                                implicitHeight: 40
                                radius: 8
                                color: AppDesignTheme.primarySoft
                                PIcon { anchors.centerIn: parent; glyph: "mail_outline"; size: 21; color: AppDesignTheme.primary }
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: UiTexts.tr("help.email.title")
                                color: AppDesignTheme.textPrimary
                                font.pixelSize: AppFontSizes.s17
                                font.bold: true
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            TextEdit {
                                objectName: "help-support-email"
                                Layout.fillWidth: true
                                readOnly: true
                                selectByMouse: true
                                textFormat: TextEdit.PlainText
                                text: help.supportEmail
                                color: AppDesignTheme.primary
                                font.pixelSize: AppFontSizes.s16
                                font.bold: true
                            }
                            PButton {
                                objectName: "help-copy-" + help.supportEmail
                                text: true
                                icon: "content_copy"
                                label: UiTexts.tr("common.copy")
                                onPressed: help.copyContact()
                            }
                        }
                    }
                }
            }
        }
    }
}
