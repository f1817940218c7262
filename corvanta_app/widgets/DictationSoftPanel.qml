import QtQuick

// A full-width container that pads its content; it draws nothing itself.
Item {
    id: root
    default property alias content: holder.data
    property real padding: 0

    implicitWidth: parent ? parent.width : holder.childrenRect.width + 2 * root.padding
    implicitHeight: holder.childrenRect.height + 2 * root.padding

    Item {
        id: holder
        x: root.padding
        y: root.padding
        width: Math.max(0, root.width - 2 * root.padding)
        height: Math.max(0, root.height - 2 * root.padding)
    }
}
