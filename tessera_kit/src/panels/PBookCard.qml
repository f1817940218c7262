import QtQuick
import Tessera

// A book of the classic-book collection: title (with its description on hover), count tag,
// subject tags, accent line, cover image and chapters.
Item {
    id: root
    property string title: ""
    // Absent (undefined): the title neither wraps nor shows a popup.
    property var description: undefined
    property string countText: ""
    property color countTagBackground: TesseraThemeProvider.data.surface100
    property color countTagForeground: TesseraThemeProvider.data.primaryColor
    property var tags: []
    property color tagBackground: TesseraThemeProvider.data.surface100
    property color tagForeground: TesseraThemeProvider.data.primaryColor
    property Component image: null
    property list<PArticleChapterData> chapters
    property real maxWidth: 480
    property real sectionPadding: 10

    readonly property var theme: TesseraThemeProvider.data
    readonly property bool hasDescription: PCardRules.isPresent(root.description)

    implicitWidth: root.maxWidth
    implicitHeight: content.implicitHeight + 40

    Column {
        id: content
        x: 20
        y: 20
        width: Math.max(0, Math.min(root.width, root.maxWidth) - 40)

        Item {
            width: content.width
            height: Math.max(titleSlot.height, countTag.implicitHeight)

            Item {
                id: titleSlot
                width: Math.min(titleText.implicitWidth, content.width - 8 - countTag.implicitWidth)
                height: titleText.implicitHeight
                anchors.verticalCenter: parent.verticalCenter

                PText {
                    id: titleText
                    objectName: "p-book-card-title"
                    width: titleSlot.width
                    text: root.title
                    color: root.theme.textColor
                    font.pixelSize: TesseraThemeProvider.textScaler.px(22)
                    font.weight: Font.Bold
                    lineHeight: 1.2
                    wrapMode: root.hasDescription ? Text.Wrap : Text.NoWrap
                    maximumLineCount: root.hasDescription ? 1000 : 1
                    elide: root.hasDescription ? Text.ElideNone : Text.ElideRight
                }
                Loader {
                    anchors.fill: parent
                    active: root.hasDescription
                    sourceComponent: PCardDescriptionPopup {
                        description: root.hasDescription ? String(root.description) : ""
                        maxWidth: root.maxWidth
                        contentKey: PCardRules.bookDescriptionKey(root.title)
                        child: Item {}
                    }
                }
            }
            PTag {
                id: countTag
                objectName: "p-book-card-count"
                x: titleSlot.width + 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.countText
                severity: PSeverity.Primary
                backgroundColor: root.countTagBackground
                foregroundColor: root.countTagForeground
                rounded: true
                variant: PTagVariant.Tonal
                horizontalPadding: 8
                verticalPadding: 2
            }
        }
        Item { width: 1; height: 12 }
        PWrapRow {
            objectName: "p-book-card-tags"
            visible: root.tags.length > 0
            width: content.width
            height: visible ? implicitHeight : 0
            spacing: 8
            runSpacing: 6
            Repeater {
                model: root.tags
                delegate: PTag {
                    required property string modelData
                    text: modelData
                    severity: PSeverity.Primary
                    backgroundColor: root.tagBackground
                    foregroundColor: root.tagForeground
                    borderColor: PCardRules.withAlpha(root.tagForeground, 0.18)
                    rounded: true
                    variant: PTagVariant.Tonal
                    horizontalPadding: 10
                    verticalPadding: 3
                }
            }
        }
        Item { width: 1; height: 16 }
        Rectangle {
            objectName: "p-book-card-accent"
            width: content.width
            height: 2
            radius: 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: PCardRules.withAlpha(root.theme.primaryColor, 0.5) }
                GradientStop { position: 1; color: PCardRules.withAlpha(root.theme.primaryColor, 0.05) }
            }
        }
        Item { width: 1; height: 8 }
        PCardChapterList {
            width: content.width
            chapters: root.chapters
            titleSize: 15
            titleLineHeight: 1.35
            titleTopPadding: 6
            titleBottomPadding: 4
            maxWidth: root.maxWidth
            sectionPadding: root.sectionPadding
        }
    }

    Loader {
        objectName: "p-book-card-image"
        y: 4
        x: Math.min(root.width, root.maxWidth) - 8 - width
        height: 130
        sourceComponent: root.image ? root.image : placeholder
    }

    Component {
        id: placeholder
        PCardImagePlaceholder {
            color: root.theme.primaryColor
        }
    }
}
