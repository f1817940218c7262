import QtQuick
import Corvanta.Shell
import Corvanta.AnswerInput

// The tokenized sentence input: one answer field per word token, each punctuation token shown
// as its mark, the token's answer under it. Behaviour lives in the model's controller.
Column {
    id: root

    readonly property alias inputModel: inputModel
    property real uiScale: 1
    readonly property real tokenInputHeight: Math.max(40 * uiScale, 19 * uiScale * 1.8)

    spacing: 10 * uiScale

    TokenizedDictationInputModel { id: inputModel }

    Flow {
        objectName: "article-multiline-input"
        width: root.width
        spacing: 10 * root.uiScale

        Repeater {
            model: inputModel.tokenCount

            delegate: Item {
                id: token

                required property int index
                // Bumped by the model for this token only.
                property int revision: 0
                readonly property bool punctuation: inputModel.isPunctuation(index)
                readonly property bool answerShown: revision >= 0 && inputModel.shouldShowAnswer(index)
                readonly property bool focused: revision >= 0 && inputModel.isFocused(index)

                objectName: punctuation ? "article-dictation-punctuation-" + index
                                        : "article-dictation-token-" + index
                width: punctuation ? mark.implicitWidth : inputModel.tokenWidth(index, root.uiScale)
                height: root.tokenInputHeight + 34 * root.uiScale

                Text {
                    id: mark
                    visible: token.punctuation
                    y: 8 * root.uiScale
                    text: inputModel.tokenText(token.index)
                    textFormat: Text.PlainText
                    font.pixelSize: 19 * root.uiScale
                    font.weight: Font.Bold
                    color: Qt.rgba(AppDesignTheme.textPrimary.r, AppDesignTheme.textPrimary.g,
                                   AppDesignTheme.textPrimary.b, 0.48)
                }

                Rectangle {
                    id: frame
                    objectName: "article-dictation-token-frame-" + token.index
                    visible: !token.punctuation
                    y: 5 * root.uiScale
                    width: token.width
                    height: root.tokenInputHeight
                    radius: 8
                    color: AppDesignTheme.surface
                    border.width: 1
                    border.color: token.focused ? AppDesignTheme.primary : AppDesignTheme.border

                    DoubleLayerInput {
                        id: field
                        objectName: "article-double-layer-input-" + token.index
                        anchors.centerIn: parent
                        width: parent.width
                        enabled: !token.punctuation
                        targetText: inputModel.tokenText(token.index)
                        fontSize: 19 * root.uiScale
                        letterSpacing: 0.5
                        showComparison: inputModel.autoAdvanceOnCorrect
                        hintText: inputModel.showFirstLetterHint ? inputModel.firstLetterHint(token.index) : ""
                        hideHintWhileFocused: false
                        keyFilter: (event, released) => inputModel.keyEvent(
                                       token.index, event.key, event.modifiers,
                                       event.isAutoRepeat, released)
                        onChanged: text => inputModel.tokenChanged(token.index, text, 0)
                        onComposingStateChanged: composing => inputModel.tokenChanged(
                                                     token.index, field.text,
                                                     composing ? field.editor.preeditText.length : 0)
                        onSubmitted: inputModel.submit()
                        Component.onCompleted: setTextQuietly(inputModel.fieldText(token.index))
                    }

                    // A press that moves the focus between tokens is cancelled here.
                    TapHandler {
                        gesturePolicy: TapHandler.DragThreshold
                        onPressedChanged: if (pressed && inputModel.pointerDown(token.index))
                                              field.editor.forceActiveFocus()
                        onTapped: inputModel.tap(token.index)
                    }
                }

                Connections {
                    target: field.editor
                    function onActiveFocusChanged() {
                        inputModel.tokenFocusChanged(token.index, field.editor.activeFocus)
                    }
                }
                Connections {
                    target: inputModel.tokenNotifier(token.index)
                    function onFocusRequested() { field.editor.forceActiveFocus() }
                    function onFocusReleased() { field.editor.focus = false }
                    function onRedraw() {
                        token.revision++
                        if (!field.composing)
                            field.setTextQuietly(inputModel.fieldText(token.index))
                    }
                }

                Item {
                    objectName: "article-dictation-answer-" + token.index
                    visible: !token.punctuation
                    y: frame.y + frame.height + 5 * root.uiScale
                    width: token.width
                    height: 24 * root.uiScale

                    Text {
                        anchors.centerIn: parent
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: inputModel.tokenText(token.index)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 13 * root.uiScale
                        font.weight: Font.Bold
                        color: AppDesignTheme.textPrimary
                        opacity: token.answerShown ? 0.58 : 0
                        Behavior on opacity { NumberAnimation { duration: 140 } }
                    }

                    // The eye button never takes the focus, so the field keeps it.
                    Text {
                        objectName: "article-dictation-token-original-toggle-" + token.index
                        visible: token.focused
                        anchors.right: token.answerShown ? parent.right : undefined
                        anchors.horizontalCenter: token.answerShown ? undefined : parent.horizontalCenter
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.verticalCenterOffset: -3 * root.uiScale
                        text: token.answerShown ? "visibility_off" : "visibility"
                        font.family: "Material Icons"
                        font.pixelSize: 15 * root.uiScale
                        color: AppDesignTheme.textSecondary
                        TapHandler {
                            onTapped: inputModel.toggleOriginal(token.index)
                        }
                    }
                }
            }
        }
    }
}
