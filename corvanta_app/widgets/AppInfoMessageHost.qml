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

    PToast {
        objectName: "app-info-message-toasts"
        anchors.fill: parent
        z: 1
        controller: AppInfoMessage.controller
        maxVisible: 4
        leftPadding: 16
        topPadding: 16
        rightPadding: 16
        bottomPadding: 24
        animationDuration: 300
        onRemove: (id) => AppInfoMessage.controller.removeById(id)
    }
}
