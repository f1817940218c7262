import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// A chapter: its title row with the toggle and, when expanded, its section rows. Opening and
// closing take 300 ms; the body fades in over the later part.
Column {
    id: chapter

    property int chapterIndex: 0
    property string title: ""
    property var sections: []
    property bool collapsed: true
    property real factor: collapsed ? 0 : 1
    signal toggled()
    signal sectionTapped(int sectionIndex)

    Behavior on factor { NumberAnimation { duration: 300; easing.type: Easing.InOutCubic } }

    Item {
        width: chapter.width
        height: 44
        Text {
            anchors.left: parent.left
            anchors.right: toggle.left
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: chapter.title
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppDesignTheme.textPrimary
            font.bold: true
            font.pixelSize: AppFontSizes.s15
            TapHandler { onTapped: chapter.toggled() }
        }
        PButton {
            id: toggle
            objectName: "toggle-chapter-" + chapter.chapterIndex
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconOnly: true
            text: true
            icon: "expand_more"
            rotation: chapter.factor * 180
            tooltip: chapter.collapsed ? "common.expand.chapter" : "common.collapse.chapter"
            onPressed: chapter.toggled()
        }
    }

    Item {
        width: chapter.width
        height: body.height * chapter.factor
        clip: true
        visible: chapter.factor > 0
        opacity: Math.max(0, Math.min(1, (chapter.factor - 0.12) / 0.88))
        PlanCard {
            id: body
            width: parent.width
            height: rows.height
            Column {
                id: rows
                width: body.width
                Repeater {
                    model: chapter.factor > 0 ? chapter.sections : []
                    delegate: Item {
                        id: row
                        required property var modelData
                        required property int index
                        objectName: "book-section-row-" + chapter.chapterIndex + "-" + modelData.sectionIndex
                        width: rows.width
                        height: 56
                        Rectangle {
                            visible: row.index > 0
                            width: parent.width - 28
                            x: 14
                            height: 1
                            color: AppDesignTheme.border
                        }
                        Row {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            PIcon { anchors.verticalCenter: parent.verticalCenter; glyph: "article"; size: 18; color: AppDesignTheme.textSecondary }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: row.modelData.name
                                color: AppDesignTheme.textPrimary
                                font.pixelSize: AppFontSizes.s14
                            }
                            PTag {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: row.modelData.accuracy !== ""
                                text: row.modelData.accuracy
                                severity: PSeverity.Success
                            }
                            PTag {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: row.modelData.recordTime !== ""
                                text: row.modelData.recordTime
                                severity: PSeverity.Secondary
                            }
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: row.modelData.counts
                            color: AppDesignTheme.textSecondary
                            font.pixelSize: AppFontSizes.s13
                        }
                        TapHandler { onTapped: chapter.sectionTapped(row.modelData.sectionIndex) }
                    }
                }
            }
        }
    }
}
