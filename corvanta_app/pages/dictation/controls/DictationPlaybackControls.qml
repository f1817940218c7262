import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage
import Corvanta.DictationVoice

// The row of playback buttons; the entries by mode come from the scope, the presses go to the
// session's collaborators through it.
Item {
    id: root

    property DictationPageScope scope
    property int mode: 0
    property bool compact: false
    property bool recordCurrentAttempt: true
    property bool focusListInputOnPlay: true
    property var playlistAction: null
    property var studyPanelAction: null
    property bool studyPanelOpen: false
    property string playButtonKey: "dictation-bottom-play-button"
    // The desktop form in focus mode: the voice button opens the voice popup on itself.
    property bool voicePopupEnabled: false
    readonly property alias voicePopup: voicePopup

    readonly property bool paused: root.scope ? root.scope.practicePaused : true
    readonly property var metrics: root.scope ? root.scope.playbackMetrics(root.compact)
                                              : ({ gap: 25, playGap: 20, playDiameter: 65,
                                                   playIcon: 34, button: 40, buttonIcon: 30 })
    readonly property var entries: root.scope
        ? root.scope.playbackActions(root.mode, root.compact, typeof root.studyPanelAction === "function",
                                     typeof root.playlistAction === "function", root.studyPanelOpen)
        : []

    implicitWidth: row.implicitWidth
    implicitHeight: root.entries.length > 0 ? root.metrics.playDiameter : 0

    function press(name, anchor) {
        if (!root.scope)
            return
        if (name === "voice" && root.voicePopupEnabled && anchor) {
            voicePopup.parent = anchor
            if (voicePopup.opened)
                voicePopup.close()
            else
                voicePopup.open()
            return
        }
        switch (name) {
        case "previous": root.scope.previousWord(); break
        case "next": root.scope.nextWord(root.recordCurrentAttempt); break
        case "playPause": root.scope.togglePlayback(root.focusListInputOnPlay); break
        case "speed": root.scope.openPlaybackSettings(); break
        case "voice": root.scope.toggleVoiceInput(); break
        case "clear": root.scope.clearInput(); break
        case "studyPanel": if (typeof root.studyPanelAction === "function") root.studyPanelAction(); break
        case "playlist": if (typeof root.playlistAction === "function") root.playlistAction(); break
        }
    }

    function iconOf(name) {
        switch (name) {
        case "previous": return "skip_previous"
        case "next": return "skip_next"
        case "speed": return "speed"
        case "voice": return root.scope && root.scope.voiceActive ? "mic" : "mic_none"
        case "studyPanel": return "view_sidebar"
        case "clear": return "close"
        case "playlist": return "playlist_play"
        }
        return ""
    }

    // Compact rows spread from edge to edge; the others sit centred at their own width.
    RowLayout {
        id: row
        anchors.centerIn: root.compact ? undefined : parent
        width: root.compact ? root.width : implicitWidth
        height: parent.height
        spacing: 0

        Repeater {
            model: root.entries
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                readonly property bool isPlay: cell.modelData.isPlay
                readonly property bool nextIsPlay: cell.index + 1 < root.entries.length
                                                   && root.entries[cell.index + 1].isPlay
                readonly property real after: cell.index + 1 >= root.entries.length ? 0
                    : (cell.isPlay || cell.nextIsPlay ? root.metrics.playGap : root.metrics.gap)
                implicitWidth: (cell.isPlay ? root.metrics.playDiameter : root.metrics.button)
                               + (root.compact ? 0 : cell.after)
                implicitHeight: root.metrics.playDiameter
                Layout.fillWidth: root.compact
                Layout.alignment: Qt.AlignVCenter

                Rectangle {
                    objectName: cell.isPlay ? root.playButtonKey : ""
                    visible: cell.isPlay
                    width: root.metrics.playDiameter
                    height: width
                    radius: width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.horizontalCenter: root.compact ? parent.horizontalCenter : undefined
                    gradient: Gradient {
                        orientation: Gradient.Vertical
                        // The theme's accent, lighter at the top.
                        GradientStop { position: 0; color: Qt.lighter(AppDesignTheme.primary, 1.18) }
                        GradientStop { position: 1; color: AppDesignTheme.primary }
                    }
                    PIcon {
                        anchors.centerIn: parent
                        glyph: root.paused ? "play_arrow" : "pause"
                        size: root.metrics.playIcon
                        color: AppDesignTheme.onPrimary
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.press("playPause")
                    }
                }
                PButton {
                    id: entryButton
                    objectName: cell.isPlay ? "" : cell.modelData.key
                    visible: !cell.isPlay
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.horizontalCenter: root.compact ? parent.horizontalCenter : undefined
                    icon: cell.isPlay ? "" : root.iconOf(cell.modelData.name)
                    iconOnly: true
                    iconSize: root.metrics.buttonIcon
                    size: PSize.Large
                    readonly property bool activeVoice: cell.modelData.name === "voice"
                                                        && root.scope !== null && root.scope.voiceActive
                    severity: activeVoice ? PSeverity.Primary : PSeverity.Secondary
                    text: !activeVoice
                    tooltip: cell.modelData.tooltip
                    implicitWidth: root.metrics.button
                    implicitHeight: root.metrics.button
                    style: PButtonStyle { fixedSize: Qt.size(root.metrics.button, root.metrics.button) }
                    onPressed: root.press(cell.modelData.name, entryButton)
                }
            }
        }
    }

    DictationVoiceInputPopup {
        id: voicePopup
        session: root.scope ? root.scope.session : null
    }
}
