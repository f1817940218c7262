import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Home

// The practice zone: three notched cards (floating playback, article listening, word
// dictation) on a canvas that scrolls sideways when the band is narrower than the canvas.
Item {
    id: root
    objectName: "tools-lifefit-meals-section"

    // Counts: undefined while the summary loads, which shows no figure.
    property var wordCount: undefined
    property var articleCount: undefined
    property var bookCount: undefined
    signal wordDictation()
    signal articleListening()
    signal playback()

    readonly property var zone: ToolsOverviewCards.practiceZone(root.width > 0 ? root.width : -1, -1)
    readonly property var lefts: root.zone.lefts || [0, 0, 0]

    implicitHeight: root.zone.height

    Flickable {
        anchors.fill: parent
        contentWidth: root.zone.canvasWidth
        contentHeight: root.zone.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        // Cards reach above their top; the band keeps them.
        clip: false
        interactive: root.zone.canvasWidth > root.width

        Item {
            width: root.zone.canvasWidth
            height: root.zone.height

            Text {
                text: UiTexts.tr("common.go.exercise")
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.pixelSize: AppFontSizes.s18
                font.bold: true
                color: AppDesignTheme.isDark ? "#F9FAFB" : "#111827"
            }

            PracticeCard {
                objectName: "tools-lifefit-meal-card-word-card"
                x: root.lefts[2]
                title: UiTexts.tr("dictation.label")
                subtitle: UiTexts.tr("words.sentences")
                count: ToolsOverviewCards.wordCountText(root.wordCount)
                image: "assets/app_images/home_redesign/practice_zone/word_sentence_dictation.webp"
                tileColor: "#FFF7ED"
                topColor: "#FB7185"
                bottomColor: "#E11D48"
                onActivated: root.wordDictation()
            }
            PracticeCard {
                objectName: "tools-lifefit-meal-card-tutorial"
                x: root.lefts[1]
                title: UiTexts.tr("article.text")
                subtitle: UiTexts.tr("common.listen.word")
                count: UiI18n.catalogRevision >= 0
                       ? ToolsOverviewCards.articlePracticeCount(root.articleCount, root.bookCount) : ""
                countIsPhrase: true
                image: "assets/app_images/home_redesign/practice_zone/article_listening.webp"
                tileColor: "#EFF6FF"
                topColor: "#60A5FA"
                bottomColor: "#2563EB"
                onActivated: root.articleListening()
            }
            PracticeCard {
                objectName: "tools-lifefit-meal-card-playback"
                x: root.lefts[0]
                title: UiTexts.tr("dictation.mode.listen")
                subtitle: UiTexts.tr("common.listen.words.articlesHappyReview")
                image: "assets/app_images/home_redesign/practice_zone/floating_playback.webp"
                tileColor: "#FDF2F8"
                topColor: "#F472B6"
                bottomColor: "#DB2777"
                onActivated: root.playback()
            }
        }
    }

    component PracticeCard: Item {
        id: card
        property string title: ""
        property string subtitle: ""
        property string count: ""
        // A count that names what it counts is a phrase, set smaller and wrapped.
        property bool countIsPhrase: false
        property string image: ""
        property color topColor: "#FB7185"
        property color bottomColor: "#E11D48"
        // The picture's tile in the light theme; the dark theme tints its surface instead.
        property color tileColor: "#FFFFFF"
        signal activated()

        y: 80
        width: root.zone.cardWidth
        height: root.zone.cardHeight
        Accessible.role: Accessible.Button
        Accessible.name: card.title

        ToolsOverviewPracticeCardShape {
            anchors.fill: parent
            topColor: card.topColor
            bottomColor: card.bottomColor
            shadowColor: Qt.rgba(card.bottomColor.r, card.bottomColor.g, card.bottomColor.b, 0.35)
        }
        // The picture is drawn on a clear ground over a tile that follows the theme: a fixed
        // pale tile would be a white square on the dark canvas.
        Rectangle {
            objectName: "tools-lifefit-meal-card-picture-tile"
            width: 100
            height: 100
            x: card.width - 100 - 4
            y: -50
            color: AppDesignTheme.isDark
                   ? Qt.tint(AppDesignTheme.surface, Qt.rgba(card.bottomColor.r, card.bottomColor.g,
                                                             card.bottomColor.b, 0.22))
                   : card.tileColor
            Image {
                anchors.fill: parent
                source: AppAssetPaths.assetUrl(card.image)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }
        Column {
            x: 14
            y: 56
            width: card.width - 28
            spacing: 6
            Text {
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: AppFontSizes.s16
                font.bold: true
                color: "#FFFFFF"
            }
            Text {
                width: parent.width
                text: card.subtitle
                textFormat: Text.PlainText
                maximumLineCount: 3
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                font.pixelSize: AppFontSizes.s12
                color: "#F8FAFC"
            }
            Text {
                objectName: card.objectName + "-count"
                visible: card.count !== ""
                width: parent.width
                text: card.count
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.pixelSize: card.countIsPhrase ? AppFontSizes.s14 : AppFontSizes.s22
                font.bold: true
                color: "#FFFFFF"
            }
        }
        TapHandler { onTapped: card.activated() }
        PButton {
            objectName: card.objectName + "-start"
            x: 14
            y: card.height - height - 14
            size: PSize.Small
            severity: PSeverity.Primary
            label: UiTexts.tr("common.start")
            icon: "arrow_forward"
            iconPos: PIconPos.Right
            onPressed: card.activated()
        }
    }
}
