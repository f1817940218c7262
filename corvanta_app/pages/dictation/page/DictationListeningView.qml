import QtQuick
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.DictationPage

// The listen-only view until the playback views land: the top bar and the listening controls.
Rectangle {
    id: root
    objectName: "dictation-listening-view"

    property DictationPageScope scope

    color: AppDesignTheme.isDark ? AppDesignTheme.canvas : "white"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        DictationTopBar {
            scope: root.scope
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
        DictationPlaybackControls {
            scope: root.scope
            mode: 4
            compact: root.scope ? root.scope.isPhone : false
            recordCurrentAttempt: false
            focusListInputOnPlay: false
            studyPanelOpen: false
            playButtonKey: "dictation-listening-play-pause"
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
