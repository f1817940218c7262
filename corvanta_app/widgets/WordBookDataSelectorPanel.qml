import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The book, chapter and section picker: a centred dialog on wide windows, the body of a bottom
// sheet on narrow ones. The choice rules live in its state.
Item {
    id: root

    required property WordBookDataSelectorState selectorState
    property color barrierColor: "transparent"
    // The dialog or sheet that shows the panel; it hands itself in once the panel is built.
    property var dialog: null

    readonly property bool compact: root.selectorState.compact
    readonly property var design: ThemeController.design
    readonly property real windowWidth: Window.width
    readonly property real windowHeight: Window.height
    readonly property real maxPanelHeight: root.compact
                                           ? root.windowHeight * 0.9
                                           : Math.min(root.windowHeight * 0.86,
                                                      root.windowHeight - 70)
    readonly property real panelWidth: root.compact
                                       ? Math.min(500, root.width > 0 ? root.width
                                                                      : root.windowWidth)
                                       : Math.min(500, Math.max(0, root.windowWidth - 64))
    readonly property real padLeft: root.compact ? 20 : 32
    // The titles' column fits the longest of the three titles (up to a cap), so that no title is
    // cut and the three boxes still line up.
    readonly property real titleWidth: Math.min(160, 12 + Math.max(
        64, bookTitle.advanceWidth, chapterTitle.advanceWidth, sectionTitle.advanceWidth))
    readonly property real padTop: root.compact ? 10 : 26
    readonly property real padBottom: root.compact ? 24 : 28

    TextMetrics {
        id: bookTitle
        font: titleText.font
        text: UiTexts.tr("words.text")
    }
    TextMetrics {
        id: chapterTitle
        font: titleText.font
        text: UiTexts.tr("chapter.text")
    }
    TextMetrics {
        id: sectionTitle
        font: titleText.font
        text: UiTexts.tr("section.actions")
    }
    // The titles' font, for their measures.
    Text {
        id: titleText
        visible: false
        font.pixelSize: AppFontSizes.s16
        font.weight: Font.Bold
    }

    function close() {
        if (root.dialog)
            root.dialog.done(undefined)
    }

    objectName: root.compact ? "word-book-data-selector-sheet-content"
                             : "word-book-data-selector-dialog"
    implicitWidth: root.panelWidth
    implicitHeight: panel.height

    onDialogChanged: if (root.dialog) root.dialog.barrierColor = root.barrierColor

    Rectangle {
        id: panel
        objectName: root.compact ? "word-book-data-selector-bottom-sheet"
                                 : "word-book-data-selector-panel"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.compact && root.width > 0 ? root.width : root.panelWidth
        height: Math.min(root.maxPanelHeight, column.implicitHeight + root.padTop + root.padBottom)
        color: root.design.surface
        radius: 16
        antialiasing: true
        clip: true
        Behavior on radius { NumberAnimation { duration: 200 } }

        // The sheet is rounded only at the top.
        Rectangle {
            visible: root.compact
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        // Takes every tap inside the panel, on empty space too.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        Flickable {
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + root.padTop + root.padBottom
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            clip: true

            ColumnLayout {
                id: column
                x: root.padLeft
                y: root.padTop
                width: panel.width - 2 * root.padLeft
                spacing: 0

                Rectangle {
                    objectName: "word-book-data-selector-drag-handle"
                    visible: root.compact
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 14
                    implicitWidth: 42
                    implicitHeight: 5
                    radius: 16
                    color: root.design.borderStrong
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "word-book-data-selector-title"
                        text: UiTexts.trText(root.selectorState.title)
                        textFormat: Text.PlainText
                        color: root.design.textPrimary
                        font.pixelSize: (root.compact ? AppFontSizes.s22 : AppFontSizes.s25)
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    PButton {
                        objectName: "word-book-data-selector-close"
                        text: true
                        severity: PSeverity.Secondary
                        iconOnly: true
                        // Lucide "x".
                        iconCodePoint: TesseraIcons.lucideCodePoint("x")
                        iconSize: 23
                        foregroundColor: root.design.textMuted
                        tooltip: "common.close"
                        semanticLabel: "common.close"
                        onPressed: root.close()
                    }
                }

                Item { implicitHeight: root.compact ? 18 : 24 }

                SelectorRow {
                    title: UiTexts.tr("words.text")
                    labels: root.selectorState.bookLabels
                    currentIndex: root.selectorState.bookIndex
                    onPicked: index => root.selectorState.pickBook(index)
                }

                Item { implicitHeight: 16 }

                // Keyed by the chosen book: another book gives a fresh row.
                Repeater {
                    model: [root.selectorState.chapterRowKey]
                    delegate: SelectorRow {
                        title: UiTexts.tr("chapter.text")
                        labels: root.selectorState.chapterLabels
                        currentIndex: root.selectorState.chapterIndex
                        onPicked: index => root.selectorState.pickChapter(index)
                    }
                }

                Item { implicitHeight: 16 }

                Repeater {
                    model: [root.selectorState.sectionRowKey]
                    delegate: SelectorRow {
                        title: UiTexts.tr("section.actions")
                        labels: root.selectorState.sectionLabels
                        currentIndex: root.selectorState.sectionIndex
                        onPicked: index => root.selectorState.pickSection(index)
                    }
                }

                Item { implicitHeight: 30 }

                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 14
                    PButton {
                        objectName: "word-book-data-selector-cancel"
                        label: "common.cancel"
                        severity: PSeverity.Secondary
                        outlined: true
                        style: PButtonStyle {
                            foregroundColor: root.design.textMuted
                            side: ({color: root.design.borderStrong, width: 1})
                            shape: PButtonStyle.RoundedRectangle
                            shapeRadius: 12
                        }
                        onPressed: root.close()
                    }
                    PButton {
                        objectName: "word-book-data-selector-confirm"
                        label: "common.confirm"
                        severity: PSeverity.Primary
                        disabled: !root.selectorState.canConfirm
                        style: PButtonStyle {
                            disabledBackgroundColor: root.design.primaryBorder
                            shape: PButtonStyle.RoundedRectangle
                            shapeRadius: 12
                        }
                        onPressed: if (root.selectorState.confirm() && root.dialog)
                                       root.dialog.done(true)
                    }
                }
            }
        }
    }

    // One titled select row: the kit select box, or a placeholder while there is nothing to pick.
    component SelectorRow: RowLayout {
        id: row
        property string title
        property var labels: []
        property int currentIndex: -1
        readonly property bool hasChoice: row.currentIndex >= 0 && row.labels.length > 0
        signal picked(int index)

        Layout.fillWidth: true
        spacing: 0

        Text {
            objectName: "word-book-data-selector-title-" + row.title
            text: row.title
            textFormat: Text.PlainText
            color: root.design.textPrimary
            font: titleText.font
            elide: Text.ElideRight
            Layout.preferredWidth: root.titleWidth
        }
        Item {
            objectName: "word-book-data-selector-" + row.title
            Layout.fillWidth: true
            implicitHeight: 44

            Rectangle {
                objectName: "word-book-data-selector-placeholder"
                visible: !row.hasChoice
                anchors.fill: parent
                color: "transparent"
                radius: 12
                border.width: 1
                border.color: root.design.border
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    width: parent.width - 24
                    text: UiTexts.tr("common.option", [row.title])
                    textFormat: Text.PlainText
                    color: root.design.textMuted
                    font.pixelSize: AppFontSizes.s15
                    elide: Text.ElideRight
                }
            }
            PDropdown {
                objectName: "word-book-data-selector-dropdown"
                visible: row.hasChoice
                anchors.fill: parent
                value: row.hasChoice ? row.currentIndex : undefined
                options: Array.from({length: row.labels.length}, (_, i) => i)
                optionLabel: index => index >= 0 && index < row.labels.length
                                      ? row.labels[index] : ""
                icon: root.selectorState.rowIconCodePoint(row.title)
                semanticLabel: row.title
                onChanged: value => row.picked(value)
            }
        }
    }
}
