import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.PersonalVocabulary
import Corvanta.PersonalVocabularyEditor

// One editor row: a 40 px table row when there is room (or `forceWideLayout`), else a card
// (always with `forceMobileLayout`). `preview` draws the section list's wide row instead: a
// 42 px band with its own keys. Fields, actions and the voice selector are the same in all.
Item {
    id: root

    required property PersonalVocabularyEditorPageState pageState
    property int rowIndex: -1
    property bool forceWideLayout: false
    property bool forceMobileLayout: false
    property bool preview: false
    property bool isLast: false

    readonly property var rowData: root.pageState.revision >= 0 && root.rowIndex >= 0
                                   ? root.pageState.row(root.rowIndex) : ({})
    readonly property var rowId: root.rowData.rowId !== undefined ? root.rowData.rowId : -1
    readonly property bool busy: root.pageState.isGeneratingAllAudio
    readonly property bool hasWord: root.rowData.hasWord === true
    readonly property bool hasAudio: root.rowData.hasAudio === true
    readonly property bool translating: root.rowData.translating === true
    readonly property bool generating: root.rowData.generating === true
    readonly property bool locked: root.busy || root.generating
    readonly property bool wide: root.preview || root.forceWideLayout
                                 || (!root.forceMobileLayout && root.width >= 600)

    objectName: root.preview ? "editor-import-desktop-word-" + root.rowIndex
                             : "personal-word-row-" + root.rowId
    implicitHeight: root.preview ? 42 : root.wide ? 40
                                     : layout.implicitHeight + (root.forceMobileLayout ? 0 : 15)
    height: implicitHeight

    // A row whose fields are still being made takes the focus once they are.
    property bool focusPending: false
    function focusWord() {
        root.focusPending = layout.status !== Loader.Ready
        const field = root.findField(layout.item)
        if (field)
            field.forceActiveFocus()
    }
    function findField(item) {
        if (!item)
            return null
        if (item.objectName === "word-" + root.rowId || item.objectName === "editor-import-word-" + root.rowId)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = root.findField(item.children[i])
            if (found)
                return found
        }
        return null
    }

    // A table row's height does not wait for its fields, so they are made in the frames after
    // the row: a list's first rows all made in one turn held the editor's opening.
    Loader {
        id: layout
        width: parent.width
        height: root.wide ? root.height : implicitHeight
        asynchronous: root.wide && !root.preview
        sourceComponent: root.wide ? tableComponent : cardComponent
        onLoaded: if (root.focusPending) root.focusWord()
    }

    // The row's place on screen, for a popup anchored at one of its parts; none while it has
    // no size.
    function windowRect(item) {
        if (!item || item.width <= 0 || item.height <= 0)
            return null
        const p = item.mapToItem(null, 0, 0)
        return Qt.rect(p.x, p.y, item.width, item.height)
    }

    // Shows `entries` (built now) in the kit's anchored popup over `anchor`; `onChosen` gets the
    // value it closes with, never after a dismissal or when the row has gone.
    function openEditorPopupAt(anchor, entries, label, width, onChosen) {
        const rect = root.windowRect(anchor)
        if (!rect) {
            for (const entry of entries)
                entry.destroy()
            return
        }
        AppAnchoredPopupMenus.showAt(root, rect, label, entries, 500, width, (value, hasValue) => {
            for (const entry of entries)
                entry.destroy()
            if (hasValue)
                onChosen(value)
        })
    }

    function openVoiceMenu(anchor) {
        const shown = root.rowData.speakerName
        const index = root.rowIndex
        const entries = root.pageState.speakers().map(voice => voiceItem.createObject(root, {
            value: voice.name, label: voice.label
        }))
        root.openEditorPopupAt(anchor, entries, root.preview ? "common.source" : "vocabularyEditor.speaker",
                               undefined, value => {
            if (value !== shown && root.rowIndex === index)
                root.pageState.setSpeakerForRow(index, value)
        })
    }

    function openTranslation(anchor) {
        if (!root.windowRect(anchor))
            return
        const popup = translationPopup.createObject(anchor, { parent: anchor, y: anchor.height + 4 })
        if (!popup)
            return
        popup.closed.connect(() => popup.destroy())
        popup.open()
    }

    Component {
        id: voiceItem
        AppPopupMenuItem { severity: PSeverity.Secondary }
    }
    // Each opening starts from the current speech language and the default target.
    Component {
        id: translationPopup
        PersonalVocabularyTranslationPopup {
            confirmName: "editor-word-translate-confirm-" + root.rowId
            sourceLanguage: root.pageState.languageId
            targetLanguage: root.pageState.translationTargetLanguageId()
            disabled: root.busy
            onSelected: selection => {
                if (root.rowIndex >= 0)
                    root.pageState.translateWord(root.rowIndex, root.rowId,
                                                 selection.sourceLanguage, selection.targetLanguage)
            }
        }
    }

    // The row's resources come from the controller by row id, once per row id.
    component RowField: PersonalVocabularyEditorWordField {
        property string kind: "word"
        readonly property string stored: kind === "word" ? (root.rowData.word || "")
                                         : kind === "trans" ? (root.rowData.trans || "")
                                         : (root.rowData.phonetic || "")
        enabled: !root.preview || !root.locked
        fontSize: AppFontSizes.s16
        hintOpacity: root.preview ? 0.65 : 0.72
        fieldName: root.preview
                   ? (kind === "word" ? "editor-import-word-" : kind === "trans" ? "editor-import-translation-" : "editor-import-phonetic-") + root.rowId
                   : (kind === "word" ? "word-" : kind === "trans" ? "trans-" : "phonetic-") + root.rowId
        controller: root.rowId < 0 || root.pageState.revision < 0 ? null
                    : kind === "word" ? root.pageState.wordTextController(root.rowId)
                    : kind === "trans" ? root.pageState.translationTextController(root.rowId)
                    : root.pageState.phoneticTextController(root.rowId)
        hint: kind === "word" ? UiTexts.tr(root.preview ? "word.label" : "vocabularyEditor.word")
              : kind === "trans" ? UiTexts.tr("common.shortcut.toggle.translation")
              : UiTexts.tr("phonetic.label")
    }

    component RowAction: PButton {
        text: true
        iconOnly: true
        size: PSize.Small
    }

    component TranslateAction: RowAction {
        id: action
        objectName: "editor-word-translate-" + root.rowId
        severity: PSeverity.Primary
        icon: root.translating ? "hourglass_top" : "translate"
        tooltip: "common.shortcut.toggle.translation"
        disabled: !root.hasWord || root.busy || root.translating
        onPressed: root.openTranslation(action)
    }
    component AudioAction: RowAction {
        objectName: "editor-word-audio-" + root.rowId
        severity: root.hasAudio ? PSeverity.Primary : PSeverity.Warning
        icon: root.generating ? "hourglass_top"
              : root.hasAudio ? (root.rowData.playing ? "graphic_eq" : "volume_up") : "auto_awesome"
        tooltip: root.hasAudio ? "common.play.audio" : "vocabularyEditor.generate.audio"
        disabled: !root.hasWord || root.busy || root.generating
        onPressed: root.hasAudio ? root.pageState.playWordAudioAt(root.rowId)
                                 : root.pageState.generateAudio(root.rowIndex, root.rowId)
    }
    component RegenerateAction: RowAction {
        objectName: "editor-word-regenerate-" + root.rowId
        severity: PSeverity.Primary
        icon: root.generating ? "hourglass_top" : "refresh"
        tooltip: "vocabularyEditor.generate.audio"
        disabled: !root.hasWord || root.busy || root.generating
        onPressed: root.pageState.generateAudio(root.rowIndex, root.rowId)
    }
    component DeleteAction: RowAction {
        objectName: "editor-word-delete-" + root.rowId
        severity: PSeverity.Danger
        icon: "delete"
        tooltip: "common.delete.word"
        disabled: root.busy
        onPressed: root.pageState.confirmRemoveWordAt(root.rowIndex)
    }
    component VoiceSelector: Item {
        id: selector
        property bool expand: true
        implicitWidth: trigger.implicitWidth
        implicitHeight: 36
        PersonalVocabularyEditorPopupTrigger {
            id: trigger
            anchors.fill: parent
            enabled: !root.busy
            bordered: false
            expand: selector.expand
            icon: "record_voice_over"
            text: root.rowData.speakerLabel || ""
        }
        MouseArea {
            objectName: (root.preview ? "editor-import-speaker-" : "editor-word-speaker-")
                        + root.rowIndex + "-" + (root.rowData.speakerName || "")
            anchors.fill: parent
            enabled: !root.busy
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            Accessible.role: Accessible.Button
            Accessible.name: UiTexts.tr(root.preview ? "common.source" : "vocabularyEditor.speaker")
            onClicked: root.openVoiceMenu(selector)
        }
    }

    // Table row, or the section list's preview band.
    Component {
        id: tableComponent
    Rectangle {
        id: table
        color: root.preview ? AppDesignTheme.surface : "transparent"
        border.width: 0
        radius: root.preview && root.isLast ? 12 : 0
        // The band's top corners stay square.
        Rectangle {
            visible: root.preview && root.isLast
            width: parent.width
            height: 12
            color: parent.color
        }
        Rectangle { visible: root.preview; width: 1; height: parent.height; color: AppDesignTheme.border }
        Rectangle { visible: root.preview; anchors.right: parent.right; width: 1; height: parent.height; color: AppDesignTheme.border }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppDesignTheme.border
        }
        PersonalVocabularyEditorWordColumns {
            anchors.fill: parent
            anchors.leftMargin: root.preview ? 30 : 0
            anchors.rightMargin: root.preview ? 30 : 0
            actionsWidth: root.preview ? 140 : 168
            index: Component {
                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: root.preview ? Text.AlignLeft : Text.AlignHCenter
                    text: String(root.rowIndex + 1)
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: root.preview ? AppFontSizes.s16 : AppFontSizes.s14
                    color: AppDesignTheme.primary
                }
            }
            word: Component { RowField { kind: "word"; anchors.verticalCenter: parent.verticalCenter; width: parent.width } }
            phonetic: Component { RowField { kind: "phonetic"; anchors.verticalCenter: parent.verticalCenter; width: parent.width } }
            translation: Component { RowField { kind: "trans"; anchors.verticalCenter: parent.verticalCenter; width: parent.width } }
            voice: Component { VoiceSelector { anchors.verticalCenter: parent.verticalCenter; width: parent.width } }
            actions: Component {
                Item {
                    Row {
                        objectName: "editor-word-button-group-" + root.rowId
                        anchors.centerIn: parent
                        spacing: 2
                        TranslateAction {}
                        AudioAction {}
                        RegenerateAction {}
                        DeleteAction {}
                    }
                }
            }
        }
    }
    }

    // Card.
    Component {
        id: cardComponent
    Rectangle {
        id: card
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 10
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        MouseArea {
            anchors.fill: parent
            onPressed: mouse => {
                card.forceActiveFocus()
                mouse.accepted = false
            }
        }
        ColumnLayout {
            id: cardColumn
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                spacing: 0
                Text {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: String(root.rowIndex + 1)
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: AppFontSizes.s14
                    color: AppDesignTheme.primary
                }
                Item { Layout.fillWidth: true }
                VoiceSelector { expand: false }
                Item { implicitWidth: 4 }
                DeleteAction {}
            }
            Item { Layout.preferredHeight: 8 }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: AppDesignTheme.border }
            Item { Layout.preferredHeight: 8 }
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                spacing: 8
                Item { Layout.preferredWidth: 40; Layout.preferredHeight: 40; AudioAction { anchors.centerIn: parent } }
                RowField { kind: "word"; Layout.fillWidth: true }
            }
            Item { Layout.preferredHeight: 4 }
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                spacing: 8
                Item { Layout.preferredWidth: 40; Layout.preferredHeight: 40; RegenerateAction { anchors.centerIn: parent } }
                RowField { kind: "phonetic"; Layout.fillWidth: true }
            }
            Item { Layout.preferredHeight: 4 }
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                spacing: 8
                Item { Layout.preferredWidth: 40; Layout.preferredHeight: 40; TranslateAction { anchors.centerIn: parent } }
                RowField { kind: "trans"; Layout.fillWidth: true }
            }
        }
    }
}
}
