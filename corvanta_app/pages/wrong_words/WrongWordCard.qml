import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.WrongWords
import Corvanta.DictationImages

// One word of the wrong-words list: number or selection tile, title and speaker, phonetic,
// meaning, an image when the word has one, the wrong answers and the corner tags over the wave.
// Every value comes from the card map the controller builds.
Rectangle {
    id: card

    property var model: ({})
    property bool compact: true
    property var onTap: null
    property var onPlay: null

    readonly property int index: card.model.index !== undefined ? card.model.index : 0
    readonly property bool selected: card.model.selected === true
    readonly property bool hasImage: !!card.model.image
    readonly property bool hasSummary: !!card.model.summary
    readonly property bool hasTags: card.model.tags !== undefined && card.model.tags.length > 0
    readonly property bool hasBottom: card.hasSummary || card.hasTags
    readonly property var fontFamilies: ["Times New Roman", "Times", "PingFang SC",
                                         "Microsoft YaHei", "SimSun", "serif"]
    readonly property string fontFamily: fontFamilies[0]

    implicitHeight: Math.max(WrongWordsViewRules.cardMinHeight, content.implicitHeight + content.y
                             + (card.hasBottom ? (card.hasImage ? 42 : 46) : 20))
    radius: 8
    color: AppDesignTheme.surface
    clip: true

    WrongWordCardWave {
        width: 110
        height: 110
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        seed: card.index
        color: card.model.accent || AppDesignTheme.primary
    }

    TapHandler {
        onTapped: if (card.onTap) card.onTap()
    }

    Column {
        id: content
        x: 20
        y: 20
        width: card.width - 20 - 16

        Row {
            id: header
            width: parent.width
            spacing: 10

            Rectangle {
                objectName: card.selected ? "pdf-word-card-selection-" + card.index
                                          : "pdf-word-card-number-" + card.index
                width: 36
                height: 36
                radius: 18
                color: card.selected ? AppDesignTheme.primary : (card.model.tileFill || "#FFF0E5")
                Accessible.role: card.selected ? Accessible.CheckBox : Accessible.StaticText
                Accessible.checked: card.selected
                Accessible.name: card.selected ? UiTexts.tr("common.selected") : String(card.index + 1)
                Text {
                    anchors.centerIn: parent
                    visible: !card.selected
                    textFormat: Text.PlainText
                    text: String(card.index + 1)
                    font.family: card.fontFamily
                    font.bold: true
                    font.pixelSize: AppFontSizes.s16
                    color: card.model.tileText || "#E87916"
                }
                PIcon {
                    anchors.centerIn: parent
                    visible: card.selected
                    glyph: "check"
                    size: 20
                    color: "white"
                }
            }

            Row {
                width: header.width - 36 - 10
                spacing: 6
                Text {
                    id: title
                    objectName: "wrong-word-card-title-" + card.index
                    width: parent.width - 6 - speaker.width
                    text: card.model.word || ""
                    textFormat: Text.PlainText
                    // A long word or phrase breaks anywhere and stops at three lines: unbounded,
                    // one card filled the page.
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.family: card.fontFamily
                    font.weight: 700
                    font.pixelSize: (card.model.titleSize || 24) * AppFontSizes.scale
                        + (card.compact ? 0 : 2 * AppFontSizes.scale)
                    lineHeight: 1.15
                    color: AppDesignTheme.textPrimary
                }
                PIcon {
                    id: speaker
                    objectName: "wrong-word-card-speaker-" + card.index
                    glyph: card.model.playing ? "volume_up" : "volume_down"
                    size: 18
                    color: AppDesignTheme.textSecondary
                    opacity: card.model.playing ? 0.6 : 1
                    Accessible.role: card.onPlay ? Accessible.Button : Accessible.StaticText
                    Accessible.name: UiTexts.tr("common.play.pronunciation")
                    TapHandler {
                        enabled: card.onPlay !== null
                        onTapped: card.onPlay()
                    }
                }
            }
        }

        // A text card: phonetic and meaning under the title, indented past the tile.
        Item { width: 1; height: 12; visible: !card.hasImage && !!card.model.phonetic }
        Text {
            visible: !card.hasImage && !!card.model.phonetic
            x: 46
            width: parent.width - 46
            text: card.model.phonetic || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: card.fontFamily
            font.pixelSize: AppFontSizes.s16
            lineHeight: 1.15
            color: AppDesignTheme.textSecondary
        }
        Item { width: 1; height: 8; visible: !card.hasImage }
        Text {
            visible: !card.hasImage
            x: 46
            width: parent.width - 46
            text: card.model.meaning || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: card.fontFamily
            font.pixelSize: AppFontSizes.s16
            lineHeight: 1.25
            color: AppDesignTheme.textPrimary
        }

        // An image card: the picture beside the phonetic and meaning.
        Item { width: 1; height: 12; visible: card.hasImage }
        Row {
            visible: card.hasImage
            width: parent.width
            spacing: 8
            Rectangle {
                width: 88
                height: 88
                radius: 10
                clip: true
                color: AppDesignTheme.surfaceMuted
                // The dictation's one rule for a word picture: a web address, an asset or a
                // "secure-image:" reference through the secure image view.
                FocusWordImage {
                    anchors.fill: parent
                    source: card.hasImage ? card.model.image : ""
                    fillMode: Image.PreserveAspectCrop
                    placeholder: Component {
                        Item {
                            PIcon {
                                anchors.centerIn: parent
                                glyph: "image_not_supported"
                                size: 28
                                color: AppDesignTheme.textSecondary
                            }
                        }
                    }
                }
            }
            Column {
                width: parent.width - 88 - 8
                Text {
                    visible: !!card.model.phonetic
                    width: parent.width
                    text: card.model.phonetic || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: card.fontFamily
                    font.pixelSize: AppFontSizes.s16
                    lineHeight: 1.15
                    color: AppDesignTheme.textSecondary
                }
                Item { width: 1; height: 10; visible: !!card.model.phonetic }
                Text {
                    width: parent.width
                    text: card.model.meaning || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: card.fontFamily
                    font.pixelSize: AppFontSizes.s16
                    lineHeight: 1.25
                    color: AppDesignTheme.textPrimary
                }
            }
        }
    }

    Item {
        visible: card.hasBottom
        x: 20
        width: card.width - 20 - 16
        height: Math.max(summary.implicitHeight, tags.implicitHeight)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10

        Text {
            id: summary
            objectName: "wrong-word-card-wrong-input-" + card.index
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: parent.width - (card.hasTags ? tags.width + 8 : 0)
            text: card.model.summary || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: card.fontFamily
            font.pixelSize: AppFontSizes.s16
            lineHeight: 1.25
            color: AppDesignTheme.textSecondary
        }
        Column {
            id: tags
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 2
            width: Math.min(implicitWidth, parent.width * 0.45)
            Repeater {
                model: card.hasTags ? card.model.tags : []
                delegate: Text {
                    required property var modelData
                    anchors.right: parent.right
                    width: Math.min(implicitWidth, tags.parent.width * 0.45)
                    horizontalAlignment: Text.AlignRight
                    text: modelData.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: card.fontFamily
                    font.pixelSize: AppFontSizes.s12
                    font.weight: 600
                    lineHeight: 1.25
                    color: modelData.color
                }
            }
        }
    }
}
