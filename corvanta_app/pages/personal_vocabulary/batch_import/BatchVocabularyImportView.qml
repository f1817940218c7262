import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.PersonalVocabularyBatchImport

// The batch import: pasted, typed or picked text in a chosen encoding, turned into a word list
// for the editor. A card in a dialog, or the page "vocabulary-batch-import" on narrow windows.
Item {
    id: root
    objectName: "batch-vocabulary-import-view"

    property BatchVocabularyImportController controller: null
    property bool showAsPage: false
    property bool addsToExistingChapter: false
    // Set by the dialog that loads the view.
    property var dialog: null
    // Set by the stack that shows the page.
    property var router: null
    property var routeState: null

    signal finished(bool result)

    readonly property bool busy: root.controller ? root.controller.isBusy : false
    readonly property real keyboardHeight: Qt.inputMethod.visible
                                           ? Qt.inputMethod.keyboardRectangle.height : 0

    implicitWidth: root.showAsPage ? 0 : viewState.dialogWidth(root.Window.width)
    implicitHeight: root.showAsPage ? 0 : viewState.dialogHeight(root.Window.height,
                                                                                       root.keyboardHeight)

    function close(result) {
        root.finished(result === true)
        if (root.showAsPage) {
            const navigation = root.router ? root.router : AppNavigation.router
            if (navigation)
                navigation.popAppPage(result === true ? true : undefined)
        } else if (root.dialog) {
            root.dialog.done(result === true ? true : undefined)
        }
    }

    BatchVocabularyImportViewState {
        id: viewState
        controller: root.controller
        showAsPage: root.showAsPage
        addsToExistingChapter: root.addsToExistingChapter
        view: root
        onCloseRequested: result => root.close(result)
    }
    Component.onDestruction: viewState.release()

    component CloseButton: PButton {
        objectName: "batch-import-close-button"
        property bool compact: false
        icon: "close"
        iconOnly: true
        rounded: true
        severity: PSeverity.Secondary
        size: compact ? PSize.Small : PSize.Normal
        tooltip: UiTexts.tr("common.close")
        onPressed: root.close(false)
    }

    // As a page: the top bar over the form.
    Rectangle {
        anchors.fill: parent
        visible: root.showAsPage
        color: AppDesignTheme.canvas
    }
    ToolPageAppBar {
        id: bar
        visible: root.showAsPage
        width: parent.width
        implicitHeight: 60
        title: viewState.title
        centerTitle: root.addsToExistingChapter
        backButtonKey: "batch-import-back-button"
        showClose: !root.addsToExistingChapter
        closeButtonKey: "batch-import-close-button"
        onBack: {
            const navigation = root.router ? root.router : AppNavigation.router
            if (navigation)
                navigation.maybePopAppPage()
        }
        onClose: root.close(false)
    }

    // As a dialog: the rounded card the form fills.
    Rectangle {
        id: card
        objectName: "batch-vocabulary-import-card"
        visible: !root.showAsPage
        anchors.fill: parent
        radius: 12
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
    }

    ColumnLayout {
        id: form
        objectName: "batch-import-form"
        readonly property bool compact: viewState.isCompact(width)
        anchors.fill: parent
        anchors.topMargin: root.showAsPage ? bar.height + 8 : 16
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        RowLayout {
            objectName: "batch-import-heading"
            visible: viewState.showsHeading
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: UiTexts.tr("common.please.import.orPasteFile")
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: AppFontSizes.s18
                color: AppDesignTheme.textPrimary
                elide: Text.ElideRight
            }
            CloseButton { compact: form.compact }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Flow {
                objectName: "batch-import-workflow-actions"
                Layout.fillWidth: true
                spacing: 8
                PButton {
                    objectName: "batch-import-import-button"
                    label: viewState.importLabel
                    icon: "upload_file"
                    severity: PSeverity.Info
                    disabled: root.busy
                    onPressed: viewState.pickFiles()
                }
                PButton {
                    objectName: "batch-import-generate-button"
                    label: UiTexts.tr("common.create.list")
                    icon: "playlist_add_check"
                    severity: PSeverity.Success
                    disabled: root.busy
                    onPressed: viewState.generate()
                }
            }
            CloseButton {
                visible: viewState.closeInWorkflowRow
                compact: form.compact
            }
        }

        // The input card: its toolbar over the content field.
        Rectangle {
            objectName: "batch-import-input-card"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 10
            color: AppDesignTheme.surfaceElevated
            border.width: 1
            border.color: AppDesignTheme.border

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            text: UiTexts.tr("sentence.text")
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: form.compact ? AppFontSizes.s16 : AppFontSizes.s18
                            color: AppDesignTheme.textPrimary
                            height: sentenceSwitch.height
                            verticalAlignment: Text.AlignVCenter
                        }
                        PInputSwitch {
                            id: sentenceSwitch
                            objectName: "batch-import-sentence-switch"
                            value: root.controller ? root.controller.isSentenceCorpus : false
                            disabled: root.busy
                            onChanged: checked => viewState.setSentenceCorpus(checked)
                        }
                    }
                    Flow {
                        Layout.alignment: Qt.AlignRight
                        spacing: 8
                        PButton {
                            objectName: "batch-import-paste-button"
                            label: UiTexts.tr("common.paste")
                            icon: "content_paste"
                            severity: PSeverity.Help
                            size: form.compact ? PSize.Small : PSize.Normal
                            disabled: root.busy
                            onPressed: viewState.paste()
                        }
                        PButton {
                            objectName: "batch-import-clear-button"
                            label: form.compact ? "" : UiTexts.tr("common.clear")
                            icon: "delete_outline"
                            iconOnly: form.compact
                            tooltip: form.compact ? UiTexts.tr("common.clear") : ""
                            severity: PSeverity.Secondary
                            size: form.compact ? PSize.Small : PSize.Normal
                            disabled: root.busy
                            onPressed: viewState.clear()
                        }
                        // The anchor only shows the menu's state: taps go to the menu above it.
                        Item {
                            implicitWidth: encodingButton.implicitWidth
                            implicitHeight: encodingButton.implicitHeight
                            PButton {
                                id: encodingButton
                                objectName: "batch-import-encoding-button"
                                anchors.fill: parent
                                label: UiTexts.tr("common.repair.code")
                                icon: "expand_more"
                                iconPos: PIconPos.Right
                                size: PSize.Small
                                severity: PSeverity.Secondary
                                disabled: !encodingMenu.enabled
                            }
                        AppAnchoredPopupMenu {
                            id: encodingMenu
                            objectName: "batch-import-encoding-menu"
                            anchors.fill: parent
                            enabled: !root.busy
                            label: "select.encoding"
                            openOnTap: true
                            arrowAlignment: AppPopupMenuArrowAlignment.Anchor
                            readonly property string current: root.controller ? root.controller.encodingId : ""
                            child: Item {}
                            items: [
                                AppPopupMenuItem { objectName: "batch-import-encoding-utf-8"; value: "utf-8"; label: UiTexts.tr("personalVocabulary.import.encoding.utf8"); severity: PSeverity.Secondary; selected: encodingMenu.current === "utf-8" },
                                AppPopupMenuItem { objectName: "batch-import-encoding-gb2312"; value: "gb2312"; label: UiTexts.tr("personalVocabulary.import.encoding.ansi"); severity: PSeverity.Secondary; selected: encodingMenu.current === "gb2312" },
                                AppPopupMenuItem { objectName: "batch-import-encoding-gbk"; value: "gbk"; label: UiTexts.tr("personalVocabulary.import.encoding.gbk"); severity: PSeverity.Secondary; selected: encodingMenu.current === "gbk" },
                                AppPopupMenuItem { objectName: "batch-import-encoding-utf-16le"; value: "utf-16le"; label: UiTexts.tr("personalVocabulary.import.encoding.utf16Le"); severity: PSeverity.Secondary; selected: encodingMenu.current === "utf-16le" },
                                AppPopupMenuItem { objectName: "batch-import-encoding-utf-16be"; value: "utf-16be"; label: UiTexts.tr("personalVocabulary.import.encoding.utf16Be"); severity: PSeverity.Secondary; selected: encodingMenu.current === "utf-16be" },
                                AppPopupMenuItem { objectName: "batch-import-encoding-iso-8859-1"; value: "iso-8859-1"; label: UiTexts.tr("personalVocabulary.import.encoding.iso88591"); severity: PSeverity.Secondary; selected: encodingMenu.current === "iso-8859-1" },
                                AppPopupMenuItem { objectName: "batch-import-encoding-windows-1252"; value: "windows-1252"; label: UiTexts.tr("personalVocabulary.import.encoding.windows1252"); severity: PSeverity.Secondary; selected: encodingMenu.current === "windows-1252" },
                                AppPopupMenuItem { objectName: "batch-import-encoding-big5"; value: "big5"; label: UiTexts.tr("personalVocabulary.import.encoding.big5"); severity: PSeverity.Secondary; selected: encodingMenu.current === "big5" }
                            ]
                            onSelected: value => viewState.changeEncoding(value)
                        }
                        }
                    }
                }

                Text {
                    objectName: "batch-import-sentence-hint"
                    visible: root.controller ? root.controller.isSentenceCorpus : false
                    Layout.fillWidth: true
                    text: UiTexts.tr("common.original.translation.matchedTwoLines")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: form.compact ? AppFontSizes.s13 : AppFontSizes.s15
                    color: AppDesignTheme.textMuted
                }

                RowLayout {
                    objectName: "batch-import-encoding-notice"
                    visible: root.controller ? root.controller.encodingNotice !== "" : false
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "batch-import-encoding-notice-text"
                        Layout.fillWidth: true
                        text: root.controller ? root.controller.encodingNotice : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: form.compact ? AppFontSizes.s13 : AppFontSizes.s14
                        color: AppDesignTheme.textMuted
                    }
                    PButton {
                        objectName: "batch-import-encoding-suggestion"
                        visible: root.controller ? root.controller.suggestedEncodingId !== "" : false
                        label: root.controller ? root.controller.suggestedEncodingAction : ""
                        size: PSize.Small
                        severity: PSeverity.Info
                        disabled: root.busy
                        onPressed: viewState.changeEncoding(root.controller.suggestedEncodingId)
                    }
                }

                readonly property bool textTooLong: root.controller ? root.controller.inputTooLongToEdit : false
                Text {
                    objectName: "batch-import-content-summary"
                    visible: parent.textTooLong
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 80
                    Layout.maximumHeight: 180
                    padding: 12
                    text: root.controller ? root.controller.inputSummary : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: form.compact ? AppFontSizes.s14 : AppFontSizes.s15
                    color: AppDesignTheme.textMuted
                }
                // The preview below gets the room the field leaves.
                ScrollView {
                    visible: !parent.textTooLong
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 80
                    Layout.maximumHeight: 180
                    clip: true
                    TextArea {
                        id: contentField
                        objectName: "batch-import-content-field"
                        readonly property var source: root.controller && !root.controller.inputTooLongToEdit
                                                      ? root.controller.inputController : null
                        enabled: !root.busy
                        wrapMode: TextArea.Wrap
                        textFormat: TextEdit.PlainText
                        verticalAlignment: TextEdit.AlignTop
                        placeholderText: UiTexts.tr("common.paste.or.importFileContent")
                        font.pixelSize: form.compact ? AppFontSizes.s14 : AppFontSizes.s15
                        color: AppDesignTheme.textPrimary
                        padding: 12
                        background: Rectangle {
                            radius: 8
                            color: Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g,
                                           AppDesignTheme.primary.b, 0.06)
                            border.width: contentField.activeFocus ? 1.4 : 0
                            border.color: AppDesignTheme.primary
                        }
                        Component.onCompleted: if (source) text = source.text
                        // A text too long to edit leaves the field: it holds none of it.
                        onSourceChanged: text = source ? source.text : ""
                        onTextChanged: if (source && !root.controller.inputTooLongToEdit && source.text !== text)
                                           source.edit(text, cursorPosition)
                        Connections {
                            target: contentField.source
                            function onTextChanged() {
                                // Read now: the flag's own change is told a turn later.
                                if (root.controller.inputTooLongToEdit)
                                    contentField.text = ""
                                else if (contentField.text !== contentField.source.text)
                                    contentField.text = contentField.source.text
                            }
                        }
                    }
                }

                // How each line will be split, before any word is made.
                BatchVocabularyImportPreview {
                    objectName: "batch-import-preview"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 120
                    compact: form.compact
                    rows: root.controller ? root.controller.previewRows : []
                    more: root.controller ? root.controller.previewMore : ""
                }
            }
        }
    }
}
