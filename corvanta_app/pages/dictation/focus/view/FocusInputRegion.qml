import QtQuick
import Corvanta.Shell
import Corvanta.AnswerInput
import Corvanta.DictationSurfaces
import Corvanta.DictationImages

// The answer area of both focus layouts: the word input (or the tokenized input for a long
// sentence) and the header row with the character count or the review countdown. One instance
// lives for the view and moves between the layouts, so the field keeps focus and composition.
Item {
    id: root
    objectName: "dictation-focus-input-region"

    property var model: null
    property bool compactStyle: false
    readonly property alias wordField: wordField
    readonly property alias sentenceInput: sentenceInput

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 0

        Item {
            id: frame
            objectName: root.compactStyle ? "dictation-focus-input-glass-card" : "dictation-focus-input-content"
            width: parent.width
            readonly property real padH: root.compactStyle ? 15 : 0
            readonly property real padV: root.compactStyle ? (root.model && root.model.panelOpen ? 4 : 10) : 4
            height: (root.model && root.model.useLongSentenceInput ? sentenceInput.implicitHeight
                                                                  : wordField.implicitHeight) + 2 * padV

            Rectangle {
                visible: root.compactStyle
                anchors.fill: parent
                radius: 55
                border.width: 1.5
                border.color: AppDesignTheme.primary
                color: AppDesignTheme.isDark ? Qt.rgba(AppDesignTheme.surface.r, AppDesignTheme.surface.g,
                                                       AppDesignTheme.surface.b, 0.58)
                                             : Qt.rgba(1, 1, 1, 0.34)
            }
            Item {
                objectName: root.compactStyle ? "dictation-mobile-docked-input" : ""
                anchors.fill: parent
                anchors.leftMargin: frame.padH
                anchors.rightMargin: frame.padH
                anchors.topMargin: frame.padV
                anchors.bottomMargin: frame.padV

                DictationWordInputField {
                    id: wordField
                    objectName: "focusModeInput"
                    model: root.model
                    docked: root.compactStyle
                    width: parent.width
                    availableWidth: parent.width > 0 ? parent.width : 400
                    visible: !(root.model && root.model.useLongSentenceInput)
                }
                TokenizedDictationInput {
                    id: sentenceInput
                    objectName: "dictation-long-sentence-input-background"
                    width: parent.width
                    visible: !!(root.model && root.model.useLongSentenceInput)
                    // The session gives the current sentence, the show-words and the submit path,
                    // and takes the taps meant for the page's panels.
                    session: visible && root.model ? root.model.session : null
                    onImagePopupOpenRequested: (index, source, anchorItem) => {
                        imagePopup.imageText = source
                        imagePopup.openFor(anchorItem)
                    }
                    onImagePopupCloseRequested: imagePopup.controller.close()
                }
            }
        }

        DictationReviewCountdown {
            width: parent.width
            height: 38 + 8
            secondsLeft: root.model ? root.model.reviewSecondsLeft : 0
            actionKey: root.model ? root.model.reviewActionKey : "common.next.word"
            characterCount: root.model ? root.model.characterCount : -1
            reviewing: !!(root.model && root.model.headerMode === FocusViewModel.HeaderReviewCountdown)
            onFinishRequested: if (root.model) root.model.finishReview()
        }
    }

    // The focused token's pictures, anchored to its picture mark.
    DictationImagePopup {
        id: imagePopup
        objectName: "article-image-popup"
    }
}
