import QtQuick
import QtQuick.Controls.Basic
import Tessera
import Corvanta.Shell
import Corvanta.DictationStudy

// The resize strip on the panel's left edge: the tab with its grip and the active line. A
// horizontal drag resizes the panel through the split pane's state.
Item {
    id: root
    required property DictationStudySplitPaneState paneState
    readonly property color accent: "#FF5B5CF6"
    readonly property bool active: root.paneState.handleActive

    objectName: "dictation-study-panel-resize-handle"
    width: 24

    DictationDrawerHandlePainter {
        objectName: "dictation-study-panel-drawer-handle"
        anchors.centerIn: parent
        width: 24
        height: 84
        fillColor: AppDesignTheme.surface
        outlineColor: root.active ? Qt.rgba(0x5B / 255, 0x5C / 255, 0xF6 / 255, 0.6) : "transparent"
        shadowColor: AppDesignTheme.isDark ? Qt.rgba(0, 0, 0, 0.16)
                                           : Qt.rgba(AppDesignTheme.shadow.r, AppDesignTheme.shadow.g,
                                                     AppDesignTheme.shadow.b, 0.08)
        PIcon {
            anchors.centerIn: parent
            glyph: "drag_indicator"
            size: 18
            color: root.active ? root.accent : AppDesignTheme.textSecondary
        }
    }
    Rectangle {
        objectName: "dictation-study-panel-resize-active-indicator"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 0
        height: parent.height
        border.width: root.active ? 1 : 0
        border.color: root.active ? root.accent : "transparent"
        color: "transparent"
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.SizeHorCursor
        onHoveredChanged: root.paneState.setHandleActive(hovered || root.paneState.resizing)
    }
    ToolTip {
        visible: hover.hovered && !root.paneState.resizing
        delay: 0
        y: -height - 4
        text: UiTexts.tr("common.drag.to.resizePanel")
    }
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        cursorShape: Qt.SizeHorCursor
        property real lastX: 0
        // The handler goes inactive before its grab is released; the first grab change after
        // that tells a release (an ungrab) from a cancel (a cancelled grab).
        property bool ending: false
        onActiveChanged: {
            if (active) {
                drag.ending = false
                drag.lastX = 0
                root.paneState.startResize()
                drag.follow()
            } else if (drag.centroid.pressedButtons & Qt.LeftButton) {
                // The grab was taken while the button was still down.
                root.paneState.cancelResize()
            } else {
                drag.ending = true
                Qt.callLater(drag.end, true)
            }
        }
        function end(release) {
            if (!drag.ending)
                return
            drag.ending = false
            if (release)
                root.paneState.finishResize(true)
            else
                root.paneState.cancelResize()
        }
        onGrabChanged: (transition, point) => {
            if (transition === PointerDevice.CancelGrabExclusive)
                drag.end(false)
            else if (transition === PointerDevice.UngrabExclusive)
                drag.end(true)
        }
        // The translation counts from the press, so the drag threshold is not lost.
        function follow() {
            const x = drag.activeTranslation.x
            root.paneState.updateResize(x - drag.lastX)
            drag.lastX = x
        }
        onActiveTranslationChanged: if (active) drag.follow()
    }
}
