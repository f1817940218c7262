import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.AnswerInput
import Corvanta.DictationPage

// The practice surface of the mode: the article view for an article, the list surface in list
// mode, the focus view otherwise; list and focus sit in a double-tap area that toggles playback.
// Until the practice surfaces land every mode shows the minimal focus surface below.
Item {
    id: root
    objectName: "dictation-mode-surface"

    property DictationPageScope scope
    readonly property string surface: root.scope ? root.scope.practiceSurface : "focus"

    TapHandler {
        objectName: "dictation-practice-flow-double-tap-area"
        enabled: root.surface !== "article"
        grabPermissions: PointerHandler.TakeOverForbidden
        gesturePolicy: TapHandler.DragThreshold
        onDoubleTapped: if (root.scope) root.scope.togglePlayback(false)
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width, 560)
        spacing: 18

        PText {
            objectName: "dictation-focus-position"
            text: root.scope ? root.scope.positionText : ""
            textFormat: Text.PlainText
            color: AppDesignTheme.textSecondary
            Layout.alignment: Qt.AlignHCenter
        }
        DoubleLayerInput {
            id: input
            objectName: "focusModeInput"
            fontSize: 34
            showComparison: false
            showUnderline: true
            hintText: ""
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(root.width - 40, 480)
            onChanged: text => {
                if (root.scope)
                    root.scope.setAnswerText(text, input.editor.cursorPosition, input.composing)
            }
            onSubmitted: if (root.scope) root.scope.submitAnswer()
        }
        Loader {
            active: root.scope !== null && root.scope.isPhone && root.surface === "focus"
                    && !root.scope.keyboardVisible
            Layout.fillWidth: true
            Layout.preferredHeight: item ? item.implicitHeight : 0
            sourceComponent: DictationControlsView {
                objectName: "dictation-focus-embedded-controls"
                scope: root.scope
                embeddedInFocusLayout: true
                compact: true
            }
        }
    }

    // The session clears the field after an answer; the field follows without reporting back,
    // once the key that caused it has been handled.
    function syncField() {
        if (root.scope && input.text !== root.scope.answerText)
            input.setTextQuietly(root.scope.answerText)
    }
    Connections {
        target: root.scope
        function onAnswerTextChanged() { Qt.callLater(root.syncField) }
    }
}
