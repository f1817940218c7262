import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.AnswerInput
import Corvanta.SectionEditor
import Tessera

// The section editor: one row per word, the toolbar and the header around them. Everything it
// shows and does goes through the page's SectionEditController.
FocusScope {
    id: page
    objectName: "dictation-section-editor-page"

    property var routeState: null
    property var router: null
    // Set directly by tests; otherwise found by the page key.
    property QtObject controller: binding.controller
    readonly property bool saving: page.controller ? page.controller.saving : false
    readonly property bool phone: responsive.isPhone
    readonly property var rows: page.controller ? page.controller.rows : []
    readonly property int wordCount: page.controller ? page.controller.wordCount : 0
    readonly property int selectedCount: page.controller ? page.controller.selectedCount : 0
    // Refused while edits are pending: a back gesture then asks first.
    readonly property bool hasOwnBackSwipe: page.controller ? page.controller.hasUnsavedChanges : false

    function tr(key, args) { return UiTexts.tr(key, args) }

    SectionEditPageBinding {
        id: binding
        pageKey: page.routeState ? page.routeState.pageKey : ""
    }
    AppResponsiveContext {
        id: responsive
        width: page.width
    }

    Keys.onBackPressed: (event) => {
        event.accepted = true
        if (page.controller) page.controller.popInvoked(false)
    }

    Connections {
        target: page.controller
        function onExitDialogRequested() { exitDialog.open() }
        function onFocusRequested() {
            const input = page.liveInput()
            if (input) input.editor.forceActiveFocus()
        }
        function onChanged() { collectionTimer.restartForSelection() }
    }

    function liveInput() {
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            if (row && row.liveInput) return row.liveInput
        }
        return null
    }

    Rectangle {
        anchors.fill: parent
        color: "#F5F6FA"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: back, title and the search field.
        Rectangle {
            objectName: "dictation-section-edit-toolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: "#FFFFFF"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 12
                spacing: 8
                Button {
                    objectName: "dictation-section-edit-back-button"
                    text: "\u2190"
                    flat: true
                    enabled: !page.saving
                    onClicked: if (page.controller) page.controller.exitRequested()
                }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: page.controller ? page.controller.title : ""
                    font.bold: true
                    font.pixelSize: 18
                    elide: Text.ElideRight
                }
                TextField {
                    objectName: "dictation-section-edit-search-field"
                    Layout.preferredWidth: page.phone ? 140 : 260
                    placeholderText: page.tr("search.word.chinese.orDefinition")
                    onTextEdited: if (page.controller) page.controller.updateSearchQuery(text)
                    onTextChanged: if (text.length === 0 && page.controller) page.controller.clearSearchQuery()
                }
            }
        }

        ProgressBar {
            objectName: "dictation-section-edit-progress"
            Layout.fillWidth: true
            visible: page.saving
            indeterminate: true
        }

        // The toolbar sits above the list on wide windows and in the bottom bar on phones.
        Loader {
            Layout.fillWidth: true
            Layout.margins: 12
            active: !page.phone && page.wordCount > 0
            visible: active
            sourceComponent: toolbar
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "dictation-section-edit-empty"
                anchors.centerIn: parent
                visible: page.rows.length === 0
                textFormat: Text.PlainText
                text: page.wordCount > 0 && page.controller && page.controller.searchQuery.length > 0
                      ? page.tr("common.noMatching.words") : page.tr("current.section.word.data")
                color: "#7B7F8F"
            }

            ListView {
                id: list
                objectName: "dictation-section-edit-list"
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                spacing: 6
                visible: page.rows.length > 0
                model: page.rows
                delegate: rowDelegate
            }
        }

        Loader {
            Layout.fillWidth: true
            active: page.phone
            visible: active
            sourceComponent: toolbar
        }
    }

    Component {
        id: toolbar
        Rectangle {
            implicitHeight: 52
            color: "#FFFFFF"
            radius: 8
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 8
                CheckBox {
                    objectName: "dictation-edit-select-all"
                    Accessible.name: page.tr("select.all.or.none")
                    tristate: true
                    enabled: !page.saving
                    checkState: page.wordCount > 0 && page.selectedCount === page.wordCount ? Qt.Checked
                              : page.selectedCount > 0 ? Qt.PartiallyChecked : Qt.Unchecked
                    nextCheckState: function() { return checkState }
                    onClicked: page.controller.toggleAllSelection(page.selectedCount !== page.wordCount)
                }
                Label {
                    id: countLabel
                    objectName: "dictation-edit-selected-count"
                    text: page.selectedCount + "/" + page.wordCount + (page.selectedCount > 0 ? " \u25BE" : "")
                    font.bold: true
                    color: page.selectedCount > 0 ? AppDesignTheme.primary : "#1F1F2E"
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: page.selectedCount > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                        enabled: page.selectedCount > 0 && !page.saving
                        onClicked: collectionMenu.open()
                    }
                    Menu {
                        id: collectionMenu
                        objectName: "dictation-edit-collection-menu"
                        y: countLabel.height
                        MenuItem {
                            objectName: "dictation-edit-collection-review"
                            text: page.tr("common.add.to.reviewPlan")
                            onTriggered: page.controller.addSelectionToReviewPlan()
                        }
                        MenuItem {
                            objectName: "dictation-edit-collection-personal"
                            text: page.tr("common.collections.personal.dictionary")
                            onTriggered: page.controller.addSelectionToPersonal()
                        }
                    }
                    Component.onCompleted: collectionTimer.menu = collectionMenu
                    Component.onDestruction: if (collectionTimer.menu === collectionMenu) collectionTimer.menu = null
                }
                Item { Layout.fillWidth: page.phone; implicitWidth: 12 }
                Button {
                    id: bulkButton
                    objectName: "dictation-edit-bulk-menu"
                    text: page.tr("common.signs")
                    onClicked: if (page.wordCount > 0 && !page.saving) bulkMenu.open()
                    Menu {
                        id: bulkMenu
                        y: bulkButton.height
                        MenuItem { objectName: "dictation-edit-bulk-markCorrect"; text: page.tr("common.sign.right"); onTriggered: page.controller.runBulkAction(0) }
                        MenuItem { objectName: "dictation-edit-bulk-markWrong"; text: page.tr("common.sign.mistakes"); onTriggered: page.controller.runBulkAction(1) }
                        MenuSeparator {}
                        MenuItem { objectName: "dictation-edit-bulk-markMastered"; text: page.tr("common.signs.held"); onTriggered: page.controller.runBulkAction(2) }
                        MenuItem { objectName: "dictation-edit-bulk-markUnmastered"; text: page.tr("common.signs.controlled"); onTriggered: page.controller.runBulkAction(3) }
                        MenuSeparator {}
                        MenuItem { objectName: "dictation-edit-bulk-restoreAccuracy"; text: page.tr("common.correct.rate.errorModeRecovered"); onTriggered: page.controller.runBulkAction(5) }
                        MenuItem { objectName: "dictation-edit-bulk-saveToReview"; text: page.tr("common.add.all.reviewPlan"); onTriggered: page.controller.runBulkAction(4) }
                        MenuItem {
                            objectName: "dictation-edit-bulk-toggleReviewExclusion"
                            text: page.controller && page.controller.excludedFromReview
                                  ? page.tr("common.include.in.forgettingCurve") : page.tr("common.exclude.from.forgettingCurve")
                            onTriggered: page.controller.runBulkAction(6)
                        }
                    }
                }
                Button {
                    objectName: "dictation-edit-save-button"
                    text: page.saving ? page.tr("common.preservation") : page.tr("common.save.action")
                    enabled: !page.saving
                    onClicked: page.controller.saveRequested()
                }
            }
        }
    }

    // Opens the collection menu 2 s after a change that leaves words selected.
    Timer {
        id: collectionTimer
        property var menu: null
        interval: 2000
        function restartForSelection() {
            stop()
            if (page.selectedCount > 0) {
                start()
            } else if (menu && menu.opened) {
                Qt.callLater(() => { if (page.selectedCount === 0 && menu) menu.close() })
            }
        }
        onTriggered: if (menu && !menu.opened && page.selectedCount > 0 && !page.saving) menu.open()
    }

    Component {
        id: rowDelegate
        Rectangle {
            id: row
            required property var modelData
            required property int index
            readonly property var word: modelData
            readonly property string oi: String(word.originalIndex)
            property alias liveInput: inputLoader.item
            objectName: (page.phone ? "dictation-edit-mobile-row-" : "dictation-edit-row-") + oi
            width: ListView.view ? ListView.view.width : 0
            height: page.phone ? 112 : 48
            radius: 6
            color: "#FFFFFF"

            TapHandler {
                gesturePolicy: TapHandler.DragThreshold
                onPressedChanged: if (pressed) practiceTip.visible = true
            }

            GridLayout {
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                columns: page.phone ? 4 : 7
                rowSpacing: 2
                columnSpacing: 6

                CheckBox {
                    objectName: "dictation-edit-select-" + row.oi
                    checked: row.word.selected
                    enabled: !page.saving
                    onClicked: page.controller.toggleSelection(row.word.originalIndex)
                }
                Label {
                    textFormat: Text.PlainText
                    text: String(row.word.position + 1)
                    color: AppDesignTheme.primary
                    TapHandler { enabled: !page.saving; onTapped: page.controller.playWordAt(row.word.position) }
                }
                Label {
                    objectName: "dictation-edit-word-cell-" + row.oi
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    textFormat: Text.PlainText
                    text: row.word.word
                    font.bold: true
                    elide: Text.ElideRight
                    color: row.word.playing ? AppDesignTheme.primary : "#1F1F2E"
                    TapHandler { enabled: !page.saving; onTapped: page.controller.playWordAt(row.word.position) }
                }
                Button {
                    objectName: "dictation-edit-mastery-" + row.oi
                    flat: true
                    enabled: !page.saving
                    text: row.word.pass ? "\u2605" : "\u2606"
                    palette.buttonText: row.word.pass ? AppDesignTheme.primary : "#7B7F8F"
                    ToolTip.visible: hovered
                    ToolTip.text: row.word.pass ? page.tr("common.mastered.word.skipped") : page.tr("common.not.mastered")
                    onClicked: page.controller.toggleMastery(row.word.originalIndex)
                }
                Label {
                    objectName: "dictation-edit-translation-cell-" + row.oi
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    Layout.columnSpan: page.phone ? 4 : 1
                    Layout.leftMargin: page.phone ? 40 : 0
                    textFormat: Text.PlainText
                    text: row.word.translation
                    color: "#5F6373"
                    elide: Text.ElideRight
                    TapHandler { enabled: !page.saving; onTapped: page.controller.playWordAt(row.word.position) }
                }
                Rectangle {
                    id: shell
                    objectName: "dictation-edit-input-shell-" + row.oi
                    Layout.fillWidth: true
                    Layout.preferredWidth: 5
                    Layout.columnSpan: page.phone ? 3 : 1
                    Layout.leftMargin: page.phone ? 40 : 0
                    Layout.preferredHeight: 34
                    radius: 6
                    border.color: row.word.live ? AppDesignTheme.primary : "#D9DCE6"
                    Loader {
                        id: inputLoader
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        sourceComponent: row.word.live ? liveField : savedCell
                    }
                    Component {
                        id: liveField
                        DoubleLayerInput {
                            objectName: "dictation-edit-input-" + row.oi
                            targetText: row.word.word
                            fontSize: 15
                            minWidth: Math.max(0, shell.width - 26)
                            leftAligned: true
                            // Read once: a binding would follow every keystroke back into the field.
                            Component.onCompleted: text = page.controller ? page.controller.inputText : ""
                            onChanged: (value) => page.controller.updateInputDraft(row.word.position, value)
                            onSubmitted: page.controller.commitInputDrafts()
                            onEditingComplete: page.controller.commitInputDrafts()
                        }
                    }
                    Component {
                        id: savedCell
                        DictationSavedInputCell {
                            objectName: row.word.savedAnswerBlank ? "dictation-edit-saved-input-" + row.oi
                                        : "dictation-edit-saved-input-comparison-" + row.oi
                            fixedHeight: shell.height
                            inset: 0
                            answerText: row.word.savedAnswer
                            targetText: row.word.word
                            compare: !row.word.savedAnswerBlank
                            onTapped: page.controller.selectInput(row.word.position)
                        }
                    }
                    PToolTip {
                        id: practiceTip
                        delay: 0
                        parent: shell
                        y: shell.height + 4
                        text: row.word.tooltip
                        timeout: 2500
                    }
                }
                Button {
                    objectName: "dictation-edit-status-" + row.oi
                    flat: true
                    enabled: !page.saving
                    text: row.word.correct ? "\u2713" : "\u2717"
                    palette.buttonText: row.word.correct ? AppDesignTheme.primary : "#E5484D"
                    ToolTip.visible: hovered
                    ToolTip.text: row.word.correct ? page.tr("common.mark.as.incorrect") : page.tr("common.mark.as.correct")
                    onClicked: page.controller.toggleCorrect(row.word.originalIndex)
                }
            }
        }
    }

    Dialog {
        id: exitDialog
        objectName: "dictation-section-edit-exit-dialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: page.tr("common.save.modification")
        closePolicy: Popup.CloseOnEscape
        property int choice: 0
        onAboutToShow: choice = 0
        onClosed: if (page.controller) page.controller.answerExitDialog(choice)
        Label { text: page.tr("common.unsaved.changes.message"); wrapMode: Text.Wrap }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "dictation-section-edit-exit-cancel"
                text: page.tr("common.cancel"); flat: true
                onClicked: { exitDialog.choice = 0; exitDialog.close() }
            }
            Button {
                objectName: "dictation-section-edit-exit-discard"
                text: page.tr("common.do.not.save"); flat: true
                palette.buttonText: "#E5484D"
                onClicked: { exitDialog.choice = 1; exitDialog.close() }
            }
            Button {
                objectName: "dictation-section-edit-exit-save"
                text: page.tr("common.save.action"); flat: true
                onClicked: { exitDialog.choice = 2; exitDialog.close() }
            }
        }
    }
}
