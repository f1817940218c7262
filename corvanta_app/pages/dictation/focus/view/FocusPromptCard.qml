import QtQuick
import Corvanta.Shell
import Tessera
import Corvanta.DictationSurfaces
import Corvanta.DictationImages
import Qt5Compat.GraphicalEffects

// What is being dictated, without giving the answer away: the word's picture and, as far as
// the reveal rules allow, its phonetic, the word and its translation. It redraws only when the
// model's prompt record changed (promptChanged).
Item {
    id: root
    objectName: "dictation-focus-prompt-card"

    property var model: null
    readonly property bool compactForm: !!model && model.compact
    readonly property color wordColour: model && model.promptHasFeedback ? model.promptFeedbackColour
                                                                         : AppDesignTheme.textPrimary

    visible: !!model && model.promptVisible
    implicitHeight: compactForm ? (visible ? compactCard.implicitHeight : 0) : 200
    layer.enabled: true

    // Every press on the card is seen; a tap opens the display settings unless the learner
    // was typing when it began.
    TapHandler {
        enabled: !!root.model && root.model.promptHasWord
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onPressedChanged: if (pressed && root.model) root.model.promptPressed()
        onTapped: if (root.model) root.model.promptTapped()
        onCanceled: if (root.model) root.model.promptTapCancelled()
    }

    // Wide form: the picture side (5 shares), 50 px, the text side (6 shares).
    Rectangle {
        id: wideCard
        visible: !root.compactForm
        anchors.fill: parent
        radius: 12
        color: AppDesignTheme.surface

        Row {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 50
            readonly property real share: (width - spacing) / 11

            // No picture: the default image; one: fitted inside; two or more: a grid of
            // cropped tiles. A picture that fails shows the default image.
            Item {
                id: imageSide
                objectName: imageSide.sources.length === 0 ? "dictation-default-word-image" : "dictation-prompt-image"
                width: parent.share * 5
                height: parent.height
                readonly property var sources: root.model ? root.model.promptImages : []
                // The wide form loads its pictures once built, on screen or not, so that they
                // are there when the layout shows it; the compact form never draws them.
                readonly property bool live: !root.compactForm
                layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                layer.effect: OpacityMask {
                    maskSource: Rectangle { width: imageSide.width; height: imageSide.height; radius: 8 }
                }

                Component {
                    id: defaultImage
                    DictationDefaultImageBackground {
                        tapAction: function() { if (root.model) root.model.defaultImageTapped() }
                    }
                }
                Loader {
                    anchors.fill: parent
                    active: imageSide.sources.length === 0
                    sourceComponent: defaultImage
                }
                FocusWordImage {
                    objectName: "dictation-prompt-single-image"
                    anchors.fill: parent
                    visible: imageSide.sources.length === 1
                    source: imageSide.live && imageSide.sources.length === 1 ? imageSide.sources[0] : ""
                    fillMode: Image.PreserveAspectFit
                    placeholder: defaultImage
                }
                DictationImageGrid {
                    objectName: "dictation-prompt-image-grid"
                    visible: imageSide.sources.length > 1
                    anchors.centerIn: parent
                    width: parent.width
                    height: implicitHeight
                    sources: imageSide.live && imageSide.sources.length > 1 ? imageSide.sources : []
                    padding: 12
                    spacing: 8
                    cellFillMode: Image.PreserveAspectCrop
                    placeholder: defaultImage
                    maxWidth: parent.width
                    maxHeight: parent.height
                }
            }
            Column {
                width: parent.share * 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0

                // Hidden parts keep their space, so a reveal does not move the layout.
                Text {
                    objectName: "dictation-prompt-phonetic"
                    width: parent.width
                    opacity: text !== "" ? 1 : 0
                    text: root.model ? root.model.promptPhonetic : ""
                    textFormat: Text.PlainText
                    color: AppDesignTheme.success
                    font.pixelSize: AppFontSizes.s16
                    font.weight: Font.Medium
                }
                Item { width: 1; height: 8 }
                Text {
                    objectName: "dictation-prompt-word"
                    width: parent.width
                    opacity: root.model && root.model.promptShowWord ? 1 : 0
                    text: root.model ? root.model.promptWord : ""
                    textFormat: Text.PlainText
                    color: root.wordColour
                    font.pixelSize: AppFontSizes.s38
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 12 }
                Text {
                    objectName: "dictation-prompt-translation"
                    width: parent.width
                    opacity: root.model && root.model.promptShowTranslation ? 1 : 0
                    text: root.model ? root.model.promptTranslation : ""
                    textFormat: Text.PlainText
                    color: root.model && root.model.promptHasFeedback ? root.model.promptFeedbackColour
                                                                       : AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s18
                    font.weight: Font.Medium
                    lineHeight: 1.45
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 14 }
                // Its own loader: the sentence is as large as the rest of the card, so made
                // behind a loading page the two are separate steps.
                Loader {
                    width: parent.width
                    sourceComponent: FocusExampleSlot {
                        model: root.model
                        alignStart: true
                    }
                }
            }
        }
    }

    // Compact form: the hero text in a glass card, only the visible parts.
    FocusGlassCard {
        id: compactCard
        objectName: "dictation-focus-prompt-glass-card"
        visible: root.compactForm
        width: root.width

        Column {
            width: compactCard.width - 30
            spacing: 0

            // The word and the favourite button side by side, bottoms aligned; when the word
            // cannot keep its whole width beside the button (a narrow card), the button goes
            // under the word instead of being drawn over by it.
            Item {
                id: wordRow
                objectName: "dictation-prompt-word-row"
                readonly property bool stacked: promptWord.implicitWidth
                                                > width - favourite.implicitWidth - 8
                visible: !!root.model && root.model.promptShowWord
                width: parent.width
                height: stacked ? promptWord.height + 6 + favourite.height
                                : Math.max(promptWord.height, favourite.height)
                Text {
                    id: promptWord
                    objectName: "dictation-prompt-word"
                    width: wordRow.stacked ? wordRow.width
                                           : wordRow.width - favourite.width - 8
                    y: wordRow.stacked ? 0 : wordRow.height - height
                    text: root.model ? root.model.promptWord : ""
                    textFormat: Text.PlainText
                    color: root.wordColour
                    font.pixelSize: AppFontSizes.s34
                    font.weight: Font.Bold
                    font.letterSpacing: -0.8
                    lineHeight: 1.02
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                }
                PButton {
                    id: favourite
                    objectName: "dictation-focus-prompt-favorite-button"
                    // Stacked, its clear padding hangs into the card's (15 each side) so that
                    // its label lines up with the word and the button stays inside the card.
                    readonly property real hang: Math.min(favourite.paddingLeft, 15)
                    x: wordRow.stacked ? -hang : wordRow.width - width
                    width: wordRow.stacked ? Math.min(implicitWidth, wordRow.width + hang + 15)
                                           : implicitWidth
                    y: wordRow.height - height
                    severity: PSeverity.Secondary
                    text: true
                    disabled: !root.model || !root.model.canFavourite
                    label: root.model && root.model.favourite ? UiTexts.tr("common.favorited.badge")
                                                              : UiTexts.tr("common.collections.personal.dictionary")
                    onPressed: root.model.toggleFavourite()
                }
            }
            Item { visible: !!root.model && root.model.promptShowWord; width: 1; height: 15 }
            Text {
                visible: text !== ""
                width: parent.width
                text: root.model ? root.model.promptHeroPhonetic : ""
                textFormat: Text.PlainText
                color: Qt.rgba(root.wordColour.r, root.wordColour.g, root.wordColour.b, 0.86)
                font.pixelSize: AppFontSizes.s16
                font.weight: Font.Medium
                lineHeight: 1.3
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
            }
            Item {
                visible: translationText.visible
                width: 1
                height: 10
            }
            Text {
                id: translationText
                objectName: "dictation-prompt-translation"
                visible: !!root.model && root.model.promptShowTranslation && text.trim() !== ""
                width: parent.width
                text: root.model ? root.model.promptTranslation : ""
                textFormat: Text.PlainText
                color: Qt.rgba(AppDesignTheme.textPrimary.r, AppDesignTheme.textPrimary.g,
                               AppDesignTheme.textPrimary.b, 0.88)
                font.pixelSize: AppFontSizes.s16
                font.weight: Font.Medium
                lineHeight: 1.45
                maximumLineCount: 3
                elide: Text.ElideRight
                wrapMode: Text.Wrap
            }
        }
    }
}
