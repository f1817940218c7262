import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.SectionRecorder

// The body of the recording completed dialog: the run's numbers, then what became of the video.
Item {
    id: root

    property var dialog: null
    property SectionRecordingCompletedState completedState:
        typeof sectionRecordingCompletedState !== "undefined" ? sectionRecordingCompletedState : null
    readonly property Item window: root.dialog && root.dialog.parent ? root.dialog.parent : null
    readonly property bool hasVideo: root.completedState ? root.completedState.hasVideo : false
    readonly property string outcome: root.completedState ? root.completedState.outcome : "unsupported"

    objectName: "section-recording-completed-dialog"
    width: Math.min(540, (root.window ? root.window.width : 600) - 40)
    height: Math.min(panel.implicitHeight, (root.window ? root.window.height : 700) - 48)

    function close() { if (root.dialog) root.dialog.done(null) }

    component Stat: Column {
        property string label
        property string value
        property string unit
        property string sub
        property color valueColour: AppDesignTheme.textPrimary
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 2
        PText {
            text: parent.label
            textFormat: Text.PlainText
            translate: false
            font.pixelSize: 12
            color: AppDesignTheme.textSecondary
        }
        Row {
            spacing: 2
            PText {
                id: valueText
                text: parent.parent.value
                textFormat: Text.PlainText
                translate: false
                font.pixelSize: 18
                font.weight: Font.Bold
                color: parent.parent.valueColour
            }
            PText {
                visible: text.length > 0
                anchors.baseline: valueText.baseline
                text: parent.parent.unit
                textFormat: Text.PlainText
                translate: false
                font.pixelSize: 12
                color: AppDesignTheme.textSecondary
            }
        }
        PText {
            visible: text.length > 0
            text: parent.sub
            textFormat: Text.PlainText
            translate: false
            font.pixelSize: 12
            color: AppDesignTheme.textSecondary
        }
    }
    component StatDivider: Rectangle {
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        implicitWidth: 1
        implicitHeight: 32
        color: AppDesignTheme.border
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: AppDesignTheme.surface
        border.color: AppDesignTheme.border
    }

    ColumnLayout {
        id: panel
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            Rectangle {
                implicitWidth: 38; implicitHeight: 38; radius: 10
                color: root.hasVideo ? "#DCFCE7" : AppDesignTheme.primarySoft
                PIcon {
                    anchors.centerIn: parent
                    glyph: root.hasVideo ? "check_circle" : "movie"
                    color: root.hasVideo ? "#16A34A" : AppDesignTheme.primary
                }
            }
            Column {
                Layout.fillWidth: true
                PText {
                    text: UiTexts.tr("sectionRecorder.result.title")
                    textFormat: Text.PlainText
                    translate: false
                    font.pixelSize: 17
                    font.weight: Font.Bold
                }
                PText {
                    objectName: "section-recording-completed-section"
                    visible: text.length > 0
                    text: root.completedState ? root.completedState.sectionText : ""
                    textFormat: Text.PlainText
                    translate: false
                    color: AppDesignTheme.textSecondary
                }
            }
            PButton {
                objectName: "section-recording-completed-close"
                icon: "close"
                iconOnly: true
                text: true
                onPressed: root.close()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppDesignTheme.border }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: body.implicitHeight + 32
            clip: true
            contentWidth: availableWidth

            Column {
                id: body
                x: 16; y: 16
                width: parent.width - 32
                spacing: 12

                Rectangle {
                    width: parent.width
                    height: stats.implicitHeight + 24
                    radius: 12
                    color: AppDesignTheme.surfaceMuted
                    Column {
                        id: stats
                        x: 12; y: 12
                        width: parent.width - 24
                        spacing: 10
                        RowLayout {
                            width: parent.width
                            spacing: 0
                            Stat {
                                objectName: "section-recording-completed-total"
                                label: UiTexts.tr("sectionRecorder.result.totalWords")
                                value: root.completedState ? root.completedState.totalWords : 0
                                unit: UiTexts.tr("sectionRecorder.result.wordUnit")
                            }
                            StatDivider {}
                            Stat {
                                objectName: "section-recording-completed-accuracy"
                                label: UiTexts.tr("sectionRecorder.result.accuracy")
                                value: root.completedState ? root.completedState.accuracyText : ""
                                valueColour: "#16A34A"
                                sub: root.completedState ? root.completedState.targetText : ""
                            }
                            StatDivider {}
                            Stat {
                                objectName: "section-recording-completed-duration"
                                label: UiTexts.tr("sectionRecorder.result.duration")
                                value: root.completedState ? root.completedState.elapsedSeconds : 0
                                unit: UiTexts.tr("sectionRecorder.result.secondUnit")
                            }
                        }
                        Flow {
                            width: parent.width
                            spacing: 0
                            PText {
                                text: UiTexts.tr("sectionRecorder.result.spelling")
                                textFormat: Text.PlainText
                                translate: false
                            }
                            PText {
                                objectName: "section-recording-completed-correct"
                                text: root.completedState ? root.completedState.correctWordsText : ""
                                textFormat: Text.PlainText
                                translate: false
                                color: "#16A34A"
                                font.weight: Font.DemiBold
                            }
                            PText { text: "  •  "; textFormat: Text.PlainText; translate: false }
                            PText {
                                objectName: "section-recording-completed-wrong"
                                text: root.completedState ? root.completedState.wrongWordsText : ""
                                textFormat: Text.PlainText
                                translate: false
                                color: "#DC2626"
                                font.weight: Font.DemiBold
                            }
                            PText {
                                text: UiTexts.tr("sectionRecorder.result.strictWrongRate")
                                textFormat: Text.PlainText
                                translate: false
                                color: AppDesignTheme.textSecondary
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "section-recording-completed-outcome-" + root.outcome
                    width: parent.width
                    height: outcomeColumn.implicitHeight + 24
                    radius: 12
                    color: AppDesignTheme.surfaceElevated
                    border.color: root.outcome === "video" ? "#16A34A"
                                  : root.outcome === "failed" ? "#F59E0B" : AppDesignTheme.border
                    Column {
                        id: outcomeColumn
                        x: 12; y: 12
                        width: parent.width - 24
                        spacing: 8
                        RowLayout {
                            width: parent.width
                            spacing: 8
                            PIcon {
                                glyph: root.outcome === "video" ? "check_circle"
                                       : root.outcome === "failed" ? "warning" : "videocam_off"
                                color: root.outcome === "video" ? "#16A34A"
                                       : root.outcome === "failed" ? "#F59E0B" : AppDesignTheme.textSecondary
                            }
                            PText {
                                Layout.fillWidth: true
                                text: UiTexts.tr(root.outcome === "video" ? "sectionRecorder.result.videoReady"
                                                 : root.outcome === "failed" ? "sectionRecorder.result.failed"
                                                 : "sectionRecorder.result.practiceUnsupported")
                                textFormat: Text.PlainText
                                translate: false
                                wrapMode: Text.Wrap
                                font.weight: root.outcome === "video" ? Font.Bold : Font.DemiBold
                                color: root.outcome === "video" ? "#16A34A" : AppDesignTheme.textPrimary
                            }
                            PTag {
                                objectName: "section-recording-completed-size"
                                visible: root.outcome === "video"
                                text: root.completedState ? root.completedState.sizeText : ""
                            }
                        }
                        PText {
                            objectName: "section-recording-completed-reason"
                            width: parent.width
                            visible: text.length > 0
                            text: root.outcome === "video"
                                  ? (root.completedState ? root.completedState.fileNameText : "")
                                  : (root.completedState ? root.completedState.reasonText : "")
                            textFormat: Text.PlainText
                            translate: false
                            wrapMode: Text.Wrap
                            color: AppDesignTheme.textSecondary
                        }
                        PText {
                            width: parent.width
                            visible: root.outcome === "video"
                            text: UiTexts.tr("sectionRecorder.result.downloadHint")
                            textFormat: Text.PlainText
                            translate: false
                            wrapMode: Text.Wrap
                            color: AppDesignTheme.textSecondary
                        }
                        RowLayout {
                            visible: root.outcome === "video"
                            width: parent.width
                            spacing: 8
                            PButton {
                                objectName: "section-recording-completed-download"
                                Layout.fillWidth: true
                                label: UiTexts.tr("sectionRecorder.result.download")
                                severity: PSeverity.Help
                                onPressed: if (root.completedState) root.completedState.download()
                            }
                            PButton {
                                objectName: "section-recording-completed-preview"
                                label: UiTexts.tr("sectionRecorder.result.preview")
                                severity: PSeverity.Primary
                                onPressed: if (root.completedState) root.completedState.preview()
                            }
                        }
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppDesignTheme.border }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Item { Layout.fillWidth: true }
            PButton {
                objectName: "section-recording-completed-done"
                label: UiTexts.tr("sectionRecorder.result.done")
                severity: root.hasVideo ? PSeverity.Secondary : PSeverity.Primary
                onPressed: root.close()
            }
        }
    }
}
