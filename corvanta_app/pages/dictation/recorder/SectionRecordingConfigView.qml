import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.SectionRecorder

// The configuration tab: the preparation's progress while it runs, then the mode, the typing
// run's accuracy and speed, and the export and overlay switches.
ScrollView {
    id: root

    property SectionRecordingConfigDialogState dialogState: null
    readonly property bool listening: root.dialogState ? root.dialogState.listeningMode : false

    objectName: "section-recording-config-view"
    clip: true
    contentWidth: availableWidth

    component Note: Column {
        property alias title: noteTitle.text
        property alias body: noteBody.text
        width: parent ? parent.width : 0
        spacing: 2
        PText {
            id: noteTitle
            width: parent.width
            visible: text.length > 0
            textFormat: Text.PlainText
            translate: false
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        PText {
            id: noteBody
            width: parent.width
            textFormat: Text.PlainText
            translate: false
            color: AppDesignTheme.textSecondary
            wrapMode: Text.Wrap
        }
    }
    component Divider: Rectangle { width: parent ? parent.width : 0; height: 1; color: AppDesignTheme.border }
    component RowLabel: PText {
        textFormat: Text.PlainText
        translate: false
        font.weight: Font.DemiBold
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }

    Column {
        width: root.availableWidth
        spacing: 12

        Rectangle {
            objectName: "section-recording-progress-card"
            visible: root.dialogState && root.dialogState.preparing
            width: parent.width
            height: visible ? progressColumn.implicitHeight + 24 : 0
            radius: 10
            color: AppDesignTheme.primarySoft
            Column {
                id: progressColumn
                x: 12; y: 12
                width: parent.width - 24
                spacing: 8
                Row {
                    spacing: 8
                    PProgressSpinner { size: 16; strokeWidth: 2 }
                    PText {
                        text: root.dialogState ? root.dialogState.progressStatusText : ""
                        textFormat: Text.PlainText
                        translate: false
                    }
                    PText {
                        objectName: "section-recording-progress-count"
                        text: root.dialogState ? root.dialogState.progressCountText : ""
                        textFormat: Text.PlainText
                        translate: false
                        color: AppDesignTheme.textSecondary
                    }
                }
                PProgressBar {
                    width: parent.width
                    height: 4
                    valueIsFraction: true
                    value: root.dialogState && root.dialogState.totalCount >= 1
                           ? root.dialogState.preparedCount / root.dialogState.totalCount
                           : undefined
                }
            }
        }

        Rectangle {
            width: parent.width
            height: settings.implicitHeight + 24
            radius: 10
            color: AppDesignTheme.surfaceElevated
            border.color: AppDesignTheme.border
            Column {
                id: settings
                x: 12; y: 12
                width: parent.width - 24
                spacing: 12

                RowLayout {
                    width: parent.width
                    RowLabel { text: UiTexts.tr("sectionRecorder.mode.label") }
                    PSelectButton {
                        objectName: "section-recording-mode-select"
                        options: ["listening", "typing"]
                        optionLabel: option => UiTexts.tr(option === "listening" ? "dictation.mode.listen"
                                                                      : "sectionRecorder.mode.typing")
                        value: root.listening ? "listening" : "typing"
                        onChanged: option => {
                            if (root.dialogState)
                                root.dialogState.listeningMode = option === "listening"
                        }
                    }
                }
                Divider {}
                Note {
                    visible: root.listening
                    body: UiTexts.tr("sectionRecorder.listening.note")
                }
                RowLayout {
                    visible: !root.listening
                    width: parent.width
                    spacing: 8
                    RowLabel { text: UiTexts.tr("sectionRecorder.accuracy.label"); Layout.fillWidth: false }
                    PTag {
                        objectName: "section-recording-accuracy-breakdown"
                        text: root.dialogState ? root.dialogState.accuracyBreakdownText : ""
                    }
                    Item { Layout.fillWidth: true }
                    PAutoComplete {
                        objectName: "section-recording-accuracy-autocomplete"
                        Layout.preferredWidth: 125
                        suggestions: ["100%", "90%", "80%", "70%", "60%", "50%"]
                        itemLabel: v => v
                        placeholder: "80%"
                        value: root.dialogState ? root.dialogState.accuracyText : ""
                        onTextChanged: text => { if (root.dialogState) root.dialogState.onAccuracyInput(text) }
                        onSelected: v => { if (root.dialogState) root.dialogState.onAccuracyInput(v) }
                    }
                }
                RowLayout {
                    visible: !root.listening
                    width: parent.width
                    spacing: 8
                    RowLabel { text: UiTexts.tr("sectionRecorder.speed.label") }
                    PAutoComplete {
                        objectName: "section-recording-speed-autocomplete"
                        Layout.preferredWidth: 125
                        suggestions: ["100 ms", "150 ms", "200 ms", "250 ms", "300 ms", "350 ms"]
                        itemLabel: v => v
                        placeholder: "150 ms"
                        value: root.dialogState ? root.dialogState.speedText : ""
                        onTextChanged: text => { if (root.dialogState) root.dialogState.onSpeedInput(text) }
                        onSelected: v => { if (root.dialogState) root.dialogState.onSpeedInput(v) }
                    }
                }
                Divider { visible: !root.listening }
                RowLayout {
                    width: parent.width
                    RowLabel { text: UiTexts.tr("sectionRecorder.export.auto") }
                    PInputSwitch {
                        objectName: "section-recording-export-switch"
                        value: root.dialogState ? root.dialogState.autoExport : false
                        onChanged: v => { if (root.dialogState) root.dialogState.autoExport = v }
                    }
                }
                Note {
                    visible: root.dialogState && root.dialogState.autoExport
                    title: UiTexts.tr("sectionRecorder.export.directTitle")
                    body: UiTexts.tr("sectionRecorder.export.directBody")
                }
                Note {
                    visible: root.dialogState && root.dialogState.autoExport
                    title: UiTexts.tr("sectionRecorder.permission.title")
                    body: UiTexts.tr("sectionRecorder.permission.browser")
                }
                Divider {}
                RowLayout {
                    width: parent.width
                    RowLabel { text: UiTexts.tr("sectionRecorder.overlay.label") }
                    PInputSwitch {
                        objectName: "section-recording-overlay-switch"
                        value: root.dialogState ? root.dialogState.showOverlay : false
                        onChanged: v => { if (root.dialogState) root.dialogState.showOverlay = v }
                    }
                }
            }
        }
    }
}
