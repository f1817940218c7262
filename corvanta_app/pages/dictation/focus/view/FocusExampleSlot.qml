import QtQuick
import Corvanta.Shell

// One example sentence of the word, the same one while the learner stays on the word.
Item {
    id: root
    objectName: "dictation-focus-example-slot"

    property var model: null
    property bool alignStart: false
    property bool compactForm: false

    layer.enabled: true
    implicitHeight: !model || model.exampleText === "" ? (compactForm ? 0 : 90)
                                                       : Math.max(compactForm ? 0 : 90, box.implicitHeight + (compactForm ? 30 : 0))

    Rectangle {
        id: box
        objectName: root.model ? "dictation-prompt-example-" + root.model.exampleKey : ""
        visible: !!root.model && root.model.exampleText !== ""
        y: root.compactForm ? 20 : 0
        width: root.width
        implicitHeight: sentence.implicitHeight
                        + (translation.visible ? translation.implicitHeight + 4 : 0)
                        + (root.compactForm ? 20 : 0)
        height: implicitHeight
        radius: 12
        color: root.compactForm ? (AppDesignTheme.isDark ? "#1E293B" : Qt.rgba(1, 1, 1, 0.6)) : "transparent"
        border.width: root.compactForm ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.55)

        Text {
            id: sentence
            x: root.compactForm ? 16 : 0
            y: root.compactForm ? 10 : 0
            width: parent.width - 2 * x
            text: root.model ? root.model.exampleText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.4
            horizontalAlignment: root.alignStart ? Text.AlignLeft : Text.AlignHCenter
            font.pixelSize: AppFontSizes.s16
            color: AppDesignTheme.textSecondary
        }
        Text {
            id: translation
            objectName: "dictation-prompt-example-translation"
            x: sentence.x
            y: sentence.y + sentence.height + 4
            width: sentence.width
            visible: text !== ""
            text: root.model ? root.model.exampleTranslation : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: sentence.horizontalAlignment
            font.pixelSize: AppFontSizes.s14
            color: AppDesignTheme.textSecondary
        }
    }
}
