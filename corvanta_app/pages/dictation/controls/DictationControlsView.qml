import QtQuick
import QtQuick.Layouts
import Corvanta.DictationPage
import Corvanta.DictationVoice

// The strip of playback controls: a centred pill on wider windows, the docked focus bar or the
// bottom bar on phones (or when the host asks for a compact form). Every form gives way to the
// soft keyboard.
Item {
    id: root

    property DictationPageScope scope
    property bool embeddedInFocusLayout: false
    property bool compact: false

    readonly property string form: root.scope ? root.scope.controlsForm(root.compact) : "desktop"
    readonly property bool keyboardVisible: root.scope ? root.scope.keyboardVisible : false
    readonly property int controlsMode: root.scope ? root.scope.controlsMode : 0
    readonly property bool listMode: root.scope ? root.scope.activeMode === "list" : false

    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: parent.width
        sourceComponent: root.form === "desktop" ? desktop
                         : root.form === "mobileFocusDocked" ? docked : bottomBar
    }

    Component {
        id: desktop
        Item {
            objectName: root.keyboardVisible ? "dictation-desktop-controls-hidden"
                                             : "dictation-desktop-bottom-pill"
            readonly property bool wide: root.scope ? root.scope.desktopControlsWide(root.width) : false
            implicitHeight: root.keyboardVisible ? 0 : controls.implicitHeight
            DictationPlaybackControls {
                id: controls
                visible: !root.keyboardVisible
                anchors.horizontalCenter: parent.horizontalCenter
                height: implicitHeight
                scope: root.scope
                mode: root.controlsMode
                compact: false
                recordCurrentAttempt: true
                focusListInputOnPlay: true
                studyPanelAction: parent.wide ? function() { root.scope.openStudyPanel() } : null
                studyPanelOpen: parent.wide && root.scope !== null && root.scope.showStudyPanel
                playButtonKey: "dictation-bottom-play-button"
                voicePopupEnabled: root.scope !== null && root.scope.activeMode === "focus"
            }
            // The inline panel belongs to the compact forms: switching to this one closes it.
            Component.onCompleted: if (voiceHost.voiceInputOn) Qt.callLater(voiceHost.closeForKeyboard)
        }
    }

    DictationVoiceInputHost {
        id: voiceHost
        session: root.scope ? root.scope.session : null
    }

    Component {
        id: docked
        CompactControls {}
    }
    Component {
        id: bottomBar
        Item {
            readonly property bool hidden: root.keyboardVisible
                                           && (root.listMode || (root.scope && root.scope.usesTokenizedInput))
            objectName: hidden ? "dictation-bottom-controls-hidden" : "dictation-mobile-focus-controls-card"
            implicitHeight: hidden ? 0 : compactControls.implicitHeight
            CompactControls {
                id: compactControls
                visible: !parent.hidden
                width: parent.width
            }
        }
    }

    // The compact controls: collapsed to nothing while the keyboard is up in focus mode.
    // The compact audio panel sits above them in the docked bar, and in the bottom bar only
    // for tokenized input.
    component CompactControls: Item {
        id: compactRoot
        readonly property bool collapsed: root.keyboardVisible && root.scope !== null
                                          && root.scope.activeMode === "focus"
        readonly property bool audioPanelShown: root.form === "mobileFocusDocked"
                                                || (root.scope !== null && root.scope.usesTokenizedInput)
        objectName: compactRoot.collapsed ? "dictation-mobile-controls-collapsed"
                                          : "dictation-mobile-bottom-bar"
        width: parent ? parent.width : 0
        implicitHeight: audioPanel.height + (compactRoot.collapsed ? 0 : bar.implicitHeight)
        clip: true
        Behavior on implicitHeight {
            NumberAnimation { duration: 240; easing.type: Easing.OutCubic }
        }
        DictationCompactAudioPanel {
            id: audioPanel
            visible: compactRoot.audioPanelShown
            width: parent.width
            height: visible ? implicitHeight : 0
            session: root.scope ? root.scope.session : null
            keyboardVisible: root.keyboardVisible
            pageWidth: root.scope ? root.scope.windowWidth : width
        }
        DictationPlaybackControls {
            id: bar
            objectName: "dictation-mobile-controls-transition"
            enabled: !compactRoot.collapsed
            y: audioPanel.height
            width: parent.width
            height: implicitHeight
            opacity: compactRoot.collapsed ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 240 } }
            scope: root.scope
            mode: root.controlsMode
            compact: true
            recordCurrentAttempt: true
            focusListInputOnPlay: true
            studyPanelAction: root.listMode ? function() { root.scope.openStudyPanel() } : null
            studyPanelOpen: false
            playButtonKey: "dictation-bottom-play-button"
        }
    }
}
