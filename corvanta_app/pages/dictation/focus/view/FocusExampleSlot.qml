import QtQuick
import Corvanta.Shell
import Corvanta.DictationStudyAids

// One example sentence of the word, the same one while the learner stays on the word. The
// dictated word is only underlined unless "dictation_show_sentence_word" is on.
Item {
    id: root
    objectName: "dictation-focus-example-slot"

    property var model: null
    property bool alignStart: false
    property bool compactForm: false
    readonly property var example: model ? model.exampleSentence : null
    readonly property bool present: !!example && example.present

    // Its own repaint layer; the software renderer leaves a painted sentence inside the card's
    // layer blank, so there the slot draws with the card.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    implicitHeight: !present ? (compactForm ? 0 : 90)
                             : Math.max(compactForm ? 0 : 90, box.implicitHeight + (compactForm ? 30 : 0))

    Rectangle {
        id: box
        objectName: root.model ? "dictation-prompt-example-" + root.model.exampleKey : ""
        visible: root.present
        y: root.compactForm ? 20 : 0
        width: root.width
        implicitHeight: sentence.implicitHeight
                        + (translation.visible ? translation.implicitHeight + 3 : 0)
                        + (root.compactForm ? 20 : 0)
        height: implicitHeight
        radius: 12
        color: root.compactForm ? (AppDesignTheme.isDark ? "#1E293B" : Qt.rgba(1, 1, 1, 0.6)) : "transparent"
        border.width: root.compactForm ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.55)

        DictationInteractiveExampleSentence {
            id: sentence
            objectName: "dictation-prompt-example-sentence"
            x: root.compactForm ? 16 : 0
            y: root.compactForm ? 10 : 0
            width: parent.width - 2 * x
            text: root.example ? root.example.text : ""
            sentenceText: text
            term: root.example ? root.example.term : ""
            showTerm: !!root.example && root.example.showTerm
            surfaceKey: root.example ? root.example.surfaceKey : ""
            sentenceKey: root.example ? root.example.sentenceKey : ""
            audioText: root.example ? root.example.audioText : ""
            menuItems: root.example ? root.example.menuItems : []
            collapsedSentence: root.example ? root.example.collapsedText : ""
            maxCollapsedLines: 2
            expanded: !!root.example && root.example.expanded
            canExpand: true
            selectable: false
            fontSize: AppFontSizes.s16
            lineHeight: 1.4
            createAudioPlayer: parentItem => root.example ? root.example.createAudioPlayer(parentItem) : null
            onActionChosen: (action, text, selection) => root.example.runAction(action, text, selection)
            onExpansionRequested: expanded => root.example.setExpanded(expanded)
            onAudioClosed: root.example.closeAudio()
        }
        Text {
            id: translation
            objectName: "dictation-prompt-example-translation"
            x: sentence.x
            y: sentence.y + sentence.height + 3
            width: sentence.width
            visible: text !== ""
            text: root.example ? root.example.translation : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            // Under the sentence, which starts at the left edge.
            horizontalAlignment: Text.AlignLeft
            lineHeight: 1.35
            font.pixelSize: root.compactForm ? AppFontSizes.s12 : 14
            color: AppDesignTheme.isDark ? Qt.rgba(1, 1, 1, 0.7) : "#64748B"
        }
    }
}
