import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// Word books as compact rows: a coloured initial, the title, a subtitle, the word count and tags.
// Items are {book (a PlanViewRules book map), subtitle, tagLabels, key, onTap}; the list keeps
// their order and does not scroll by itself. The caller's objectName keys the box.
Item {
    id: root

    property var items: []
    property string emptyText: ""
    property real horizontalMargin: 0

    readonly property bool empty: !root.items || root.items.length === 0

    implicitWidth: 480
    implicitHeight: root.empty ? emptyState.implicitHeight + 36 : rows.implicitHeight + 16

    PDropShadow {
        visible: !AppDesignTheme.isDark
        anchors.fill: box
        source: box
        color: Qt.rgba(0x33 / 255, 0x43 / 255, 0x69 / 255, 10 / 255)
        verticalOffset: 11
        radius: 26
        samples: 53
    }

    Rectangle {
        id: box
        x: root.horizontalMargin
        width: Math.max(0, root.width - 2 * root.horizontalMargin)
        height: root.height
        radius: 16
        color: AppDesignTheme.isDark ? AppDesignTheme.surface : "white"
        border.width: AppDesignTheme.isDark ? 1 : 0
        border.color: AppDesignTheme.border

        PEmptyState {
            id: emptyState
            objectName: "learning-plan-book-list-empty"
            visible: root.empty
            y: 18
            width: parent.width
            icon: "menu_book"
            message: root.emptyText
        }

        Column {
            id: rows
            visible: !root.empty
            y: 8
            width: parent.width
            Repeater {
                model: root.empty ? [] : root.items
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: rows.width
                    Item {
                        visible: entry.index > 0
                        width: parent.width
                        height: visible ? 16 : 0
                        Rectangle {
                            x: 72
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 72
                            height: 0.75
                            color: AppDesignTheme.border
                        }
                    }
                    BookRow {
                        item: entry.modelData
                        width: parent.width
                    }
                }
            }
        }
    }

    component BookRow: Item {
        id: row
        property var item: ({})
        readonly property var book: row.item.book || ({})
        readonly property var labels: PlanViewRules.effectiveTagLabels(row.item.tagLabels || [])
        readonly property var leadingStyle: row.labels.length > 0 ? PlanViewRules.tagStyle(row.labels[0])
                                            : (row.book.selectionTagStyle
                                               || PlanViewRules.tagStyle(""))
        readonly property color accent: row.book.accentColor || AppDesignTheme.primary

        objectName: "word-book-list-card-" + (row.book.id || "")
        implicitHeight: Math.max(59, texts.height) + 16 + 4
        height: implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: row.book.displayTitle || ""

        Rectangle {
            x: 10
            y: 2
            width: parent.width - 20
            height: parent.height - 4
            radius: 16
            color: tap.pressed ? AppDesignTheme.withAlpha(row.accent, 0.04)
                               : tap.containsMouse ? AppDesignTheme.withAlpha(row.accent, 0.05)
                                                   : "transparent"
        }

        Item {
            id: initialBox
            x: 20
            y: 10
            width: 59
            height: 59
            PDropShadow {
                visible: !AppDesignTheme.isDark
                anchors.fill: circle
                source: circle
                color: AppDesignTheme.withAlpha(row.leadingStyle.background, 0.6)
                verticalOffset: 4
                radius: 12
                samples: 25
            }
            Rectangle {
                id: circle
                anchors.centerIn: parent
                width: 48
                height: 48
                radius: 24
                color: AppDesignTheme.isDark ? AppDesignTheme.withAlpha(row.leadingStyle.foreground, 0.2)
                                             : row.leadingStyle.background
                Text {
                    objectName: "word-book-list-initial-" + (row.book.id || "")
                    anchors.centerIn: parent
                    text: PlanViewRules.listInitial(row.book.displayTitle || "")
                    textFormat: Text.PlainText
                    color: row.leadingStyle.foreground
                    font.pixelSize: 20
                    font.bold: true
                }
            }
        }

        Column {
            id: texts
            x: initialBox.x + initialBox.width + 11
            y: 10
            width: Math.max(0, row.width - x - 8 - 24 - 5 - 20)
            spacing: 10
            Text {
                width: parent.width
                text: row.book.displayTitle || ""
                textFormat: Text.PlainText
                color: AppDesignTheme.textPrimary
                font.pixelSize: 15
                font.weight: Font.DemiBold
                font.letterSpacing: -0.32
                lineHeight: 1.12
                wrapMode: Text.Wrap
            }
            Flow {
                width: parent.width
                spacing: 6
                Text {
                    visible: (row.item.subtitle || "") !== ""
                    text: row.item.subtitle || ""
                    textFormat: Text.PlainText
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "word-book-list-count-" + (row.book.id || "")
                    text: UiTexts.tr("pageStyle.projectDashboard.itemCount",
                                     [row.book.wordCount || 0,
                                      UiTexts.tr(row.book.articleType ? "common.unit.sentence"
                                                                       : "purchase.unit.words")])
                    textFormat: Text.PlainText
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: 14
                }
                Repeater {
                    model: row.labels
                    delegate: PTag {
                        id: listTag
                        required property var modelData
                        required property int index
                        readonly property var style: PlanViewRules.tagStyle(modelData)
                        objectName: "word-book-list-tag-" + (row.book.id || "") + "-" + index
                        severity: PlanViewRules.listTagSeverity(modelData, row.book.colorSeed || 0)
                        horizontalPadding: 8
                        verticalPadding: 2
                        backgroundColor: AppDesignTheme.isDark ? AppDesignTheme.withAlpha(style.foreground, 0.2)
                                                               : style.background
                        foregroundColor: style.foreground
                        child: Text {
                            width: Math.min(implicitWidth, Math.max(0, texts.width - 16))
                            text: String(listTag.modelData)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }

        PIcon {
            anchors.right: parent.right
            anchors.rightMargin: 10 + 5 + 10
            anchors.verticalCenter: parent.verticalCenter
            glyph: "chevron_right"
            size: 24
            color: AppDesignTheme.textMuted
        }

        MouseArea {
            id: tap
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: if (row.item.onTap) row.item.onTap()
        }
    }
}
