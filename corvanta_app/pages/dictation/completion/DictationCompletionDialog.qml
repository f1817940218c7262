import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage

// The end of a section: accuracy, right and wrong counts, and the three ways on. A tap on the
// barrier does nothing; the dialog closes before the chosen action runs.
Popup {
    id: root
    objectName: "dictation-completion-dialog"

    property DictationCompletionDialogModel model: null
    readonly property bool phone: root.parent ? root.parent.width < 600 : false

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    width: root.phone ? root.parent.width - 24 : 440
    T.Overlay.modal: Rectangle {
        objectName: "dictation-completion-barrier"
        color: Qt.rgba(0, 0, 0, 0.28)
    }
    background: Rectangle {
        radius: 16
        color: TesseraThemeProvider.data.surface0
        border.width: 1
        border.color: TesseraThemeProvider.data.surfaceBorder
    }

    onClosed: {
        if (root.model)
            root.model.markClosed()
        root.destroy()
    }
    Connections {
        target: root.model
        function onCloseRequested() { root.close() }
    }

    contentItem: ColumnLayout {
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 0
            PText {
                text: UiTexts.tr("section.dictation.completed")
                textFormat: Text.PlainText
                font.pixelSize: TesseraThemeProvider.textScaler.px(18)
                font.weight: Font.Bold
                Layout.fillWidth: true
            }
            AppTopIconButton {
                objectName: "dictation-completion-close"
                glyph: "close"
                onPressed: if (root.model) root.model.close()
            }
        }

        PProgressRing {
            objectName: root.phone ? "dictation-completion-mobile-ring" : "dictation-completion-ring"
            size: root.phone ? 150 : 180
            value: root.model ? root.model.accuracy : 0
            label: "dictation.completion.accuracy"
            duration: 650
            Layout.alignment: Qt.AlignHCenter
        }

        Rectangle {
            id: card
            objectName: "dictation-completion-stats"
            radius: 12
            color: TesseraThemeProvider.data.surface0
            border.width: 1
            // A light theme sets the card off a little more, in place of a soft shadow.
            border.color: AppDesignTheme.isDark ? TesseraThemeProvider.data.surfaceBorder
                                                : AppDesignTheme.borderStrong
            implicitHeight: stats.implicitHeight + 24
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20

            RowLayout {
                id: stats
                anchors.centerIn: parent
                width: parent.width - 24
                Metric {
                    objectName: "dictation-completion-correct"
                    caption: UiTexts.tr("common.correct")
                    value: root.model ? root.model.correct : 0
                    valueColor: AppDesignTheme.textPrimary
                }
                Rectangle {
                    color: AppDesignTheme.border
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 42
                }
                Metric {
                    objectName: "dictation-completion-wrong"
                    caption: UiTexts.tr("common.mistakes.text")
                    value: root.model ? root.model.wrong : 0
                    valueColor: "#D9534F"
                }
            }
        }

        // One centred row; it wraps onto a second line on narrow windows.
        Flow {
            spacing: 10
            Layout.fillWidth: true
            Layout.leftMargin: Math.max(20, (root.availableWidth - actionsWidth) / 2)
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            readonly property real actionsWidth: exportMenu.implicitWidth + retry.implicitWidth
                                                 + next.implicitWidth + 2 * spacing

            AppAnchoredPopupMenu {
                id: exportMenu
                objectName: "dictation-completion-export-menu"
                label: "export.label"
                openOnTap: true
                child: PButton {
                    objectName: "dictation-completion-export"
                    label: UiTexts.tr("export.label")
                    severity: PSeverity.Help
                }
                items: [
                    AppPopupMenuItem { value: "pdf"; label: UiTexts.tr("export.pdf") },
                    AppPopupMenuItem { value: "audio"; label: UiTexts.tr("common.exporting.audio") }
                ]
                onSelected: value => { if (root.model) root.model.exportWrongWords(value) }
            }
            PButton {
                id: retry
                objectName: "dictation-completion-retry"
                label: UiTexts.tr("practice.again")
                severity: PSeverity.Primary
                onPressed: if (root.model) root.model.practiceAgain()
            }
            PButton {
                id: next
                objectName: "dictation-completion-next"
                label: UiTexts.tr("common.next.section")
                severity: PSeverity.Success
                onPressed: if (root.model) root.model.nextSection()
            }
        }
    }

    component Metric: ColumnLayout {
        property string caption
        property int value
        property color valueColor
        spacing: 4
        Layout.fillWidth: true
        PText {
            text: parent.caption
            textFormat: Text.PlainText
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            font.weight: Font.Bold
            Layout.alignment: Qt.AlignHCenter
        }
        PText {
            text: String(parent.value)
            textFormat: Text.PlainText
            color: parent.valueColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(22)
            font.weight: Font.Bold
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
