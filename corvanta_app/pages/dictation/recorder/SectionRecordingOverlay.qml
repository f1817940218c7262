import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Tessera
import Corvanta.Shell
import Corvanta.SectionRecorder

// The status pill of a typing run, centred at the top of the window: a blinking dot, the state,
// the time, the progress, pause or resume, and stop. It reads everything from the recorder.
Item {
    id: root

    // What lies behind the pill, blurred through it; none draws the fill alone.
    property Item backdrop: null
    property alias overlayState: overlayState
    readonly property bool softwareScene: GraphicsInfo.api === GraphicsInfo.Software
    readonly property color stateColour: overlayState.videoRecording ? "#EF4444" : "#F59E0B"

    objectName: "section-recording-overlay"
    anchors.fill: parent
    visible: overlayState.shown

    SectionRecordingOverlayState { id: overlayState }

    Item {
        id: pill
        objectName: "section-recording-overlay-pill"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: row.implicitWidth + 32
        height: 48

        Rectangle {
            id: shape
            anchors.fill: parent
            radius: 24
            color: "black"
            visible: false
        }
        PDropShadow {
            visible: !root.softwareScene
            anchors.fill: parent
            source: shape
            verticalOffset: 4
            radius: 12
            samples: 25
            color: "#33000000"
        }
        Item {
            id: frost
            objectName: "section-recording-overlay-blur"
            anchors.fill: parent
            readonly property bool active: !root.softwareScene && root.backdrop !== null
            visible: active
            layer.enabled: active
            layer.effect: Effects.OpacityMask { maskSource: shape }
            ShaderEffectSource {
                id: behind
                anchors.fill: parent
                visible: false
                sourceItem: parent.active ? root.backdrop : null
                sourceRect: parent.active ? pill.mapToItem(root.backdrop, 0, 0, pill.width, pill.height)
                                          : Qt.rect(0, 0, 0, 0)
                live: true
            }
            PGaussianBlur {
                anchors.fill: parent
                source: behind
                deviation: 12
                radius: 24
                samples: 49
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            // Without the blur (the software renderer) the fill alone keeps the pill legible.
            readonly property real fillAlpha: frost.active ? 0.72 : 0.95
            color: AppDesignTheme.isDark ? Qt.rgba(0.1, 0.1, 0.12, fillAlpha) : Qt.rgba(1, 1, 1, fillAlpha)
            border.color: AppDesignTheme.border
        }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10

            Rectangle {
                id: dot
                objectName: "section-recording-overlay-dot"
                anchors.verticalCenter: parent.verticalCenter
                width: 10; height: 10; radius: 5
                color: root.stateColour
                property real blink: 1
                opacity: overlayState.paused ? 0.4 : blink
                SequentialAnimation on blink {
                    running: dot.visible && !overlayState.paused
                    loops: Animation.Infinite
                    NumberAnimation { from: 1; to: 0; duration: 900 }
                    NumberAnimation { from: 0; to: 1; duration: 900 }
                }
            }
            PText {
                objectName: "section-recording-overlay-status"
                anchors.verticalCenter: parent.verticalCenter
                text: overlayState.statusText
                textFormat: Text.PlainText
                translate: false
                color: root.stateColour
                font.weight: Font.Bold
                font.letterSpacing: 0.8
            }
            PText {
                id: timeLabel
                objectName: "section-recording-overlay-time"
                anchors.verticalCenter: parent.verticalCenter
                text: overlayState.timeText
                textFormat: Text.PlainText
                translate: false
                // Fixed-width figures: Qt 6.4 sets no font features, so the time gets the width
                // of its widest digits and keeps it while it counts.
                width: Math.max(implicitWidth, widest.advanceWidth)
                horizontalAlignment: Text.AlignHCenter
                TextMetrics {
                    id: widest
                    font: timeLabel.font
                    text: overlayState.timeText.replace(/[0-9]/g, "8")
                }
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1; height: 12
                color: AppDesignTheme.border
            }
            PText {
                objectName: "section-recording-overlay-progress"
                anchors.verticalCenter: parent.verticalCenter
                text: overlayState.progressText
                textFormat: Text.PlainText
                translate: false
                color: AppDesignTheme.textSecondary
            }
            PButton {
                objectName: "section-recording-overlay-pause"
                anchors.verticalCenter: parent.verticalCenter
                icon: overlayState.paused ? "play_arrow" : "pause"
                iconOnly: true
                text: true
                onPressed: overlayState.togglePause()
            }
            PButton {
                objectName: "section-recording-overlay-stop"
                anchors.verticalCenter: parent.verticalCenter
                icon: "stop"
                iconOnly: true
                text: true
                severity: PSeverity.Danger
                onPressed: overlayState.stop()
            }
        }
    }
}
