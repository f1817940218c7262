import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.DictationChapterMenu
import Corvanta.WrongWords

// The chosen book's summary, the export bar and the chapter menu of its sections.
Item {
    id: root

    property var pageState: null

    Column {
        id: header
        objectName: "wrong-word-export-corpus-summary-" + (root.pageState ? root.pageState.selectedCorpusName : "")
        width: parent.width
        spacing: 4
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: root.pageState ? root.pageState.summaryTitle : ""
            elide: Text.ElideRight
            font.bold: true
            font.pixelSize: AppFontSizes.s17
            color: AppDesignTheme.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            text: root.pageState ? root.pageState.summaryText : ""
            font.pixelSize: AppFontSizes.s13
            color: AppDesignTheme.textSecondary
        }
    }

    Flickable {
        id: bar
        objectName: "wrong-word-export-bar"
        anchors.top: header.bottom
        anchors.topMargin: 10
        width: parent.width
        height: 44
        contentWidth: Math.max(width, barRow.implicitWidth)
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        Item {
            id: barRow
            width: bar.contentWidth
            height: bar.height
            implicitWidth: left.width + right.width + 24
            Row {
                id: left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                CheckBox {
                    objectName: "wrong-word-export-select-all"
                    tristate: true
                    checkState: root.pageState ? root.pageState.checkState : Qt.Unchecked
                    nextCheckState: () => checkState
                    enabled: root.pageState !== null && root.pageState.selectableCount > 0 && !root.pageState.busy
                    Accessible.name: UiTexts.tr("select.all.or.none")
                    onClicked: root.pageState.toggleSelectAll()
                }
                Text {
                    objectName: "wrong-word-export-selection-count"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: root.pageState ? root.pageState.selectionCount + "/" + root.pageState.selectableCount : "0/0"
                    font.bold: true
                    font.pixelSize: AppFontSizes.s14
                    color: AppDesignTheme.textPrimary
                }
            }
            Row {
                id: right
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                readonly property bool actionable: root.pageState !== null && root.pageState.hasSelection && !root.pageState.busy
                Item {
                    width: exportButton.implicitWidth
                    height: exportButton.implicitHeight
                    PButton {
                        id: exportButton
                        label: UiTexts.tr("export.label")
                        icon: "download"
                        size: PSize.Small
                        severity: PSeverity.Info
                        disabled: !right.actionable
                    }
                    AppAnchoredPopupMenu {
                        objectName: "wrong-word-export-export-menu"
                        anchors.fill: parent
                        label: "export.label"
                        openOnTap: right.actionable
                        enabled: right.actionable
                        arrowAlignment: AppPopupMenuArrowAlignment.Anchor
                        child: Item { width: 1; height: 1 }
                        items: [
                            AppPopupMenuItem { value: "audio"; icon: "audio_file"; label: UiTexts.tr("common.exporting.audio"); severity: PSeverity.Secondary },
                            AppPopupMenuItem { value: "pdf"; icon: "picture_as_pdf"; label: UiTexts.tr("export.pdf"); severity: PSeverity.Secondary }
                        ]
                        onSelected: value => root.pageState.handleExportAction(String(value))
                    }
                }
                PButton {
                    objectName: "wrong-word-export-collect"
                    label: UiTexts.tr("common.collection.text")
                    size: PSize.Small
                    severity: PSeverity.Warning
                    disabled: !right.actionable
                    onPressed: root.pageState.addToPersonalVocabularyFromView()
                }
            }
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: menu.height
        clip: true
        DictationChapterMenu {
            id: menu
            width: parent.width
            items: {
                const list = []
                const chapters = root.pageState ? root.pageState.chapters : []
                for (let i = 0; i < chapters.length; ++i)
                    list.push({ key: chapters[i].key, title: chapters[i].title,
                                wordCount: chapters[i].totalWords, accuracy: chapters[i].correctRate,
                                sections: chapters[i].sections, builder: sectionRows })
                return list
            }
            expandedKeys: {
                const keys = []
                const chapters = root.pageState ? root.pageState.chapters : []
                for (let i = 0; i < chapters.length; ++i)
                    if (chapters[i].expanded)
                        keys.push(chapters[i].key)
                return keys
            }
            onToggle: key => root.pageState.toggleChapter(key)
        }
    }

    Component {
        id: sectionRows
        Column {
            property var menuItem: null
            width: menu.width - 24
            spacing: 6
            Repeater {
                model: parent.menuItem ? parent.menuItem.sections : []
                delegate: Rectangle {
                    required property var modelData
                    objectName: "wrong-word-export-section-" + modelData.key
                    width: parent.width
                    height: 56
                    radius: 10
                    color: modelData.selected ? AppDesignTheme.withAlpha(AppDesignTheme.primary, 0.12)
                         : modelData.selectable ? AppDesignTheme.surface : AppDesignTheme.surfaceMuted
                    CheckBox {
                        id: box
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        checked: modelData.selected
                        enabled: modelData.tappable
                        onClicked: root.pageState.toggleSection(modelData.key)
                    }
                    Column {
                        anchors.left: box.right
                        anchors.right: trailing.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: modelData.name + "   " + modelData.words
                            elide: Text.ElideRight
                            font.bold: true
                            font.pixelSize: AppFontSizes.s14
                            color: AppDesignTheme.textPrimary
                        }
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: modelData.status + "   " + modelData.rate
                            elide: Text.ElideRight
                            font.pixelSize: AppFontSizes.s12
                            color: AppDesignTheme.textSecondary
                        }
                    }
                    Text {
                        id: trailing
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(72, implicitWidth)
                        horizontalAlignment: Text.AlignRight
                        textFormat: Text.PlainText
                        text: modelData.trailing
                        font.pixelSize: AppFontSizes.s13
                        color: modelData.hasEntries ? AppDesignTheme.primary : AppDesignTheme.textMuted
                    }
                    TapHandler {
                        enabled: modelData.tappable
                        onTapped: root.pageState.toggleSection(modelData.key)
                    }
                }
            }
        }
    }
}
