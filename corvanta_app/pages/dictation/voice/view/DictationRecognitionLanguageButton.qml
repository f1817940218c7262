import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.DictationVoice

// The recognition language: a menu below the button on wide pages, a bottom sheet on narrow
// ones. Dismissing either reports nothing.
Item {
    id: root

    property string languageCode: "en-US"
    property real pageWidth: 1000
    signal selected(string code)

    readonly property string title: UiTexts.tr("select.recognition.language")
    readonly property bool narrow: root.pageWidth < 600
    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    function choose(code) {
        menu.close()
        sheet.close()
        root.selected(code)
    }

    PButton {
        id: button
        objectName: "voice-recognition-language-button"
        label: DictationVoiceLanguages.labelFor(root.languageCode)
        tooltip: root.title
        icon: "language"
        severity: PSeverity.Secondary
        onPressed: root.narrow ? sheet.open() : menu.open()
    }

    Component {
        id: grid
        Column {
            spacing: 6
            width: parent ? parent.width : 320
            PText {
                text: root.title
                font.bold: true
                font.pixelSize: TesseraThemeProvider.textScaler.px(17)
                color: AppDesignTheme.textPrimary
            }
            Grid {
                objectName: "voice-recognition-language-grid"
                columns: 2
                columnSpacing: 8
                rowSpacing: 6
                width: parent.width
                Repeater {
                    model: DictationVoiceLanguages.recognitionOptions(root.languageCode)
                    delegate: PButton {
                        required property var modelData
                        objectName: "voice-recognition-language-" + modelData.code
                        width: (parent.width - 8) / 2
                        expand: true
                        label: modelData.label
                        icon: modelData.selected ? "check" : "language"
                        severity: modelData.selected ? PSeverity.Primary : PSeverity.Secondary
                        onPressed: root.choose(modelData.code)
                    }
                }
            }
        }
    }

    Popup {
        id: menu
        objectName: "voice-recognition-language-menu"
        y: button.height + 6
        width: 360
        padding: 12
        modal: false
        contentItem: Loader { sourceComponent: menu.visible ? grid : null }
        background: Rectangle {
            radius: 8
            color: AppDesignTheme.surface
            border.color: AppDesignTheme.border
        }
    }

    AppModalBottomSheet {
        id: sheet
        objectName: "voice-recognition-language-sheet"
        parent: Overlay.overlay
        maxSheetHeight: (parent ? parent.height : 600) * 0.78
        backgroundColor: AppDesignTheme.surface
        bodyComponent: Component {
            Flickable {
                implicitHeight: Math.min(body.implicitHeight + 32, 10000)
                contentHeight: body.implicitHeight + 32
                clip: true
                Loader {
                    id: body
                    x: 16
                    y: 16
                    width: parent.width - 32
                    sourceComponent: grid
                }
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            }
        }
    }
}
