import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.AnswerInput

// The tokenized sentence input: the phonetic line, the translation, one answer field per word
// token (each punctuation token shown as its mark) with the token's answer under it, wrapped
// or in one scrolling row. Behaviour lives in the model's controller.
Column {
    id: root

    readonly property alias inputModel: inputModel
    // The dictation session (DictationSessionController) the input follows.
    property alias session: inputModel.session
    property alias compactLayout: inputModel.compactLayout
    property real uiScale: 1
    readonly property real tokenInputHeight: Math.max(40 * uiScale, 19 * uiScale * 1.8)
    readonly property real tokenViewportHeight: tokenInputHeight + 10 * uiScale + 24 * uiScale
    readonly property real lineHeight: tokenInputHeight + 34 * uiScale
    // The scrolling item the input sits in; unset, every line is live.
    property Item viewport: null
    // How far beyond the viewport lines stay live.
    property real liveMargin: 2 * lineHeight

    // The viewport's extent in the wrapped lines' coordinates.
    property real visibleTop: 0
    property real visibleBottom: 0
    // The line a focus request is bringing to life.
    property int pinnedLine: -1
    function updateVisibleRange() {
        if (!viewport)
            return
        const top = multiline.mapFromItem(viewport, 0, 0).y
        visibleTop = top
        visibleBottom = top + viewport.height
    }
    function lineIsLive(index) {
        return lineIsNear(index, liveMargin)
    }
    // Live lines beyond the viewport are hidden: every frame's hover and drawing pass walks
    // each shown item, so only what can be seen (and the focused line) is shown.
    function lineIsShown(index) {
        return lineIsNear(index, 0)
    }
    function lineIsNear(index, margin) {
        if (!viewport || index === inputModel.focusedLine || index === pinnedLine)
            return true
        const top = index * (lineHeight + multiline.spacing)
        return top + lineHeight >= visibleTop - margin && top <= visibleBottom + margin
    }
    onViewportChanged: updateVisibleRange()
    onYChanged: updateVisibleRange()
    onHeightChanged: updateVisibleRange()
    Connections {
        target: root.viewport
        ignoreUnknownSignals: true
        function onContentYChanged() { root.updateVisibleRange() }
        function onHeightChanged() { root.updateVisibleRange() }
    }

    // The image popup of the focused token; the page's image widgets show it.
    signal imagePopupOpenRequested(int index, string source, Item anchor)
    signal imagePopupCloseRequested()

    spacing: 0

    TokenizedDictationInputModel {
        id: inputModel
        layoutWidth: root.width
        uiScale: root.uiScale
        // A token about to take the focus must be a live item first.
        onFocusRequested: index => root.pinnedLine = lineOfToken(index)
        onCenterTokenRequested: index => singleRow.pendingCenter = index
        onScrollResetRequested: singleRow.resetScroll()
        onImagePopupCloseRequested: root.imagePopupCloseRequested()
        onImagePopupOpenRequested: (index, source) => root.imagePopupOpenRequested(
                                       index, source, root.anchorFor(index))
    }

    property var anchors_: ({})
    function anchorFor(index) { return anchors_[index] || null }

    Text {
        objectName: "article-dictation-phonetic"
        visible: text !== ""
        width: root.width
        bottomPadding: 8 * root.uiScale
        text: inputModel.phoneticText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        lineHeight: 1.35
        font.pixelSize: 15 * root.uiScale
        font.weight: Font.DemiBold
        color: AppDesignTheme.textSecondary
    }

    TranslationRegion { beforeInput: true }

    // The wrapped lines. With a viewport (the scrolling page around the input) only the lines
    // near it and the focused token's line are live items, so a long article stays cheap.
    Column {
        id: multiline
        objectName: "article-multiline-input"
        visible: !inputModel.singleLineInput
        width: root.width
        spacing: 10 * root.uiScale

        Repeater {
            model: inputModel.singleLineInput ? 0 : inputModel.lineCount
            delegate: Item {
                id: line
                required property int index
                readonly property bool live: root.lineIsLive(index)
                objectName: "article-multiline-line-" + index
                width: multiline.width
                height: root.lineHeight

                Loader {
                    active: line.live
                    visible: root.lineIsShown(line.index)
                    anchors.horizontalCenter: parent.horizontalCenter
                    sourceComponent: Row {
                        spacing: 10 * root.uiScale
                        Repeater {
                            // Read again whenever the lines are broken anew.
                            model: inputModel.lineCount >= 0 ? inputModel.lineTokens(line.index) : []
                            delegate: Item {
                                required property int modelData
                                width: box.width
                                height: box.height
                                TokenBox { id: box; index: modelData }
                            }
                        }
                    }
                }
            }
        }
    }

    Item {
        objectName: "article-single-line-viewport"
        visible: inputModel.singleLineInput
        width: root.width
        height: visible ? root.tokenViewportHeight : 0

        ListView {
            id: singleRow
            objectName: "article-single-line-scroll"
            anchors.fill: parent
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            cacheBuffer: 160 * root.uiScale
            model: inputModel.singleLineInput ? inputModel.tokenCount : 0

            property int pendingCenter: -1
            onPendingCenterChanged: if (pendingCenter >= 0) Qt.callLater(centerPending)

            function resetScroll() {
                scrollAnimation.stop()
                if (Math.abs(contentX - originX) >= 0.5)
                    contentX = originX
            }
            function centerPending() {
                const index = pendingCenter
                pendingCenter = -1
                const item = itemAtIndex(index)
                if (!item || !inputModel.singleLineInput)
                    return
                const box = item.tokenItem
                const x = box.mapToItem(singleRow, 0, 0).x
                const target = inputModel.singleLineScrollOffset(
                    index, contentX - originX, x, box.width, width,
                    Math.max(0, contentWidth - width))
                scrollAnimation.to = originX + target
                scrollAnimation.restart()
            }

            NumberAnimation {
                id: scrollAnimation
                target: singleRow
                property: "contentX"
                duration: 180
                easing.type: Easing.OutCubic
            }

            delegate: Item {
                id: rowItem
                required property int index
                readonly property Item tokenItem: box
                readonly property real leftGap: index === 0 ? 0 : 5 * root.uiScale
                readonly property real rightGap: index === inputModel.tokenCount - 1 ? 0 : 5 * root.uiScale
                objectName: "article-single-line-item-" + index
                width: leftGap + box.width + rightGap
                height: singleRow.height
                TokenBox { id: box; x: rowItem.leftGap; index: rowItem.index }
            }
        }
    }

    TranslationRegion { beforeInput: false }

    Item { width: 1; height: 10 * root.uiScale }

    // The translation above the tokens (compact focus layout) or below them; it keeps its
    // place while hidden.
    component TranslationRegion: Item {
        id: region
        property bool beforeInput
        readonly property bool present: inputModel.translationText !== ""
                                        && inputModel.translationBeforeInput === beforeInput
        objectName: "article-dictation-translation-region"
        visible: present
        width: root.width
        height: present ? translation.implicitHeight : 0

        Text {
            id: translation
            objectName: "article-dictation-translation"
            width: parent.width
            topPadding: region.beforeInput ? 0 : 10 * root.uiScale
            bottomPadding: region.beforeInput ? 10 * root.uiScale : 0
            opacity: inputModel.translationShown ? 1 : 0
            text: inputModel.translationText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.5
            font.pixelSize: 16 * root.uiScale
            color: AppDesignTheme.textSecondary
            TapHandler {
                enabled: inputModel.translationShown
                onTapped: inputModel.openDisplaySettings()
            }
        }
    }

    // An icon button of a token's answer row; it never takes the focus, so the field keeps it.
    component TokenActionToggle: Item {
        id: toggle
        property string icon
        property string toolTipKey
        property string buttonName
        signal activated()
        width: 44 * root.uiScale
        height: 24 * root.uiScale

        Text {
            objectName: toggle.buttonName
            anchors.centerIn: parent
            width: 20 * root.uiScale
            height: 18 * root.uiScale
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: toggle.icon
            font.family: "Material Icons"
            font.pixelSize: 15 * root.uiScale
            color: AppDesignTheme.textSecondary
        }
        HoverHandler { id: hover }
        PToolTip { visible: hover.hovered; text: UiTexts.tr(toggle.toolTipKey) }
        // Acts on the press, which goes no further, so the field keeps the focus.
        TapHandler {
            gesturePolicy: TapHandler.WithinBounds
            onPressedChanged: if (pressed) toggle.activated()
        }
    }

    component TokenBox: Item {
        id: token

        required property int index
        // Bumped by the model for this token only.
        property int revision: 0
        // The box stays when the next sentence comes: what it shows is read through the
        // sentence's generation, so that it is the new sentence's token.
        readonly property int generation: inputModel.tokensGeneration
        readonly property string tokenText: generation >= 0 ? inputModel.tokenText(index) : ""
        readonly property bool punctuation: generation >= 0 && inputModel.isPunctuation(index)
        readonly property bool answerShown: revision >= 0 && inputModel.shouldShowAnswer(index)
        readonly property bool focused: revision >= 0 && inputModel.isFocused(index)

        objectName: punctuation ? "article-dictation-punctuation-" + index
                                : "article-dictation-token-" + index
        width: punctuation ? mark.implicitWidth
                           : generation >= 0 ? inputModel.tokenWidth(index, root.uiScale) : 0
        height: root.tokenInputHeight + 34 * root.uiScale

        // The token's box and its field are one tap group per sentence.
        PTapOutsideWatcher { item: token; group: inputModel }

        Text {
            id: mark
            visible: token.punctuation
            y: 8 * root.uiScale
            text: token.tokenText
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
            // A typed text longer than the token wraps inside the field; the frame keeps it in
            // and shows its last line, where the caret is.
            clip: true

            DoubleLayerInput {
                id: field
                objectName: "article-double-layer-input-" + token.index
                y: height > parent.height ? parent.height - height : (parent.height - height) / 2
                width: parent.width
                minWidth: token.width
                enabled: !token.punctuation
                targetText: token.tokenText
                fontSize: 19 * root.uiScale
                letterSpacing: 0.5
                showComparison: inputModel.autoAdvanceOnCorrect
                hintText: inputModel.showFirstLetterHint && token.generation >= 0
                          ? inputModel.firstLetterHint(token.index) : ""
                hideHintWhileFocused: false
                submitOnEditingComplete: true
                tapRegionGroup: inputModel
                tapOutsideAction: () => inputModel.unfocusAll()
                keyFilter: (event, released) => inputModel.keyEvent(
                               token.index, event.key, event.modifiers,
                               event.isAutoRepeat, released)
                onChanged: text => inputModel.tokenChanged(token.index, text, 0)
                onComposingStateChanged: composing => inputModel.tokenChanged(
                                             token.index, field.text,
                                             composing ? field.editor.preeditText.length : 0)
                onSubmitted: inputModel.submit()
                onTapped: inputModel.tap(token.index)
                onFocusInteraction: inputModel.inputFocused()
                Component.onCompleted: setTextQuietly(inputModel.fieldText(token.index))
            }

            // Where the focused token's image popup is anchored; lets pointers through.
            Item {
                id: imageAnchor
                objectName: "article-image-anchor-" + token.index
                anchors.fill: parent
                visible: token.focused && inputModel.showImage && token.generation >= 0
                         && inputModel.imageSourceForToken(token.index) !== ""
                Component.onCompleted: root.anchors_[token.index] = imageAnchor
                Component.onDestruction: if (root.anchors_[token.index] === imageAnchor)
                                             delete root.anchors_[token.index]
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
                text: token.tokenText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13 * root.uiScale
                font.weight: Font.Bold
                color: AppDesignTheme.textPrimary
                opacity: token.answerShown ? 0.58 : 0
                // Out of the frame's passes while faded out.
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 140 } }
                TapHandler {
                    enabled: token.answerShown
                    onTapped: inputModel.openDisplaySettings()
                }
            }

            TokenActionToggle {
                objectName: "article-dictation-token-favorite-hit-target-" + token.index
                buttonName: "article-dictation-token-favorite-toggle-" + token.index
                visible: token.focused && token.answerShown
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: -3 * root.uiScale
                icon: "star_border"
                toolTipKey: "common.collection.text"
                onActivated: inputModel.favoriteToken(token.index)
            }

            TokenActionToggle {
                objectName: "article-dictation-token-original-hit-target-" + token.index
                buttonName: "article-dictation-token-original-toggle-" + token.index
                visible: token.focused
                // Beside the star while the answer shows, else alone in the middle.
                x: token.answerShown ? parent.width - width : (parent.width - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: -3 * root.uiScale
                icon: token.answerShown ? "visibility_off" : "visibility"
                toolTipKey: token.answerShown ? "common.close.original" : "common.show.original"
                onActivated: inputModel.toggleOriginal(token.index)
            }
        }
    }
}
