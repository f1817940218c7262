import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// What a destination that needs an account shows while nobody is signed in.
Item {
    id: root
    objectName: "profile-login-required"

    signal loginRequested()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 360)
        spacing: 12
        PIcon {
            Layout.alignment: Qt.AlignHCenter
            glyph: "lock"
            size: 40
            color: AppDesignTheme.textMuted
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: UiTexts.tr("common.logging.view.accountData")
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s15
            font.bold: true
            wrapMode: Text.Wrap
        }
        PButton {
            objectName: "profile-login-required-button"
            Layout.alignment: Qt.AlignHCenter
            label: UiTexts.tr("common.registration.registration")
            onPressed: root.loginRequested()
        }
    }
}
