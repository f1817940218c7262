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
            width: root ? root.width : 0

            // The list's settings come in through the delegate, guarded: while a card is torn
            // down its delegates' bindings can run once more after the list itself is gone.
            readonly property real titleSize: root ? root.titleSize : 15
            readonly property real titleLineHeight: root ? root.titleLineHeight : 1
            readonly property real titleTopPadding: root ? root.titleTopPadding : 0
            readonly property real titleBottomPadding: root ? root.titleBottomPadding : 0
            readonly property real maxWidth: root ? root.maxWidth : 1
            readonly property real sectionPadding: root ? root.sectionPadding : 0

            Item {
                readonly property bool shown: PCardRules.chapterTitleVisible(chapter.modelData.title)
                visible: shown
                width: chapter.width
                height: shown ? title.implicitHeight + chapter.titleTopPadding
                                + chapter.titleBottomPadding : 0
                PText {
                    id: title
                    objectName: "p-card-chapter-title"
                    y: chapter.titleTopPadding
                    width: parent.width
                    text: chapter.modelData.title
                    wrapMode: Text.Wrap
                    color: TesseraThemeProvider.data.textColor
                    font.pixelSize: TesseraThemeProvider.textScaler.px(chapter.titleSize)
                    font.weight: Font.Bold
                    lineHeight: chapter.titleLineHeight
                }
            }
            Repeater {
                model: chapter.modelData.sections
                delegate: PCardSectionRow {
                    required property PArticleSectionData modelData
                    section: modelData
                    width: chapter.width
                    maxWidth: chapter.maxWidth
                    rowPadding: chapter.sectionPadding
                }
            }
        }
    }
}
