import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.AppUpdate
import Corvanta.Profile

// The hub's menu: the scan button, who is signed in, the destination cards and the login or
// logout row.
Rectangle {
    id: pane
    objectName: "profile-menu-pane"

    property var hub: null
    property Item contextItem: null

    readonly property var updateController: AppUpdateRules.sharedController()

    color: AppDesignTheme.canvas

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 16
            width: flick.width - 32
            spacing: 14

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                PButton {
                    objectName: "profile-mobile-scan-login"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: true
                    label: UiTexts.tr("common.scan.registration")
                    tooltip: UiTexts.tr("common.scan.registration")
                    icon: "qr_code_scanner"
                    iconPos: PIconPos.Right
                    onPressed: pane.hub.pressScanLogin()
                }
            }

            Item {
                objectName: "profile-mobile-account-hero"
                Layout.fillWidth: true
                Layout.preferredHeight: hero.implicitHeight
                ColumnLayout {
                    id: hero
                    width: parent.width
                    spacing: 12
                    Item {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 124
                        implicitHeight: 124
                        ProfileAvatarImage {
                            objectName: "profile-mobile-avatar"
                            anchors.fill: parent
                            source: pane.hub.avatarUrl
                        }
                        Rectangle {
                            objectName: "profile-avatar-edit"
                            width: 32
                            height: 32
                            radius: 16
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            color: AppDesignTheme.primary
                            border.width: 2
                            border.color: AppDesignTheme.surface
                            Accessible.role: Accessible.Button
                            Accessible.name: UiTexts.tr("common.change.avatar")
                            PIcon {
                                anchors.centerIn: parent
                                glyph: "edit"
                                size: 16
                                color: AppDesignTheme.onPrimary
                            }
                            TapHandler { onTapped: pane.hub.openAccountCentre() }
                        }
                    }
                    Text {
                        objectName: "profile-mobile-name"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: pane.hub.nameLine
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s18
                        font.bold: true
                    }
                }
                TapHandler { onTapped: pane.hub.openAccountCentre() }
            }

            Repeater {
                model: pane.hub.menuCards
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: cardColumn.implicitHeight
                    radius: 14
                    color: AppDesignTheme.surface
                    border.width: 1
                    border.color: AppDesignTheme.border
                    ColumnLayout {
                        id: cardColumn
                        width: parent.width
                        spacing: 0
                        Repeater {
                            model: card.modelData.entries
                            delegate: ColumnLayout {
                                id: entry
                                required property var modelData
                                required property int index
                                readonly property bool selected: pane.hub.wide
                                                                 && pane.hub.selectedId === entry.modelData.id
                                Layout.fillWidth: true
                                spacing: 0
                                Rectangle {
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 16
                                    Layout.rightMargin: 16
                                    visible: entry.index > 0
                                    implicitHeight: 1
                                    color: AppDesignTheme.border
                                }
                                Rectangle {
                                    objectName: "profile-menu-" + entry.modelData.id
                                    Layout.fillWidth: true
                                    Layout.margins: 4
                                    implicitHeight: Math.max(45, row.implicitHeight + 16)
                                    radius: 10
                                    color: entry.selected ? AppDesignTheme.primarySoft
                                           : hover.hovered ? AppDesignTheme.surfaceMuted : "transparent"
                                    Accessible.role: Accessible.Button
                                    Accessible.name: UiTexts.tr(entry.modelData.label)
                                    HoverHandler { id: hover }
                                    TapHandler { onTapped: pane.hub.selectEntry(entry.modelData.id) }
                                    RowLayout {
                                        id: row
                                        anchors.fill: parent
                                        anchors.leftMargin: 12
                                        anchors.rightMargin: 12
                                        spacing: 12
                                        Image {
                                            visible: entry.modelData.icon === ""
                                            source: AppAssetPaths.assetUrl("assets/app_images/account_center/wechat.svg")
                                            sourceSize.width: 20
                                            sourceSize.height: 20
                                            Accessible.name: UiTexts.tr(entry.modelData.label)
                                        }
                                        PIcon {
                                            visible: entry.modelData.icon !== ""
                                            glyph: entry.modelData.icon
                                            size: 20
                                            color: entry.selected ? AppDesignTheme.primary : AppDesignTheme.textSecondary
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            textFormat: Text.PlainText
                                            text: UiTexts.tr(entry.modelData.label)
                                            elide: Text.ElideRight
                                            color: entry.selected ? AppDesignTheme.primary : AppDesignTheme.textPrimary
                                            font.pixelSize: AppFontSizes.s15
                                            font.bold: entry.selected
                                        }
                                        PTag {
                                            objectName: "profile-update-tag"
                                            visible: entry.modelData.id === "software-update"
                                                     && pane.updateController !== null
                                                     && pane.updateController.hasAvailableUpdate
                                            severity: PSeverity.Info
                                            text: UiTexts.tr("common.new.version.available")
                                        }
                                        PIcon {
                                            glyph: "chevron_right"
                                            size: 20
                                            color: AppDesignTheme.textMuted
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 53
                radius: 14
                color: AppDesignTheme.surface
                border.width: 1
                border.color: AppDesignTheme.border
                Rectangle {
                    objectName: "profile-login-row"
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 10
                    color: loginHover.hovered ? AppDesignTheme.surfaceMuted : "transparent"
                    Accessible.role: Accessible.Button
                    HoverHandler { id: loginHover }
                    TapHandler { onTapped: pane.hub.pressLoginRow(pane.contextItem) }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 12
                        readonly property color tone: pane.hub.loginRowLogsIn ? AppDesignTheme.primary
                                                                              : AppDesignTheme.danger
                        PIcon {
                            glyph: pane.hub.loginRowLogsIn ? "login" : "logout"
                            size: 20
                            color: parent.tone
                        }
                        Text {
                            objectName: "profile-login-row-label"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: pane.hub.loginRowLogsIn ? UiTexts.tr("guest.access.loginOrRegister")
                                                          : UiTexts.tr("account.main.logout")
                            color: parent.tone
                            font.pixelSize: AppFontSizes.s15
                            font.bold: true
                        }
                    }
                }
            }
        }
    }
}
