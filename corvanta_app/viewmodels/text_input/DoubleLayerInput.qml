import QtQuick
import Tessera
import Corvanta.AnswerInput

// The answer field: a real TextEdit whose letters are transparent over a painted layer that
// draws them coloured against the target, with the preedit underlined.
FocusScope {
    id: root

    property string targetText
    property real fontSize: 19
    property real letterSpacing: 0.5
    property bool showComparison: true
    // The text stands as a given answer (under review), not one being typed.
    property bool answerGiven: false
    property bool showUnderline: false
    property bool leftAligned: false
    property string hintText
    property bool hideHintWhileFocused: true
    property real minWidth: 0
    property real maxUnderlineWidth: 0
    property color matchColour: "#5B6CFF"
    property color textColour: "#1F1F2E"
    property color mutedTextColour: "#7B7F8F"
    property alias submitOnEditingComplete: inputState.submitOnEditingComplete
    // The owner listens to editingComplete: the done key then never inserts a newline.
    property bool handlesEditingComplete: false
    property alias text: editor.text
    readonly property alias editor: editor
    readonly property bool composing: editor.inputMethodComposing
    // function(event, released) -> consumed; sees every key before the editor.
    property var keyFilter: null
    // Answer fields sharing a group do not count a press on each other as outside.
    property var tapRegionGroup: null
    // function() run on a press outside the group while focused; unset: the field unfocuses.
    property var tapOutsideAction: null
    // The text controller the owner fills this field from: the section recorder types into
    // the session's answer field, and this field shows it while that is this field's.
    property QtObject answerField: null
    readonly property bool autoTyping: autoTypingWatch.active

    signal changed(string text)
    signal submitted(string text)
    signal composingStateChanged(bool composing)
    signal editingComplete()
    signal tapped()
    // Once per focus period, on the first focus gain or tap.
    signal focusInteraction()

    // The owner's text, not the learner's: it is not reported.
    function setTextQuietly(value) {
        if (editor.text === value)
            return
        inputState.resetReportedText(value)
        editor.text = value
        editor.cursorPosition = editor.length
    }

    property bool focusInteractionNotified: false
    function notifyFocusInteraction() {
        if (focusInteractionNotified)
            return
        focusInteractionNotified = true
        focusInteraction()
    }

    implicitWidth: Math.max(minWidth, editor.implicitWidth)
    implicitHeight: layers.implicitHeight + (showUnderline ? 7 : 0)

    // A disabled field gives its focus up.
    onEnabledChanged: if (!enabled) editor.focus = false

    AutoTypingWatch {
        id: autoTypingWatch
        field: root.answerField
    }

    DoubleLayerInputState {
        id: inputState
        onChanged: text => root.changed(text)
        onSubmitted: text => root.submitted(text)
        onComposingChanged: composing => root.composingStateChanged(composing)
        onEditingCompleted: root.editingComplete()
        onRewriteRequested: text => {
            editor.text = text
            editor.cursorPosition = text.length
        }
    }

    PTapOutsideWatcher {
        item: root
        group: root.tapRegionGroup || inputState.defaultTapRegionGroup
        active: editor.activeFocus
        onTappedOutside: {
            if (root.tapOutsideAction)
                root.tapOutsideAction()
            else
                editor.focus = false
        }
    }

    Item {
        id: layers
        width: root.width
        height: implicitHeight
        implicitHeight: editor.implicitHeight

        DoubleLayerDisplay {
            id: display
            objectName: "double-layer-colored-text"
            anchors.fill: parent
            text: editor.text
            preeditText: editor.preeditText
            cursorPosition: editor.cursorPosition
            targetText: root.targetText
            showComparison: root.showComparison
            answerGiven: root.answerGiven
            font: editor.font
            baseColour: root.enabled ? root.textColour : root.mutedTextColour
            matchColour: root.matchColour
            centred: !root.leftAligned
            hintText: root.hintText
            hideHintWhileFocused: root.hideHintWhileFocused
            fieldFocused: editor.activeFocus
            autoTyping: root.autoTyping
            maxUnderlineWidth: root.maxUnderlineWidth
        }

        SimulatedBlinkingCaret {
            visible: root.autoTyping
            x: display.textEnd.x
            y: display.textEnd.y - height / 2
            caretHeight: display.simulatedCaretHeight
            caretWidth: display.simulatedCaretWidth
            colour: root.matchColour
            followedText: editor.text
        }

        MinWidthTextField {
            id: editor
            objectName: "double-layer-editor"
            anchors.fill: parent
            minWidth: root.minWidth
            focus: true
            enabled: root.enabled
            color: "transparent"
            selectedTextColor: "transparent"
            selectionColor: "#333B82F6"
            caretColour: root.autoTyping ? "transparent" : "#3B82F6"
            font.pixelSize: root.fontSize
            font.weight: Font.Bold
            font.letterSpacing: root.letterSpacing
            horizontalAlignment: root.leftAligned ? TextEdit.AlignLeft : TextEdit.AlignHCenter
            onTextChanged: inputState.handleTextChanged(text, inputMethodComposing)
            onInputMethodComposingChanged: inputState.handleTextChanged(text, inputMethodComposing)
            // The caret stays at the end of the word.
            onActiveFocusChanged: {
                if (!activeFocus) {
                    root.focusInteractionNotified = false
                    return
                }
                root.notifyFocusInteraction()
                if (!inputMethodComposing)
                    cursorPosition = length
            }
            // A tap never places the caret inside the word.
            onTapped: {
                root.notifyFocusInteraction()
                if (!inputMethodComposing)
                    cursorPosition = length
                root.tapped()
            }
            Keys.priority: Keys.BeforeItem
            Keys.onPressed: event => {
                const done = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                // A done key during a composition belongs to the input method.
                if (inputMethodComposing) {
                    event.accepted = done
                    return
                }
                if (root.keyFilter && root.keyFilter(event, false)) {
                    event.accepted = true
                    return
                }
                if (done && (root.submitOnEditingComplete || root.handlesEditingComplete)) {
                    // Editing complete keeps the focus; its submit is the only one.
                    inputState.handleEditingComplete(text, inputMethodComposing)
                    Qt.callLater(inputState.clearEditingCompleteSubmit)
                    event.accepted = true
                    return
                }
                event.accepted = false
            }
            Keys.onReleased: event => event.accepted = root.keyFilter ? root.keyFilter(event, true)
                                                                      : false
        }
    }

    Rectangle {
        objectName: "double-layer-input-underline"
        visible: root.showUnderline
        anchors.top: layers.bottom
        anchors.topMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        height: 2
        width: root.showUnderline ? display.underlineWidth : 0
        color: "#B3CAC4D0"
    }
}
