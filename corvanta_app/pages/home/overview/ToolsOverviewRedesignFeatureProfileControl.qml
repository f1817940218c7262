import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Home

// The header's account pill: a letter avatar and a chevron. Signed in, it anchors the account
// menu; a guest's tap goes to the account centre.
Item {
    id: root

    property bool signedIn: false
    property string email: ""
    signal accountAction(int action)
    signal guestTapped()

    implicitWidth: pill.width
    implicitHeight: pill.height

    component Pill: Rectangle {
        id: pillBody
        objectName: "home-profile-account-button"
        implicitWidth: avatarRow.implicitWidth + 12
        implicitHeight: 36
        radius: 18
        color: AppDesignTheme.surface
        border.color: AppDesignTheme.border
        Row {
            id: avatarRow
            anchors.centerIn: parent
            spacing: 4
            Rectangle {
                width: 28
                height: 28
                radius: 14
                color: AppDesignTheme.primary
                Text {
                    objectName: "home-profile-avatar-letter"
                    anchors.centerIn: parent
                    visible: root.signedIn
                    textFormat: Text.PlainText
                    text: ToolsOverviewLayout.avatarLetter(root.email)
                    color: "white"
                    font.pixelSize: AppFontSizes.s12
                    font.weight: Font.Bold
                }
                PIcon {
                    anchors.centerIn: parent
                    visible: !root.signedIn
                    glyph: "person_outline"
                    size: 16
                    color: "white"
                }
            }
            PIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "expand_more"
                size: 18
                color: AppDesignTheme.textMuted
            }
        }
    }

    Loader {
        id: pill
        sourceComponent: root.signedIn ? accountMenu : guestPill
    }

    Component {
        id: accountMenu
        AccountMenuPopup {
            onSelected: value => root.accountAction(value)
            child: Pill {}
        }
    }

    Component {
        id: guestPill
        Pill {
            Accessible.role: Accessible.Button
            Accessible.name: UiTexts.tr("accountCenter.label")
            Accessible.onPressAction: root.guestTapped()
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.guestTapped()
            }
        }
    }
}
