import QtQuick
import Corvanta.Shell
import Tessera

// The header under the answer: the character count, or the review's countdown button.
Item {
    id: root

    property int secondsLeft: 0
    property string actionKey: "common.next.word"
    // -1 without a character count.
    property int characterCount: -1
    property bool hideReviewHint: false
    property bool reviewing: false

    signal finishRequested()

    implicitHeight: 38
    implicitWidth: button.implicitWidth

    PButton {
        id: button
        objectName: root.characterCount >= 0 ? "dictation-focus-character-count-hint"
                                             : "dictation-focus-review-countdown"
        anchors.centerIn: parent
        visible: root.characterCount >= 0 || (root.reviewing && !root.hideReviewHint)
        text: true
        size: 1
        label: root.characterCount >= 0
               ? UiTexts.trPlural("common.characters.count", root.characterCount)
               : UiTexts.tr("dictation.focus.reviewActionLabel",
                            [String(root.secondsLeft), UiTexts.tr(root.actionKey)])
        onPressed: if (root.characterCount < 0) root.finishRequested()
    }
}
