import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabulary

// Where collected words go: a centred dialog on wide windows, the body of a bottom sheet on
// narrow ones. The rules live in its state; names from the data show as plain text.
Item {
    id: root

    required property PersonalVocabularyFavoritePanelState panelState
    property color barrierColor: "transparent"
    // The dialog or sheet that shows the panel; it hands itself in once the panel is built.
    property var dialog: null

    readonly property bool compact: root.panelState.compact
    readonly property var design: ThemeController.design
    readonly property real windowWidth: Window.width
    readonly property real windowHeight: Window.height
    readonly property real maxPanelHeight: root.windowHeight * (root.compact ? 0.9 : 0.82)
    readonly property real panelWidth: root.compact
                                       ? Math.min(500, root.width > 0 ? root.width
                                                                      : root.windowWidth)
                                       : Math.min(500, Math.max(0, root.windowWidth - 48))
    readonly property real pad: root.compact ? 20 : 28

    // The on-screen keyboard's area in the window, from whichever input method shows one.
    property rect keyboardRectangle: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle
                                                            : Qt.rect(0, 0, 0, 0)
    // How far the panel moves up: the sheet sits on the keyboard, the centred dialog keeps a
    // 16-pixel margin above it.
    readonly property real keyboardLift: root.keyboardRectangle.height <= 0 ? 0
        : root.compact ? root.keyboardRectangle.height
        : Math.max(0, (root.windowHeight + panel.height) / 2 + 16
                      - (root.windowHeight - root.keyboardRectangle.height))
    transform: Translate {
        objectName: "personal-vocabulary-favorite-keyboard-lift"
        y: -root.keyboardLift
        Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }

    objectName: root.compact ? "personal-vocabulary-favorite-bottom-sheet"
                             : "personal-vocabulary-favorite-dialog"
    implicitWidth: root.panelWidth
    implicitHeight: panel.height

    onDialogChanged: if (root.dialog) root.dialog.barrierColor = root.barrierColor

    Connections {
        target: root.panelState
        function onCloseRequested() {
            if (root.dialog)
                root.dialog.done(true)
        }
    }

    Rectangle {
        id: panel
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.compact && root.width > 0 ? root.width : root.panelWidth
        height: Math.min(root.maxPanelHeight, column.implicitHeight + 2 * root.pad)
        color: root.design.surface
        radius: 16
        antialiasing: true
        clip: true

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
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 2 * root.pad
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            clip: true
            // Dragging the content puts the keyboard away.
            onMovementStarted: root.forceActiveFocus()

            ColumnLayout {
                id: column
                x: root.pad
                y: root.pad
                width: panel.width - 2 * root.pad
                spacing: 0

                Rectangle {
                    objectName: "personal-vocabulary-favorite-drag-handle"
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
                        objectName: "personal-vocabulary-favorite-title"
                        text: root.panelState.title
                        textFormat: Text.PlainText
                        color: root.design.textPrimary
                        font.pixelSize: root.compact ? AppFontSizes.s22 : AppFontSizes.s25
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    PButton {
                        objectName: "personal-vocabulary-favorite-close"
                        text: true
                        severity: PSeverity.Secondary
                        iconOnly: true
                        iconCodePoint: TesseraIcons.lucideCodePoint("x")
                        iconSize: 23
                        foregroundColor: root.design.textMuted
                        tooltip: "common.close"
                        semanticLabel: "common.close"
                        disabled: root.panelState.isSubmitting
                        onPressed: root.panelState.cancel()
                    }
                }

                Text {
                    objectName: "personal-vocabulary-pending-words-summary"
                    Layout.topMargin: 10
                    Layout.fillWidth: true
                    text: UiTexts.tr("common.pending.words.to.add",
                                     [String(root.panelState.pendingWordCount)])
                    textFormat: Text.PlainText
                    color: root.design.textMuted
                    font.pixelSize: AppFontSizes.s15
                    wrapMode: Text.Wrap
                }

                Text {
                    Layout.topMargin: 20
                    Layout.fillWidth: true
                    text: UiTexts.tr("common.choose.join.location")
                    textFormat: Text.PlainText
                    color: root.design.textPrimary
                    font.pixelSize: AppFontSizes.s16
                    font.weight: Font.DemiBold
                }

                PInputGroup {
                    objectName: "personal-vocabulary-favorite-chapter"
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    PInputGroupAddon {
                        Text {
                            text: UiTexts.tr("chapter.text")
                            textFormat: Text.PlainText
                            color: root.design.textSecondary
                            font.pixelSize: AppFontSizes.s14
                        }
                    }
                    PAutoComplete {
                        objectName: "personal-vocabulary-favorite-chapter-field"
                        PInputGroup.flex: 1
                        multiple: true
                        values: root.panelState.selectedChapterName.length > 0
                                ? [root.panelState.selectedChapterName] : []
                        suggestions: root.panelState.chapterNames
                        itemLabel: v => v
                        placeholder: UiTexts.tr("common.choose.search.newlyBuilt")
                        onSelectionChanged: values => root.panelState.chooseChapter(values)
                    }
                }

                PInputGroup {
                    objectName: "personal-vocabulary-favorite-section"
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    PInputGroupAddon {
                        Text {
                            text: UiTexts.tr("section.actions")
                            textFormat: Text.PlainText
                            color: root.design.textSecondary
                            font.pixelSize: AppFontSizes.s14
                        }
                    }
                    PAutoComplete {
                        objectName: "personal-vocabulary-favorite-section-field"
                        PInputGroup.flex: 1
                        multiple: true
                        values: root.panelState.selectedSectionName.length > 0
                                ? [root.panelState.selectedSectionName] : []
                        suggestions: root.panelState.sectionNames
                        itemLabel: v => v
                        placeholder: UiTexts.tr("common.choose.search.newlyBuilt")
                        onSelectionChanged: values => root.panelState.chooseSection(values)
                    }
                }

                Rectangle {
                    objectName: "personal-vocabulary-favorite-error"
                    visible: root.panelState.errorMessage.length > 0
                    Layout.topMargin: 14
                    Layout.fillWidth: true
                    implicitHeight: errorText.implicitHeight + 20
                    radius: 10
                    color: Qt.rgba(root.design.danger.r, root.design.danger.g,
                                   root.design.danger.b, 0.08)
                    Text {
                        id: errorText
                        x: 12
                        y: 10
                        width: parent.width - 24
                        text: root.panelState.errorMessage
                        textFormat: Text.PlainText
                        color: root.design.danger
                        font.pixelSize: AppFontSizes.s14
                        wrapMode: Text.Wrap
                    }
                }

                RowLayout {
                    Layout.topMargin: 26
                    Layout.alignment: Qt.AlignRight
                    spacing: 14
                    PButton {
                        objectName: "personal-vocabulary-favorite-cancel"
                        label: "common.cancel"
                        severity: PSeverity.Secondary
                        outlined: true
                        disabled: root.panelState.isSubmitting
                        onPressed: root.panelState.cancel()
                    }
                    PButton {
                        objectName: "personal-vocabulary-favorite-confirm"
                        label: root.panelState.isSubmitting ? "common.join" : "common.collection.text"
                        severity: PSeverity.Primary
                        disabled: !root.panelState.canConfirm
                        onPressed: root.panelState.submit()
                    }
                }
            }
        }
    }
}
