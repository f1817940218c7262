import QtQuick
import Tessera

// One toast on screen: grows, fades and slides in, plays back out when it leaves the queue, and
// handles the swipe that dismisses it.
Item {
    id: entry

    required property int entryKey
    required property string toastId
    required property string summary
    required property string detail
    required property bool hasDetail
    required property int severity
    required property int repeatCount
    required property bool exiting
    property int animationDuration: 300

    signal removed()
    signal closeRequested()
    signal expandRequested()
    signal dismissRequested()

    // 0 = hidden, 1 = shown. Size and opacity follow it directly; the slide follows it curved.
    property real progress: 0
    property bool forward: true
    readonly property real curved: entry.forward ? 1 - Math.pow(1 - entry.progress, 3)
                                                 : Math.pow(entry.progress, 3)

    // The id itself is the key ("app-toast-<n>" from the message host).
    objectName: entry.toastId
    width: parent ? parent.width : 0
    height: (card.implicitHeight + 8) * entry.progress
    implicitHeight: height
    clip: true
    opacity: entry.progress
    enabled: entry.progress > 0.01

    PToastEntryState {
        id: gesture
        hasDetail: entry.hasDetail
        onExpandRequested: entry.expandRequested()
        onDismissRequested: entry.dismissRequested()
    }

    NumberAnimation {
        id: animation
        target: entry
        property: "progress"
        easing.type: Easing.Linear
        onFinished: entry.checkRemoved()
    }

    function play(toShown) {
        animation.stop();
        entry.forward = toShown;
        const target = toShown ? 1 : 0;
        const remaining = Math.abs(target - entry.progress);
        if (remaining <= 0) {
            entry.checkRemoved();
            return;
        }
        animation.to = target;
        animation.duration = Math.round(entry.animationDuration * remaining);
        animation.start();
    }

    function checkRemoved() {
        if (entry.exiting && entry.progress <= 0)
            entry.removed();
    }

    Component.onCompleted: {
        entry.progress = entry.exiting ? 1 : 0;
        entry.play(!entry.exiting);
    }
    onExitingChanged: entry.play(!entry.exiting)

    ToastCard {
        id: card
        width: entry.width
        toastId: entry.toastId
        summary: entry.summary
        detail: entry.detail
        hasDetail: entry.hasDetail
        severity: entry.severity
        repeatCount: entry.repeatCount
        expanded: gesture.expanded
        onCloseRequested: entry.closeRequested()
        onTapped: gesture.expand()
        transform: Translate {
            x: (1 - entry.curved) * entry.width
            y: gesture.dragOffset
        }
    }

    DragHandler {
        id: drag
        target: null
        xAxis.enabled: false
        property real lastY: 0
        property real velocityY: 0
        onActiveChanged: {
            if (drag.active) {
                drag.lastY = 0;
                drag.velocityY = 0;
                gesture.dragStart();
            } else {
                gesture.dragEnd(drag.velocityY);
            }
        }
        onTranslationChanged: {
            if (!drag.active)
                return;
            gesture.dragUpdate(drag.translation.y - drag.lastY);
            drag.lastY = drag.translation.y;
            drag.velocityY = drag.centroid.velocity.y;
        }
        onCanceled: gesture.dragCancel()
    }
}
