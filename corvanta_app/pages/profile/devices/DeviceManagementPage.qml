import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.Profile

// The devices destination: one card per device session, the current one marked; every other
// can be signed out.
Rectangle {
    id: page
    objectName: "device-management-page"

    property var user
    property var session: null
    signal reloginRequested()

    color: AppDesignTheme.canvas

    DeviceManagementPageState {
        id: devices
        user: page.user
        session: page.session
        contextItem: page
    }
    Component.onCompleted: devices.load()

    AppStartupLoadingPage {
        anchors.fill: parent
        visible: devices.firstLoad
        message: "loading.page.data"
    }

    component MessagePanel: ColumnLayout {
        property string icon: ""
        property string message: ""
        spacing: 12
        PIcon { Layout.alignment: Qt.AlignHCenter; glyph: parent.icon; size: 44; color: AppDesignTheme.textMuted }
        Text {
            Layout.alignment: Qt.AlignHCenter
            textFormat: Text.PlainText
            text: parent.message
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s15
        }
    }

    MessagePanel {
        objectName: "device-management-error"
        anchors.centerIn: parent
        visible: !devices.firstLoad && devices.failed
        icon: "error_outline"
        message: UiTexts.tr("client.list.load.failed")
        PButton {
            objectName: devices.offersRelogin ? "device-management-relogin" : "device-management-reload"
            Layout.alignment: Qt.AlignHCenter
            label: devices.offersRelogin ? UiTexts.tr("common.re.login.action") : UiTexts.tr("common.reload")
            onPressed: devices.offersRelogin ? page.reloginRequested() : devices.load()
        }
    }
    MessagePanel {
        objectName: "device-management-empty"
        anchors.centerIn: parent
        visible: !devices.loading && !devices.failed && devices.devices.length === 0
        icon: "devices"
        message: UiTexts.tr("common.once.new.deviceLoggedLatest")
    }

    Flickable {
        anchors.fill: parent
        visible: !devices.failed && devices.devices.length > 0
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            width: Math.min(760, page.width - 40)
            x: (page.width - width) / 2
            y: 24
            spacing: 12
            SettingsPageHeaderCard {
                Layout.fillWidth: true
                icon: "devices"
                title: UiTexts.tr("common.equipment.management")
                subtitle: UiTexts.tr("common.manage.current.accountLoggingSafe")
            }
            Repeater {
                model: devices.devices
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    objectName: "device-card-" + card.modelData.id
                    Layout.fillWidth: true
                    implicitHeight: row.implicitHeight + 32
                    radius: 14
                    color: AppDesignTheme.surface
                    border.width: card.modelData.current ? 2 : 1
                    border.color: card.modelData.current ? AppDesignTheme.primary : AppDesignTheme.border
                    RowLayout {
                        id: row
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 14
                        Rectangle {
                            implicitWidth: 46
                            implicitHeight: 46
                            radius: 12
                            color: AppDesignTheme.primarySoft
                            PIcon { anchors.centerIn: parent; glyph: card.modelData.icon; size: 24; color: AppDesignTheme.primary }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            RowLayout {
                                spacing: 8
                                Text {
                                    objectName: "device-name"
                                    Layout.maximumWidth: row.width - 220
                                    textFormat: Text.PlainText
                                    text: card.modelData.name
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: AppDesignTheme.textPrimary
                                    font.pixelSize: AppFontSizes.s15
                                    font.bold: true
                                }
                                PTag {
                                    visible: card.modelData.current
                                    text: UiTexts.tr("current.equipment")
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: card.modelData.detail
                                color: AppDesignTheme.textSecondary
                                font.pixelSize: AppFontSizes.s13
                            }
                            Text {
                                objectName: "device-location"
                                Layout.fillWidth: true
                                textFormat: Text.PlainText
                                text: card.modelData.location
                                elide: Text.ElideRight
                                color: AppDesignTheme.textMuted
                                font.pixelSize: AppFontSizes.s13
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: card.modelData.lastSeen
                                color: AppDesignTheme.textMuted
                                font.pixelSize: AppFontSizes.s13
                            }
                        }
                        PButton {
                            objectName: "device-revoke-" + card.modelData.id
                            visible: !card.modelData.current
                            label: UiTexts.tr("common.remove.equipment")
                            icon: devices.revokingId === card.modelData.id ? undefined : "logout"
                            loading: devices.revokingId === card.modelData.id
                            severity: PSeverity.Danger
                            outlined: true
                            disabled: devices.revokingId !== ""
                            onPressed: devices.revoke(card.modelData.id)
                        }
                    }
                }
            }
        }
    }
}
