import QtQuick

// Pins its content to the bottom edge at full width; the content decides its height.
Item {
    id: root

    default property Item content
    anchors.fill: parent
    onContentChanged: if (root.content) {
        root.content.parent = root
        root.content.width = Qt.binding(function() { return root.width })
        root.content.y = Qt.binding(function() { return root.height - root.content.height })
    }
}
