import QtQml
import Corvanta.Profile

// Keeps the user for the binding dialog's content, which the dialog builds once it opens.
QtObject {
    id: host

    property var user
    readonly property Component content: Component {
        WechatBindingDialog {
            user: host.user
        }
    }
}
