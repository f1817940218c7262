import QtQuick
import Tessera
import Corvanta.Shell

// The audio button's glyph: `icon` while idle, and while `playing` the volume glyph stepping
// through its three frames every 720 ms. The switch scales the new glyph in over 180 ms.
Item {
    id: root

    property bool playing: false
    property string icon: "volume_up"
    property var color: undefined
    property real size: 24

    readonly property color effectiveColor: root.color !== undefined ? root.color
                                                                     : AppDesignTheme.primary

    implicitWidth: root.size
    implicitHeight: root.size

    PIcon {
        objectName: root.icon
        anchors.centerIn: parent
        glyph: root.icon
        size: root.size
        color: root.effectiveColor
        scale: root.playing ? 0 : 1
        visible: scale > 0
        Behavior on scale {
            NumberAnimation { duration: 180; easing.type: root.playing ? Easing.InQuad : Easing.OutQuad }
        }
    }

    Item {
        id: volume
        objectName: "audio-playback-playing-icon"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        scale: root.playing ? 1 : 0
        visible: scale > 0
        Behavior on scale {
            NumberAnimation { duration: 180; easing.type: root.playing ? Easing.OutQuad : Easing.InQuad }
        }

        property real progress: 0
        readonly property int frame: AppDesignTokens.audioVolumeFrame(volume.progress)

        // Each showing starts again at the first glyph.
        NumberAnimation on progress {
            id: cycle
            from: 0
            to: 1
            duration: AppDesignTokens.audioVolumeCycleMs
            loops: Animation.Infinite
            running: root.playing && volume.visible
        }
        Connections {
            target: root
            function onPlayingChanged() {
                if (root.playing) {
                    volume.progress = 0
                    cycle.restart()
                }
            }
        }

        Text {
            objectName: "audio-playback-frame-" + volume.frame
            anchors.centerIn: parent
            text: AppDesignTokens.audioVolumeGlyph(volume.frame)
            textFormat: Text.PlainText
            font.family: TesseraIcons.lucideFamily
            font.pixelSize: root.size
            color: root.effectiveColor
        }
    }
}
