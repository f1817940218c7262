import QtQuick
import Corvanta.Shell

// The status cell at the end of a row: the audio icon, animated while playing.
DictationCell {
    id: root

    property string icon: "volume_up"
    property color iconColour: AppDesignTheme.primary
    property bool playing: false

    width: 44
    bordered: true
    tappable: true
    backgroundColour: AppDesignTheme.resolveAlpha(iconColour, 0.16, 0.08)

    AnimatedAudioPlaybackIcon {
        anchors.centerIn: parent
        playing: root.playing
        icon: root.icon
        size: 18
        color: root.iconColour
    }
}
