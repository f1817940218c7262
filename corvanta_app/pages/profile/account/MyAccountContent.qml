import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Profile

// The account centre: the avatar and name, the avatar picker, and the account's deletion.
Flickable {
    id: root
    objectName: "my-account-content"

    property var user
    signal avatarChosen(int index)

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds

    MyAccountContentState {
        id: account
        user: root.user
        router: AppNavigation.router
        contextItem: root
        onAvatarChosen: index => root.avatarChosen(index)
    }

    Component {
        id: picker
        MyAccountContentFeatureAvatarPickerDialog { selectedIndex: account.avatarIndex }
    }

    ColumnLayout {
        id: column
        readonly property bool wideWindow: root.Window.width >= 600
        width: Math.min(760, root.width - 40)
        x: (root.width - width) / 2
        y: 24
        spacing: 14

        Text {
            textFormat: Text.PlainText
            text: UiTexts.tr("account.label")
            color: AppDesignTheme.textPrimary
            font.pixelSize: column.wideWindow ? AppFontSizes.s20 : AppFontSizes.s18
            font.weight: Font.DemiBold
        }
        MyAccountContentFeatureAccountCenterCard {
            id: header
            objectName: "account-header-card"
            Layout.fillWidth: true
            readonly property bool roomy: width >= 650
            RowLayout {
                width: parent.width
                height: header.roomy ? 92 : 72
                spacing: 16
                Item {
                    objectName: "account-avatar-button"
                    implicitWidth: header.roomy ? 80 : 64
                    implicitHeight: implicitWidth
                    Accessible.role: Accessible.Button
                    Accessible.name: UiTexts.tr("common.change.avatar")
                    ProfileAvatarImage {
                        anchors.fill: parent
                        size: parent.width
                        source: account.avatarUrl
                    }
                    Rectangle {
                        readonly property real side: parent.width >= 72 ? 24 : 20
                        width: side
                        height: side
                        radius: side / 2
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        color: AppDesignTheme.primary
                        PIcon {
                            anchors.centerIn: parent
                            glyph: "edit"
                            size: parent.width >= 24 ? 13 : 11
                            color: AppDesignTheme.onPrimary
                        }
                    }
                    TapHandler { onTapped: account.chooseAvatar(picker) }
                }
                Text {
                    objectName: "account-name"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: account.nameText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: header.roomy ? AppFontSizes.s20 : AppFontSizes.s18
                    font.bold: true
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            text: UiTexts.tr("common.cancelled.account.text")
            color: AppDesignTheme.textPrimary
            font.pixelSize: column.wideWindow ? AppFontSizes.s20 : AppFontSizes.s18
            font.weight: Font.DemiBold
        }
        MyAccountContentFeatureAccountCenterCard {
            Layout.fillWidth: true
            Item {
                objectName: "settings-delete-account-entry"
                width: parent.width
                height: 56
                opacity: account.deleting ? 0.6 : 1
                Accessible.role: Accessible.Button
                RowLayout {
                    anchors.fill: parent
                    spacing: 12
                    Rectangle {
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 20
                        color: Qt.rgba(AppDesignTheme.danger.r, AppDesignTheme.danger.g,
                                       AppDesignTheme.danger.b, 0.12)
                        PIcon { anchors.centerIn: parent; glyph: "person_remove"; size: 20; color: AppDesignTheme.danger }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            text: UiTexts.tr("common.cancelled.account")
                            color: AppDesignTheme.textPrimary
                            font.pixelSize: AppFontSizes.s15
                            font.bold: true
                        }
                        Text {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: account.deleting ? UiTexts.tr("common.being.cancelled")
                                                   : UiTexts.tr("common.careful.operation.cannotWithdrawn")
                            color: AppDesignTheme.textMuted
                            font.pixelSize: AppFontSizes.s13
                            wrapMode: Text.Wrap
                        }
                    }
                    PProgressSpinner { visible: account.deleting; size: 20 }
                    PIcon { visible: !account.deleting; glyph: "chevron_right"; size: 20; color: AppDesignTheme.textMuted }
                }
                TapHandler {
                    enabled: !account.deleting
                    onTapped: account.deleteAccount()
                }
            }
        }
    }
}
