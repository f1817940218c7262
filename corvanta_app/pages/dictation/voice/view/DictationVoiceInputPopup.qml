import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Corvanta.Shell
import Corvanta.DictationVoice

// The desktop voice popup, anchored on the voice button: the voice panel with the next-word
// button, recording with the popup's own controller. Its panel lives while it is open.
Popup {
    id: root
    objectName: "dictation-focus-voice-input-popup"

    property var session: null
    readonly property string label: UiTexts.tr("common.open.voice.input")

    DictationVoiceInputHost {
        id: host
        session: root.session
    }

    width: 400 + leftPadding + rightPadding
    padding: 8
    modal: false
    focus: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    // The arrow side: below the anchor, centred on it.
    x: parent ? (parent.width - width) / 2 : 0
    y: -height - 10

    onOpened: host.popupChanged(true)
    onClosed: host.popupChanged(false)

    contentItem: Loader {
        active: root.opened || root.visible
        sourceComponent: DictationVoiceInputModule {
            objectName: "dictation-focus-voice-input-module"
            width: 400
            session: root.session
            popup: true
            showNextWordButton: true
            pageWidth: root.parent && root.parent.Window.window ? root.parent.Window.window.width : 1000
        }
    }
    background: Rectangle {
        radius: 12
        color: AppDesignTheme.surface
        border.color: AppDesignTheme.border
    }
}
