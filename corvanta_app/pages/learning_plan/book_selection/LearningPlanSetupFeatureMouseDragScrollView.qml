import QtQuick
import Corvanta.LearningPlan

// A horizontal row that a mouse drags: every move of a pressed primary button scrolls it, with
// no threshold, and the cursor is an open hand, a closed one while dragging. Touch and pen scroll
// through the view itself. It stops at its ends.
Flickable {
    id: root

    default property alias content: holder.data
    property real leftInset: 0
    property real rightInset: 0
    readonly property bool dragging: drag.active

    contentWidth: Math.max(root.width, holder.childrenRect.width + root.leftInset + root.rightInset)
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    // A hovering mouse drags by the handler below, not by the flick.
    interactive: !hover.hovered
    clip: true

    Item {
        id: holder
        x: root.leftInset
        height: root.height
        width: childrenRect.width
    }

    HoverHandler {
        id: hover
        acceptedDevices: PointerDevice.Mouse
        cursorShape: drag.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
    }

    PointHandler {
        id: drag
        acceptedDevices: PointerDevice.Mouse
        acceptedButtons: Qt.LeftButton
        property real lastX: 0
        onActiveChanged: if (active) lastX = point.scenePosition.x
        onPointChanged: {
            if (!active)
                return
            // In scene coordinates: the content moves under the handler.
            const x = point.scenePosition.x
            const dx = x - lastX
            lastX = x
            root.contentX = PlanViewRules.dragScrollOffset(root.contentX, dx, 0,
                                                           root.contentWidth - root.width)
        }
    }
}
