import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Tessera
import Corvanta.Shell
import Corvanta.AnswerInput
import Corvanta.DictationSurfaces
import Corvanta.DictationImages

// Article mode: the transcript of the sentences reached so far, every word coloured by what
// was typed for it, in sentence blocks or paragraphs; below, the tokenized input of the
// current sentence.
Item {
    id: root
    objectName: "dictation-article-view"

    property var session: null
    readonly property alias model: transcript
    readonly property alias sentenceInput: sentenceInput

    DictationArticleViewModel {
        id: transcript
        session: root.session
        screenWidth: root.Window.width > 0 ? root.Window.width : root.width
        onFollowRequested: Qt.callLater(root.followNewest)
    }

    // Follows the newest sentence until the learner scrolls; heights settle after the first
    // layout, so a follow goes on while the content grows.
    property bool following: false
    function followNewest() {
        following = true
        if (list.count === 0)
            return
        const end = Math.max(list.originY - list.topMargin,
                             list.originY + list.contentHeight + list.bottomMargin - list.height)
        if (followAnimation.running && Math.abs(followAnimation.to - end) <= 1)
            return
        followAnimation.stop()
        followAnimation.to = end
        followAnimation.start()
    }

    Item {
        id: transcriptArea
        objectName: "dictation-practice-flow-double-tap-area"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: transcript.inputShown ? inputColumn.top : parent.bottom

        // Lets other gestures through.
        TapHandler {
            grabPermissions: PointerHandler.ApprovesTakeOverByAnything
            gesturePolicy: TapHandler.DragThreshold
            onDoubleTapped: transcript.doubleTapped()
        }

        ListView {
            id: list
            objectName: transcript.paragraphMode ? "article-paragraph-review" : "article-sentence-review"
            anchors.fill: parent
            anchors.leftMargin: transcript.screenWidth >= 600 ? 20 : 0
            anchors.rightMargin: transcript.screenWidth >= 600 ? 20 : 0
            topMargin: transcript.paragraphMode ? 22 : 18
            bottomMargin: transcript.paragraphMode ? 32 : 26
            spacing: transcript.paragraphMode ? 24 : 12
            clip: true
            model: transcript
            boundsBehavior: Flickable.StopAtBounds
            onContentHeightChanged: if (root.following) Qt.callLater(root.followNewest)
            onMovementStarted: root.following = false
            ScrollBar.vertical: ScrollBar {
                objectName: "article-transcript-scrollbar"
                policy: transcript.scrollbarAlwaysOn ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            NumberAnimation on contentY {
                id: followAnimation
                running: false
                duration: 180
                easing.type: Easing.OutCubic
            }

            delegate: Item {
                id: block
                required property int entryIndex
                required property int sentenceIndex
                required property var tokens
                required property string translation

                objectName: transcript.paragraphMode ? "article-paragraph-review-" + entryIndex
                                                     : "article-sentence-review-" + sentenceIndex
                width: list.width
                height: blockColumn.implicitHeight + (transcript.paragraphMode ? 0 : 16)

                ArticleSentenceGesture {
                    id: gesture
                    onSentenceSelected: transcript.sentenceTapped(block.sentenceIndex)
                    onMenuRequested: menuController.open()
                }

                // The token of the sentence under a point of the block, -1 between tokens.
                function tokenAt(position) {
                    const p = block.mapToItem(tokenFlow, position.x, position.y)
                    const item = tokenFlow.childAt(p.x, p.y)
                    return item && item.token && item.token.index !== undefined ? item.token.index : -1
                }
                property int anchorToken: -1
                function dragTo(position) {
                    const t = tokenAt(position)
                    if (t < 0)
                        return
                    if (anchorToken < 0)
                        anchorToken = t
                    gesture.selectTokens(anchorToken, t,
                                         transcript.selectionText(block.sentenceIndex, anchorToken, t))
                }

                // The block is the anchor; only a selection opens the menu, never a tap or hover.
                AppAnchoredPopupMenuController { id: menuController }
                AppAnchoredPopupMenu {
                    objectName: "article-sentence-menu-" + block.sentenceIndex
                    anchors.fill: parent
                    enabled: !transcript.paragraphMode
                    openOnTap: false
                    openOnHover: false
                    arrowAlignment: AppPopupMenuArrowAlignment.Anchor
                    controller: menuController
                    items: [
                        AppPopupMenuItem { objectName: "article-text-action-speak"; value: "speak"; label: UiTexts.tr("common.readed"); icon: "volume_up"; height: 40 },
                        AppPopupMenuItem { objectName: "article-text-action-favorite"; value: "favorite"; label: UiTexts.tr("common.collection.text"); icon: "star"; height: 40 },
                        AppPopupMenuItem { objectName: "article-text-action-translate"; value: "translate"; label: UiTexts.tr("common.shortcut.toggle.translation"); icon: "translate"; height: 40 }
                    ]
                    onSelected: value => transcript.textAction(value, gesture.selectedText, block.sentenceIndex)
                }
                Component.onDestruction: menuController.close()

                Column {
                    id: blockColumn
                    objectName: transcript.paragraphMode ? "article-paragraph-block-" + block.entryIndex : ""
                    x: transcript.paragraphMode ? 0 : 10
                    y: transcript.paragraphMode ? 0 : 8
                    width: parent.width - 2 * x
                    spacing: 0

                    Flow {
                        id: tokenFlow
                        objectName: transcript.paragraphMode ? "article-paragraph-text-" + block.entryIndex : ""
                        width: parent.width
                        spacing: 0
                        Repeater {
                            model: block.tokens
                            delegate: ArticleTranscriptToken {
                                required property var modelData
                                token: modelData
                                showWrongInput: transcript.showWrongInput
                                selected: !transcript.paragraphMode && gesture.selectionStart >= 0
                                          && modelData.index >= gesture.selectionStart
                                          && modelData.index <= gesture.selectionEnd
                                // In paragraph mode a tap on a token selects its sentence.
                                TapHandler {
                                    enabled: transcript.paragraphMode
                                    onTapped: transcript.sentenceTapped(parent.token.sentence)
                                }
                            }
                        }
                    }
                    Text {
                        objectName: transcript.paragraphMode ? "article-paragraph-translation-" + block.entryIndex
                                                             : "article-sentence-translation-" + block.sentenceIndex
                        visible: transcript.showTranslation && block.translation !== ""
                        topPadding: transcript.paragraphMode ? 10 : 8
                        width: parent.width
                        text: block.translation
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 1.55
                        font.pixelSize: AppFontSizes.s14
                        color: AppDesignTheme.textSecondary
                    }
                }

                // A click selects the sentence, a drag selects tokens; the 4 px rule tells them
                // apart. While selecting, the list does not scroll with the pointer.
                PointHandler {
                    enabled: !transcript.paragraphMode
                    onActiveChanged: {
                        if (active) {
                            block.anchorToken = block.tokenAt(point.position)
                            gesture.down(point.position.x, point.position.y)
                        } else {
                            list.interactive = true
                            gesture.up()
                        }
                    }
                    onPointChanged: {
                        if (!active)
                            return
                        gesture.move(point.position.x, point.position.y)
                        if (gesture.moved) {
                            list.interactive = false
                            block.dragTo(point.position)
                        }
                    }
                    onCanceled: {
                        list.interactive = true
                        gesture.cancel()
                    }
                }
            }
        }

        DictationReviewCountdown {
            objectName: "dictation-article-review-countdown"
            visible: transcript.inputShown && transcript.reviewing
            x: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            reviewing: transcript.reviewing
            hideReviewHint: transcript.hideReviewHint
            secondsLeft: transcript.reviewSecondsLeft
            actionKey: transcript.reviewActionKey
            onFinishRequested: transcript.finishReview()
        }
    }

    Column {
        id: inputColumn
        visible: transcript.inputShown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Rectangle {
            objectName: "article-input-divider"
            visible: !transcript.isPhone
            width: parent.width
            height: 1
            color: AppDesignTheme.border
            opacity: 0.7
        }
        Rectangle {
            objectName: "article-input-region"
            width: parent.width
            color: transcript.isPhone ? "transparent" : AppDesignTheme.surface
            height: sentenceInput.implicitHeight + (transcript.isPhone ? 0 : 24)
            TokenizedDictationInput {
                id: sentenceInput
                x: transcript.isPhone ? 0 : 18
                y: transcript.isPhone ? 0 : 14
                width: parent.width - 2 * x
                // The session gives the current sentence, the show-words and the submit path.
                session: root.session
                onImagePopupOpenRequested: (index, source, anchorItem) => {
                    imagePopup.imageText = source
                    imagePopup.openFor(anchorItem)
                }
                onImagePopupCloseRequested: imagePopup.controller.close()
            }
        }
    }

    // The focused token's pictures, anchored to its picture mark.
    DictationImagePopup {
        id: imagePopup
        objectName: "article-image-popup"
    }
}
