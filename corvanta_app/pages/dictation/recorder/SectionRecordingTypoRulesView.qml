import QtQuick
import QtQuick.Controls.Basic
import Tessera
import Corvanta.Shell

// The typo rules tab: what the typo generator does, read-only.
ScrollView {
    id: root

    readonly property var rules: ["nearby", "missing", "initial", "rate", "correction"]

    objectName: "section-recording-typo-rules-view"
    clip: true
    contentWidth: availableWidth

    Rectangle {
        width: root.availableWidth
        height: rules.implicitHeight + 24
        radius: 10
        color: AppDesignTheme.surfaceElevated
        border.color: AppDesignTheme.border
        Column {
            id: rules
            x: 12; y: 12
            width: parent.width - 24
            spacing: 12
            PText {
                text: UiTexts.tr("sectionRecorder.typo.title")
                textFormat: Text.PlainText
                translate: false
                font.weight: Font.Bold
            }
            Repeater {
                model: root.rules
                Column {
                    required property string modelData
                    width: rules.width
                    spacing: 4
                    PTag { text: UiTexts.tr("sectionRecorder.typo." + modelData) }
                    PText {
                        width: parent.width
                        text: UiTexts.tr("sectionRecorder.typo." + modelData + "Description")
                        textFormat: Text.PlainText
                        translate: false
                        color: AppDesignTheme.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
