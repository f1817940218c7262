import QtQuick
import Corvanta.AnswerInput

// The answer field: a real TextEdit whose letters are transparent over a painted layer that
// draws them coloured against the target, with the preedit underlined.
FocusScope {
    id: root

    property string targetText
    property real fontSize: 19
    property real letterSpacing: 0.5
    property bool showComparison: true
    property bool showUnderline: false
    property bool leftAligned: false
    property string hintText
    property bool hideHintWhileFocused: true
    property real minWidth: 0
    property real maxUnderlineWidth: 0
    property color matchColour: "#5B6CFF"
    property color textColour: "#1F1F2E"
    property alias submitOnEditingComplete: inputState.submitOnEditingComplete
    property alias text: editor.text
    readonly property alias editor: editor
    readonly property bool composing: editor.inputMethodComposing
    // function(event, released) -> consumed; sees every key before the editor.
    property var keyFilter: null

    signal changed(string text)
    signal submitted(string text)
    signal composingStateChanged(bool composing)

    // The owner's text, not the learner's: it is not reported.
    function setTextQuietly(value) {
        if (editor.text === value)
            return
        inputState.resetReportedText(value)
        editor.text = value
        editor.cursorPosition = editor.length
    }

    implicitWidth: Math.max(minWidth, editor.implicitWidth)
    implicitHeight: layers.implicitHeight + (showUnderline ? 7 : 0)

    DoubleLayerInputState {
        id: inputState
        onChanged: text => root.changed(text)
        onSubmitted: text => root.submitted(text)
        onComposingChanged: composing => root.composingStateChanged(composing)
        onRewriteRequested: text => {
            editor.text = text
            editor.cursorPosition = text.length
        }
    }

    Item {
        id: layers
        width: root.width
        height: implicitHeight
        implicitHeight: editor.implicitHeight

        DoubleLayerDisplay {
            objectName: "double-layer-colored-text"
            anchors.fill: parent
            text: editor.text
            preeditText: editor.preeditText
            cursorPosition: editor.cursorPosition
            targetText: root.targetText
            showComparison: root.showComparison
            font: editor.font
            baseColour: root.textColour
            matchColour: root.matchColour
            centred: !root.leftAligned
            hintText: root.hintText
            hideHintWhileFocused: root.hideHintWhileFocused
            fieldFocused: editor.activeFocus
        }

        TextEdit {
            id: editor
            objectName: "double-layer-editor"
            anchors.fill: parent
            focus: true
            color: "transparent"
            selectedTextColor: "transparent"
            selectionColor: "#333B82F6"
            font.pixelSize: root.fontSize
            font.weight: Font.Bold
            font.letterSpacing: root.letterSpacing
            horizontalAlignment: root.leftAligned ? TextEdit.AlignLeft : TextEdit.AlignHCenter
            verticalAlignment: TextEdit.AlignVCenter
            wrapMode: TextEdit.Wrap
            cursorDelegate: Rectangle {
                width: 2
                color: "#3B82F6"
                visible: editor.activeFocus
            }
            onTextChanged: inputState.handleTextChanged(text, inputMethodComposing)
            onInputMethodComposingChanged: inputState.handleTextChanged(text, inputMethodComposing)
            // The caret stays at the end of the word.
            onActiveFocusChanged: if (activeFocus && !inputMethodComposing)
                                      cursorPosition = length
            Keys.priority: Keys.BeforeItem
            Keys.onPressed: event => {
                // A done key during a composition belongs to the input method.
                if (inputMethodComposing)
                    event.accepted = event.key === Qt.Key_Return
                else
                    event.accepted = root.keyFilter ? root.keyFilter(event, false) : false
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
        width: {
            const measured = Math.max(400, Math.max(targetMetrics.advanceWidth,
                                                    textMetrics.advanceWidth) + 3)
            const capped = root.maxUnderlineWidth > 0 && isFinite(root.maxUnderlineWidth)
                ? Math.min(root.maxUnderlineWidth, measured) : measured
            return Math.min(root.width, capped)
        }
        color: "#B3CAC4D0"
        TextMetrics { id: targetMetrics; font: editor.font; text: root.targetText }
        TextMetrics { id: textMetrics; font: editor.font; text: editor.text }
    }
}
