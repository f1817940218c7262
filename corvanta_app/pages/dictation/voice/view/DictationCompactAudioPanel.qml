import QtQuick
import Corvanta.DictationVoice

// The compact audio panel of narrow layouts: the voice panel unfolding downward while voice
// input is on and the keyboard is down, at once while the keyboard is up.
Item {
    id: root
    objectName: "dictation-compact-audio-panel"

    property var session: null
    property bool keyboardVisible: false
    property real pageWidth: width

    DictationVoiceInputHost {
        id: host
        session: root.session
    }

    readonly property real target: host.voiceInputOn && !root.keyboardVisible && !host.listMode ? 1 : 0
    property real openness: target
    Behavior on openness {
        enabled: !root.keyboardVisible
        NumberAnimation { duration: 360; easing.type: Easing.InOutCubic }
    }

    implicitHeight: loader.item ? (loader.item.implicitHeight + 25) * openness : 0
    clip: true
    enabled: openness >= 0.99

    Loader {
        id: loader
        y: 10
        width: root.width
        active: root.openness > 0 || root.target > 0
        sourceComponent: DictationVoiceInputModule {
            width: loader.width
            session: root.session
            showNextWordButton: host.voiceInputOn
            pageWidth: root.pageWidth
        }
    }
}
