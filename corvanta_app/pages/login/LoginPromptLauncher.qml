import QtQuick
import Corvanta.Login

// Hands the login prompts' settings to the bodies that the dialog or the bottom sheet builds.
QtObject {
    id: launcher

    property bool asSheet: false
    property color barrierColor: "transparent"
    property real dialogMaxWidth: 400
    property string helpTitle: ""
    property string helpDescription: ""
    property string helpGroupImageUrl: ""
    property string helpPersonalImageAsset: ""

    readonly property Component agreementBuilder: Component {
        LoginAgreementPrompt {
            asSheet: launcher.asSheet
            barrierColor: launcher.barrierColor
            maxWidth: launcher.dialogMaxWidth
        }
    }

    readonly property Component helpBuilder: Component {
        LoginHelpDialog {
            compact: launcher.asSheet
            barrierColor: launcher.barrierColor
            title: launcher.helpTitle
            description: launcher.helpDescription
            groupImageUrl: launcher.helpGroupImageUrl
            personalImageAsset: launcher.helpPersonalImageAsset
        }
    }
}
