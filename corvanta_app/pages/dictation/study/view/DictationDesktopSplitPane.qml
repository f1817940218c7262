import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.DictationStudy

// The workspace on the left and the study panel on the right. The panel slides in and out in
// 220 ms with the workspace's right edge in step, and a drag on its handle resizes it (the
// width lands at most once per frame). On a phone only `phoneContent` is shown.
Item {
    id: root

    // The study controller (DictationStudyController).
    property QtObject controller: null
    property Component workspace: null
    property Component panel: null
    property Component phoneContent: null
    property bool phone: false
    property bool outlined: false
    property bool flat: false
    property int revisionKey: 0
    // Null: the setting decides.
    property var visibilityOverride: null
    readonly property alias paneState: state

    clip: true
    onRevisionKeyChanged: {
        workspaceLoader.active = false
        workspaceLoader.active = Qt.binding(() => !root.phone)
    }

    DictationStudySplitPaneState {
        id: state
        controller: root.controller
        slotWidth: root.width
        visibilityOverride: root.visibilityOverride
        dark: AppDesignTheme.isDark
        window: root.Window.window
    }

    Loader {
        objectName: "dictation-study-phone-content"
        anchors.fill: parent
        active: root.phone
        sourceComponent: root.phoneContent
    }

    Item {
        anchors.fill: parent
        visible: !root.phone

        Item {
            id: workspaceSlot
            objectName: "dictation-study-workspace-slot"
            x: 0
            y: 0
            height: parent.height
            // The right edge follows the panel container's left edge as it slides.
            width: Math.max(0, Math.min(root.width, container.x + 23))
            Rectangle {
                objectName: "dictation-study-left-card"
                anchors.fill: parent
                color: root.flat ? "transparent" : AppDesignTheme.surface
                radius: !root.flat && root.outlined ? 12 : 0
                border.width: !root.flat && root.outlined ? 1 : 0
                border.color: AppDesignTheme.border
                clip: !root.flat && root.outlined
                Loader {
                    id: workspaceLoader
                    objectName: "dictation-study-workspace"
                    anchors.fill: parent
                    // Built once; only a new revision key builds it again.
                    active: !root.phone
                    sourceComponent: root.workspace
                }
            }
        }

        Item {
            id: container
            objectName: "dictation-study-panel-container"
            readonly property real panelWidth: state.panelWidth
            property bool sliding: slide.running
            width: panelWidth + 23
            height: parent.height
            visible: state.drawerMounted
            enabled: state.panelVisible
            x: state.panelVisible ? root.width - width : root.width
            Behavior on x {
                enabled: !state.resizing
                NumberAnimation {
                    id: slide
                    duration: 220
                    easing.type: Easing.OutCubic
                    onRunningChanged: if (!running) state.slideFinished()
                }
            }
            onXChanged: if (!slide.running && !state.panelVisible) state.slideFinished()

            DictationRightPanelShadowPainter {
                objectName: "dictation-study-panel-shadow"
                x: 23
                width: container.panelWidth
                height: parent.height
                radius: 16
                color: AppDesignTheme.isDark ? Qt.rgba(0, 0, 0, 0.28)
                                             : Qt.rgba(AppDesignTheme.shadow.r, AppDesignTheme.shadow.g,
                                                       AppDesignTheme.shadow.b, 0.14)
                elevation: AppDesignTheme.isDark ? 4 : 6
            }
            Rectangle {
                id: card
                objectName: "dictation-study-right-card"
                x: 23
                width: container.panelWidth
                height: parent.height
                radius: 16
                color: AppDesignTheme.surface
                clip: true
                antialiasing: true
                // While a drag narrows the panel its content keeps the start width, aligned
                // right and clipped, so it is not laid out again on each frame.
                readonly property real contentWidth:
                    state.resizing && container.panelWidth < state.dragStartWidth - 0.1
                    ? state.dragStartWidth : container.panelWidth
                Loader {
                    objectName: "dictation-study-panel-host"
                    x: card.width - width
                    width: card.contentWidth
                    height: parent.height
                    active: state.drawerMounted && !root.phone
                    sourceComponent: root.panel
                }
            }
            DictationDrawerHandle {
                paneState: state
                height: parent.height
            }
        }
    }
}
