import QtQuick
import Tessera

// The chapters of a literature card: each chapter's title (when not blank), then its rows.
Column {
    id: root
    property list<PArticleChapterData> chapters
    property real titleSize: 15
    property real titleLineHeight: 1.35
    property real titleTopPadding: 6
    property real titleBottomPadding: 4
    property real maxWidth: 1
    property real sectionPadding: 10

    Repeater {
        model: root.chapters
        delegate: Column {
            id: chapter
            required property PArticleChapterData modelData
            width: root.width

            Item {
                visible: PCardRules.chapterTitleVisible(chapter.modelData.title)
                width: chapter.width
                height: visible ? title.implicitHeight + root.titleTopPadding
                                  + root.titleBottomPadding : 0
                PText {
                    id: title
                    objectName: "p-card-chapter-title"
                    y: root.titleTopPadding
                    width: parent.width
                    text: chapter.modelData.title
                    wrapMode: Text.Wrap
                    color: TesseraThemeProvider.data.textColor
                    font.pixelSize: TesseraThemeProvider.textScaler.px(root.titleSize)
                    font.weight: Font.Bold
                    lineHeight: root.titleLineHeight
                }
            }
            Repeater {
                model: chapter.modelData.sections
                delegate: PCardSectionRow {
                    required property PArticleSectionData modelData
                    section: modelData
                    width: chapter.width
                    maxWidth: root.maxWidth
                    rowPadding: root.sectionPadding
                }
            }
        }
    }
}
