import QtQuick
import Tessera

// An article collection: category icon, title, count tag, cover image and chapters.
Item {
    id: root
    property Component leading: null
    property string title: ""
    property string countText: ""
    property color countTagBackground: TesseraThemeProvider.data.surface100
    property color countTagForeground: TesseraThemeProvider.data.primaryColor
    property Component image: null
    property list<PArticleChapterData> chapters
    property real maxWidth: 480
    property real sectionPadding: 10

    readonly property var theme: TesseraThemeProvider.data

    implicitWidth: root.maxWidth
    implicitHeight: content.implicitHeight + 40

    Column {
        id: content
        x: 20
        y: 20
        width: Math.max(0, Math.min(root.width, root.maxWidth) - 40)

        Item {
            width: content.width
            height: Math.max(leadingSlot.height, titleText.implicitHeight,
                             countTag.implicitHeight)

            Loader {
                id: leadingSlot
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: root.leading
            }
            PText {
                id: titleText
                objectName: "p-article-card-title"
                x: leadingSlot.width + 10
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(implicitWidth, content.width - x - 8
                                            - countTag.implicitWidth))
                text: root.title
                color: root.theme.textColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(16)
                font.weight: Font.Bold
                lineHeight: 1.25
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            PTag {
                id: countTag
                objectName: "p-article-card-count"
                x: titleText.x + titleText.width + 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.countText
                severity: PSeverity.Primary
                backgroundColor: root.countTagBackground
                foregroundColor: root.countTagForeground
                rounded: true
                variant: PTagVariant.Tonal
                horizontalPadding: 7
                verticalPadding: 2
            }
        }
        Item { width: 1; height: 12 }
        PCardChapterList {
            width: content.width
            chapters: root.chapters
            titleSize: 14
            titleLineHeight: 1.4
            titleTopPadding: 6
            titleBottomPadding: 2
            maxWidth: root.maxWidth
            sectionPadding: root.sectionPadding
        }
    }

    Loader {
        objectName: "p-article-card-image"
        y: -4
        x: Math.min(root.width, root.maxWidth) - 4 - width
        height: 110
        sourceComponent: root.image ? root.image : placeholder
    }

    Component {
        id: placeholder
        PCardImagePlaceholder {
            color: root.theme.primaryColor
        }
    }
}
