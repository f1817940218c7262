import QtQuick
import Tessera
import Corvanta.DictationVoice

// "Recognising" with cycling dots while a speech recognition runs.
PText {
    id: root
    objectName: "dictation-speech-recognition-progress"
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.PlainText
    text: progress.text

    DictationRecognitionProgressState { id: progress }
    Timer {
        interval: progress.tickMs
        running: root.visible
        repeat: true
        onTriggered: progress.tick()
    }
}
