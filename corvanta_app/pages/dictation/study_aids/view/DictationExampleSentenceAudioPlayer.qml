import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// A sentence's audio: play or pause, the time, the progress and close, with the sentence (or
// the error) below.
Item {
    id: root

    // ExampleSentenceAudioPlayerState, owned by this item.
    property QtObject playerState: null
    signal closeRequested()

    implicitWidth: 308
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 4
        RowLayout {
            objectName: "example-audio-controls"
            Layout.fillWidth: true
            spacing: 6
            PButton {
                objectName: "example-audio-toggle"
                iconOnly: true
                text: true
                icon: root.playerState && root.playerState.playing && !root.playerState.completed
                      ? "pause" : "play_arrow"
                iconSize: 16
                loading: root.playerState ? root.playerState.loading : true
                disabled: !root.playerState || root.playerState.loading
                          || root.playerState.errorText.length > 0
                tooltip: root.playerState && root.playerState.playing && !root.playerState.completed
                         ? UiTexts.tr("common.pause") : UiTexts.tr("common.play")
                onPressed: if (root.playerState) root.playerState.togglePlayback()
            }
            Text {
                Layout.preferredWidth: 72
                text: root.playerState ? root.playerState.timeText : "0:00 / 0:00"
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: ThemeController.design.textSecondary
            }
            Slider {
                objectName: "example-audio-progress"
                Layout.fillWidth: true
                from: 0
                to: Math.max(1, root.playerState ? root.playerState.durationMs : 1)
                value: Math.min(to, root.playerState ? root.playerState.positionMs : 0)
                enabled: root.playerState !== null && !root.playerState.loading
                         && root.playerState.errorText.length === 0
                onMoved: if (root.playerState) root.playerState.seek(Math.round(value))
            }
            PButton {
                objectName: "example-audio-close"
                iconOnly: true
                text: true
                icon: "close"
                iconSize: 15
                tooltip: UiTexts.tr("common.close")
                onPressed: {
                    if (root.playerState)
                        root.playerState.close()
                    root.closeRequested()
                }
            }
        }
        Text {
            objectName: "example-audio-status"
            Layout.fillWidth: true
            text: root.playerState ? root.playerState.statusLine : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            color: root.playerState && root.playerState.errorText.length > 0
                   ? ThemeController.design.danger : ThemeController.design.textSecondary
        }
    }
}
