import QtQuick
import QtQuick.Controls.Basic
import Corvanta.Shell
import Corvanta.PersonalVocabulary

// One card of a reorderable list: holding it still shows a hint 80 ms before the list's hold
// (500 ms) starts the drag. It listens to the raw pointer only, so the card's own taps and the
// list's drag keep working.
Item {
    id: root

    // The card's position in its reorderable list; -1 when it cannot be dragged.
    property int reorderIndex: -1
    property string message: ""
    default property alias content: holder.data
    readonly property bool hintVisible: hint.hintVisible

    // After a long press the card follows the pointer until it is lifted.
    property bool dragging: false
    // The scene position is where the pointer went down, so a lifted copy can keep its grab point.
    signal dragRequested(int index, point scenePosition)
    signal dragMoved(point scenePosition)
    signal dragReleased(point scenePosition)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Accessible.description: root.message

    LongPressHintState { id: hint }

    Item {
        id: holder
        anchors.fill: parent
    }

    PointHandler {
        id: pointer
        acceptedButtons: Qt.LeftButton
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        property point lastScenePosition
        property point pressScenePosition
        onActiveChanged: {
            if (active) {
                pressScenePosition = point.scenePosition
                lastScenePosition = point.scenePosition
                hint.pointerDown(point.id, point.scenePosition.x, point.scenePosition.y)
            } else {
                hint.pointerFinished(point.id)
                if (root.dragging) {
                    root.dragging = false
                    root.dragReleased(lastScenePosition)
                }
            }
        }
        onPointChanged: if (active) {
            lastScenePosition = point.scenePosition
            hint.pointerMove(point.id, point.scenePosition.x, point.scenePosition.y)
            if (root.dragging)
                root.dragMoved(point.scenePosition)
        }
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        longPressThreshold: 0.5
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        onLongPressed: if (root.reorderIndex >= 0) {
            root.dragging = true
            root.dragRequested(root.reorderIndex, pointer.pressScenePosition)
        }
    }

    // Made only while it shows: a list's cards are made together, and each hint's text laid
    // out with them added up at a large vocabulary.
    Loader {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        active: hint.hintVisible
        sourceComponent: Rectangle {
            objectName: "long-press-reorder-hint"
            radius: 6
            color: "#E6202124"
            width: hintText.implicitWidth + 16
            height: hintText.implicitHeight + 8
            Text {
                id: hintText
                anchors.centerIn: parent
                text: root.message
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
            }
        }
    }
}
