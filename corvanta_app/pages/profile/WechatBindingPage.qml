import QtQuick
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.Profile

// The profile hub's WeChat destination: the header card, then the embedded binding, in a
// scrolling column at most 760 wide.
Rectangle {
    id: page
    objectName: "wechat-binding-page"
    color: AppDesignTheme.canvas

    // The LoginUser the hub shows.
    property var user

    // After a binding, with the updated LoginUser; the hub adopts it.
    signal userUpdated(var user)

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: Math.min(760, flick.width - 32)
            x: (flick.width - width) / 2
            y: 24
            spacing: 16

            SettingsPageHeaderCard {
                Layout.fillWidth: true
                svgIcon: WechatBindingAssets.whiteIconUrl()
                title: UiTexts.tr("login.wechat")
                subtitle: UiTexts.tr("wechat.description")
            }
            WechatBindingDialog {
                Layout.fillWidth: true
                embedded: true
                user: page.user
                onUserUpdated: function(user) { page.userUpdated(user) }
            }
        }
    }
}
