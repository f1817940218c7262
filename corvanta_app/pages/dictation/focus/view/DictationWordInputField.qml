import QtQuick
import Corvanta.Shell
import Corvanta.AnswerInput

// The focus word's answer field: the double-layer input set up for the hero (desktop) or the
// docked pill (compact) style, bound to the session's answer and focus through the model.
DoubleLayerInput {
    id: root

    property var model: null
    property bool docked: false
    property real availableWidth: 400

    targetText: model ? model.targetText : ""
    answerField: model && model.answerField ? model.answerField : null
    hintText: UiTexts.tr("common.enter.heard.word")
    showComparison: model ? model.showComparison : true
    answerGiven: !!(model && model.answerUnderReview)
    fontSize: (docked ? 26 : 48) * AppFontSizes.scale
    minWidth: docked ? availableWidth : Math.min(availableWidth, 300)
    maxUnderlineWidth: availableWidth
    letterSpacing: docked ? 1 : 2
    showUnderline: !docked
    hideHintWhileFocused: true
    submitOnEditingComplete: true
    matchColour: AppDesignTheme.primary
    textColour: AppDesignTheme.textPrimary

    onChanged: text => { if (model) model.answerEdited(text) }
    onSubmitted: if (model) model.submit()

    Connections {
        target: root.model
        function onAnswerTextChanged() { root.setTextQuietly(root.model.answerText) }
        // Only the field on screen: the other layout's field may still be alive.
        function onFocusRequested() { if (root.visible) root.editor.forceActiveFocus() }
        function onFocusReleased() { root.editor.focus = false }
    }
    Connections {
        target: root.editor
        function onActiveFocusChanged() {
            if (!root.model)
                return
            root.model.setFieldFocused(root.editor.activeFocus)
            if (root.editor.activeFocus)
                root.model.focusInteraction()
        }
    }
    TapHandler {
        // Clicking the word input toggles the word audio.
        onTapped: if (root.model) root.model.fieldTapped()
    }
    // A field built while the answer holds the focus (a new layout, a new word) takes it at once.
    Component.onCompleted: {
        if (!model)
            return
        setTextQuietly(model.answerText)
        if (model.fieldFocused)
            root.editor.forceActiveFocus()
    }
}
