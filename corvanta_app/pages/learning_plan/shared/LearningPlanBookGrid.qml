import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// Word books as cards with a cover picture, tags, a progress text and a percentage. Items are
// {book (a PlanViewRules book map), progressText, percentText, labels, key, onTap (or the grid's
// tapItem)}; the grid keeps their order and does not scroll by itself.
Rectangle {
    id: root

    property var items: []
    // Space left and right of the cards.
    property real horizontalMargin: 20
    // The key of the grid inside the box.
    property string gridKey: ""
    // Called with a card's index when the card is tapped and its item has no onTap: items then
    // need not be copied only to carry a function each.
    property var tapItem: null

    readonly property var layout: PlanViewRules.gridLayout(root.width > 0 ? root.width : Screen.width,
                                                           root.horizontalMargin)
    readonly property bool empty: !root.items || root.items.length === 0
    // Every item's card has been made (cards are made over several frames).
    readonly property bool complete: root.madeCount >= slots.count
    property int madeCount: 0

    color: AppDesignTheme.isDark ? AppDesignTheme.surface : "transparent"
    implicitWidth: 640
    implicitHeight: root.empty ? emptyState.implicitHeight + 36 : cards.implicitHeight

    PEmptyState {
        id: emptyState
        objectName: "learning-plan-book-grid-empty"
        visible: root.empty
        y: 18
        width: root.width
        icon: "menu_book"
        message: UiTexts.tr("common.noMatching.words")
    }

    Column {
        id: cards
        objectName: root.gridKey
        visible: !root.empty
        x: root.horizontalMargin
        width: root.layout.contentWidth
        spacing: 20

        // A count, so that new items for as many books rebind the cards instead of making them
        // again. Each card is made in its slot over the next frames: forty at once held the UI
        // thread for hundreds of milliseconds.
        Repeater {
            id: slots
            model: root.empty ? 0 : root.items.length
            // A removed slot may wait for its deletion, and its card may still be made meanwhile.
            onItemRemoved: function(index, item) {
                item.removed = true
                if (item.counted)
                    root.madeCount--
            }
            delegate: Item {
                id: slot
                required property int index
                readonly property bool made: cardLoader.status === Loader.Ready
                property bool removed: false
                property bool counted: false

                width: root.layout.contentWidth
                // A wide card's height is fixed, so the content is as tall as it will be before
                // the card is made; a compact one takes its card's height once it is.
                height: slot.made ? cardLoader.item.height : root.layout.cardHeight
                visible: slot.made || !root.layout.compact

                Loader {
                    id: cardLoader
                    asynchronous: true
                    onLoaded: if (!slot.removed) {
                        slot.counted = true
                        root.madeCount++
                    }
                    sourceComponent: GridCard {
                        item: root.items[slot.index] || ({})
                        width: root.layout.contentWidth
                        coverHeight: root.layout.coverHeight
                        compact: root.layout.compact
                        height: root.layout.compact ? implicitHeight : root.layout.cardHeight
                        onTapped: if (root.tapItem) root.tapItem(slot.index)
                    }
                }
            }
        }
    }

    component GridCard: Item {
        id: card
        signal tapped()
        property var item: ({})
        property real coverHeight: 76
        property bool compact: false
        readonly property var book: card.item.book || ({})
        readonly property var labels: PlanViewRules.effectiveTagLabels(card.item.labels || [])
        readonly property bool narrow: PlanViewRules.narrowCard(card.width)
        readonly property int bonus: card.compact ? 1 : 0
        readonly property color accent: card.book.accentColor || AppDesignTheme.primary

        objectName: "word-book-grid-card-" + (card.book.id || "")
        implicitHeight: body.y + body.implicitHeight + (card.compact ? 15 : 10)
        Accessible.role: Accessible.Button
        Accessible.name: card.book.displayTitle || ""

        Rectangle {
            id: surface
            anchors.fill: parent
            radius: 16
            color: AppDesignTheme.surface
            border.width: 1
            border.color: AppDesignTheme.isDark ? AppDesignTheme.border : "#E9EDF6"
        }

        // The size the cover is decoded at, first the one it is made at. Later sizes take effect
        // a turn after they come and only while the cover shows: the turn that covers the page
        // with a dictation lays the page out wider first, and every cover would be decoded again
        // for a width it is never drawn at (and once more on the way back).
        property size coverPixels: card.coverPixelsNow()
        function coverPixelsNow() {
            return Qt.size(Math.min(912, Math.ceil(cover.width * Screen.devicePixelRatio)),
                           Math.min(400, Math.ceil(cover.height * Screen.devicePixelRatio)))
        }
        function settleCover() {
            if (cover.visible)
                card.coverPixels = card.coverPixelsNow()
        }
        Component.onCompleted: card.coverPixels = card.coverPixelsNow()
        Screen.onDevicePixelRatioChanged: settling.restart()
        // A turn later, from a timer the card owns: a call queued with Qt.callLater still runs
        // after a model reset has destroyed the card, and reads its gone cover.
        Timer {
            id: settling
            interval: 0
            onTriggered: card.settleCover()
        }

        Item {
            id: cover
            objectName: "word-book-grid-cover-" + (card.book.id || "")
            x: 1
            y: 1
            width: card.width - 2
            height: card.coverHeight
            clip: true
            onWidthChanged: settling.restart()
            onHeightChanged: settling.restart()
            onVisibleChanged: if (visible) settling.restart()
            // The rounded top corners need a shader; the software scene graph keeps them square.
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: cover.width
                    height: cover.height
                    radius: 15
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 16
                    }
                }
            }

            // The book's cover gradient, under the picture and in its place when it fails.
            PlanCoverGradient {
                anchors.fill: parent
                visible: picture.status !== Image.Ready
                from: card.book.coverFrom || AppDesignTheme.primary
                to: card.book.coverTo || AppDesignTheme.primary
            }
            Image {
                id: picture
                objectName: "word-book-grid-cover-image-" + (card.book.id || "")
                anchors.fill: parent
                source: card.book.gridCoverAsset ? AppAssetPaths.assetUrl(card.book.gridCoverAsset) : ""
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                // Decoded at the size it is drawn, at most the files' 912 × 400: a plan page
                // shows dozens of covers, each kept decoded while it shows.
                sourceSize: card.coverPixels
            }
        }

        Column {
            id: body
            x: card.compact ? 15 : 12
            y: cover.height + (card.compact ? 15 : 10)
            width: card.width - x - (card.compact ? 15 : 10)
            height: card.compact ? implicitHeight : card.height - y - 10

            Text {
                id: titleText
                objectName: "word-book-grid-title-" + (card.book.id || "")
                width: parent.width
                text: card.book.displayTitle || ""
                textFormat: Text.PlainText
                color: AppDesignTheme.textPrimary
                font.pixelSize: 15 + card.bonus
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: card.narrow || card.compact ? 1000 : 2
                elide: card.narrow || card.compact ? Text.ElideNone : Text.ElideRight
            }

            Item {
                id: tagBlock
                width: parent.width
                height: card.labels.length === 0 ? 0
                        : (card.compact ? 12 : 7) + (card.narrow || card.compact ? tagFlow.height : 21)
                Flow {
                    id: tagFlow
                    visible: card.narrow || card.compact
                    y: card.compact ? 12 : 7
                    width: parent.width
                    spacing: 5
                    Repeater {
                        model: tagFlow.visible ? card.labels : []
                        delegate: GridTag {
                            required property var modelData
                            label: modelData
                            bookId: card.book.id || ""
                            narrowCard: card.narrow
                            bonus: card.bonus
                            maxWidth: Math.max(0, card.width - (card.compact ? 40 : 22))
                        }
                    }
                }
                Row {
                    id: tagRow
                    visible: !tagFlow.visible
                    y: 7
                    width: parent.width
                    height: 21
                    spacing: 5
                    clip: true
                    Repeater {
                        model: tagRow.visible ? card.labels : []
                        delegate: GridTag {
                            required property var modelData
                            label: modelData
                            bookId: card.book.id || ""
                            narrowCard: false
                            bonus: card.bonus
                            maxWidth: tagRow.width
                            // A tag that does not fit whole is left out.
                            opacity: x + width <= tagRow.width ? 1 : 0
                        }
                    }
                }
            }

            Item {
                id: gap
                width: 1
                height: card.narrow ? (card.labels.length > 0 ? 8 : 10)
                        : card.compact ? 18
                        : Math.max(0, body.height - titleText.height - tagBlock.height - footer.height)
            }

            Row {
                id: footer
                width: parent.width
                height: Math.max(19, progress.height)
                Text {
                    id: progress
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.item.progressText || ""
                    textFormat: Text.PlainText
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: 13 + card.bonus
                    font.bold: true
                }
                Item { width: 5; height: 1 }
                Text {
                    objectName: "word-book-grid-count-" + (card.book.id || "")
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, footer.width - progress.width - percent.width - 28)
                    text: UiTexts.tr("pageStyle.projectDashboard.itemCount",
                                     [card.book.wordCount || 0,
                                      UiTexts.tr(card.book.articleType ? "common.unit.sentence"
                                                                        : "purchase.unit.words")])
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: 12 + card.bonus
                }
                Item { width: 4; height: 1 }
                Text {
                    id: percent
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.item.percentText || ""
                    textFormat: Text.PlainText
                    color: card.accent
                    font.pixelSize: 12 + card.bonus
                    font.weight: Font.DemiBold
                }
                PIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "chevron_right"
                    size: 19
                    color: AppDesignTheme.textMuted
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: tap.pressed ? AppDesignTheme.withAlpha(card.accent, 0.04)
                               : tap.containsMouse ? AppDesignTheme.withAlpha(card.accent, 0.05)
                                                   : "transparent"
        }
        MouseArea {
            id: tap
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: if (card.item.onTap) card.item.onTap(); else card.tapped()
        }
    }

    component GridTag: Rectangle {
        id: tag
        property string label: ""
        property string bookId: ""
        property bool narrowCard: false
        property int bonus: 0
        property real maxWidth: 0
        readonly property var style: PlanViewRules.tagStyle(tag.label)

        objectName: "word-book-grid-tag-" + tag.bookId + "-" + tag.label
        radius: 4
        color: AppDesignTheme.isDark ? AppDesignTheme.withAlpha(tag.style.foreground, 0.2)
                                     : tag.style.background
        width: Math.min(tag.maxWidth, tagText.implicitWidth + 2 * (tag.narrowCard ? 5 : 6))
        height: tagText.height + 2 * (tag.narrowCard ? 2 : 3)
        Text {
            id: tagText
            x: tag.narrowCard ? 5 : 6
            y: tag.narrowCard ? 2 : 3
            width: Math.max(0, tag.width - 2 * x)
            text: tag.label
            textFormat: Text.PlainText
            color: tag.style.foreground
            font.pixelSize: (tag.narrowCard ? 10 : 11) + tag.bonus
            wrapMode: tag.narrowCard ? Text.Wrap : Text.NoWrap
            elide: tag.narrowCard ? Text.ElideNone : Text.ElideRight
            maximumLineCount: tag.narrowCard ? 100 : 1
        }
    }
}
