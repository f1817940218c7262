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
            hintText: ""
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(root.width - 40, 480)
            onChanged: text => {
                if (root.scope)
                    root.scope.setAnswerText(text, input.editor.cursorPosition, input.composing)
            }
            onSubmitted: if (root.scope) root.scope.submitAnswer()
        }
        DictationControlsView {
            objectName: "dictation-focus-embedded-controls"
            visible: root.scope !== null && root.scope.isPhone && root.surface === "focus"
                     && !root.scope.keyboardVisible
            scope: root.scope
            embeddedInFocusLayout: true
            compact: true
            Layout.fillWidth: true
        }
    }

    // The session clears the field after an answer; the field follows without reporting back.
    Connections {
        target: root.scope
        function onAnswerTextChanged() {
            if (root.scope && input.text !== root.scope.answerText)
                input.setTextQuietly(root.scope.answerText)
        }
    }
}
