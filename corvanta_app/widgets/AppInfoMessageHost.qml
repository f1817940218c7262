import QtQuick
import Tessera
import Corvanta.Shell

// Draws the application's toasts at the top right, above its content.
Item {
    id: root

    property Item content: null

    Item {
        id: contentSlot
        anchors.fill: parent
        children: root.content ? [root.content] : []
    }
    Binding {
        target: root.content
        property: "anchors.fill"
        value: contentSlot
        when: root.content !== null
    }

    // The toast stack is loaded by URL with the first message and kept: its cards' imports
    // (shadows, buttons) stay off the first frame.
    Loader {
        id: toasts
        anchors.fill: parent
        z: 1
        onLoaded: item.remove.connect((id) => AppInfoMessage.controller.removeById(id))
    }
    readonly property bool hasMessages: AppInfoMessage.controller.messages.length > 0
    onHasMessagesChanged: root.loadToasts()
    Component.onCompleted: root.loadToasts()
    function loadToasts() {
        if (!root.hasMessages || toasts.status !== Loader.Null)
            return
        toasts.setSource("qrc:/Tessera/PToast.qml", {
            objectName: "app-info-message-toasts",
            controller: AppInfoMessage.controller,
            maxVisible: 4,
            leftPadding: 16,
            topPadding: 16,
            rightPadding: 16,
            bottomPadding: 24,
            animationDuration: 300
        })
    }
}
