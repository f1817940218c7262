import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationVoice

// The voice input panel: the word's audio as a strip, the record controls with the
// recognition language, and the learner's recording as a second strip.
Item {
    id: root
    objectName: "dictation-voice-input-module"

    property var session: null
    // The desktop popup records with the popup's controller, the other hosts with the docked one.
    property bool popup: false
    property bool showInputControls: true
    property bool showNextWordButton: false
    property bool showSurfaceBackground: true
    property real pageWidth: width

    readonly property alias panel: panel
    readonly property bool showRecordingStrip: root.showInputControls
    implicitHeight: content.implicitHeight + 20

    DictationVoicePanelModel {
        id: panel
        session: root.session
        popup: root.popup
        shown: root.visible
    }

    Rectangle {
        anchors.fill: parent
        visible: root.showSurfaceBackground
        radius: 8
        color: AppDesignTheme.surface
    }

    ColumnLayout {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: Math.min(600, root.width - 20)
        spacing: 0

        WaveformTrack {
            objectName: "voice-original-waveform"
            Layout.fillWidth: true
            Layout.preferredHeight: 68
            recordingKind: false
            phase: panel.referencePhase
            timelineMs: panel.referenceTimelineMs
            levels: panel.referenceLevels
            selectionStartMs: panel.referenceSelectionStartMs
            selectionEndMs: panel.referenceSelectionEndMs
            cursorMs: panel.referenceCursorMs
            playbackCompleted: panel.referenceCompleted
            // Not while recording: a play would end the recording.
            interactive: panel.referenceAvailable && !panel.recording
            onWidthReported: w => panel.setTrackWidth(w)
            onTapped: fraction => panel.playReference(fraction)
            onDragStarted: (x, w) => panel.beginReferenceSelection(x, w)
            onDragMoved: (x, w) => panel.updateReferenceSelection(x, w)
        }

        Item {
            visible: root.showInputControls
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 36 : 0
            Accessible.ignored: true

            RowLayout {
                anchors.fill: parent
                spacing: 8

                Row {
                    spacing: 8
                    Layout.alignment: Qt.AlignVCenter
                    PButton {
                        objectName: "voice-record-button"
                        label: UiTexts.tr(panel.recordLabelKey)
                        tooltip: label
                        icon: panel.recording ? "stop" : "mic"
                        severity: PSeverity.Primary
                        disabled: !panel.recordEnabled
                        onPressed: panel.toggleRecording()
                    }
                    PButton {
                        objectName: "voice-next-word-button"
                        visible: root.showNextWordButton
                        label: UiTexts.tr("common.next.word")
                        tooltip: label
                        icon: "skip_next"
                        severity: PSeverity.Secondary
                        onPressed: panel.nextWord()
                    }
                    PButton {
                        objectName: "voice-pause-button"
                        visible: panel.recording
                        label: UiTexts.tr(panel.paused ? "common.resume.practice.timer" : "common.pause")
                        tooltip: label
                        icon: panel.paused ? "play_arrow" : "pause"
                        severity: PSeverity.Secondary
                        onPressed: panel.togglePause()
                    }
                }

                Row {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    topPadding: 3
                    bottomPadding: 3
                    spacing: 8
                    DictationRecognitionLanguageButton {
                        languageCode: panel.recognitionLanguage
                        pageWidth: root.pageWidth
                        onSelected: code => panel.selectRecognitionLanguage(code)
                    }
                    DictationRecognitionProgress {
                        objectName: "voice-recognition-progress"
                        visible: panel.recognizing
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        Item {
            id: recordingBox
            Layout.fillWidth: true
            readonly property bool shown: root.showRecordingStrip
            Layout.preferredHeight: shown ? 68 : 0
            clip: true
            Behavior on Layout.preferredHeight {
                NumberAnimation { duration: 160; easing.type: Easing.OutCubic }
            }

            WaveformTrack {
                objectName: "voice-recording-waveform"
                visible: recordingBox.shown
                width: parent.width
                height: 68
                recordingKind: true
                phase: panel.recordingPhase
                timelineMs: panel.recordingTimelineMs
                levels: panel.recordingLevels
                selectionStartMs: panel.recordingSelectionStartMs
                selectionEndMs: panel.recordingSelectionEndMs
                cursorMs: panel.recordingCursorMs
                playbackCompleted: panel.recordingCompleted
                recordingProgress: panel.recordingProgress
                interactive: !panel.recording
                onWidthReported: w => panel.setTrackWidth(w)
                onTapped: fraction => panel.playRecording(fraction)
                onDragStarted: (x, w) => panel.beginRecordingSelection(x, w)
                onDragMoved: (x, w) => panel.updateRecordingSelection(x, w)
            }
        }
    }
}
