import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Tessera
import Corvanta.Shell
import Corvanta.DictationVoice

// The translation languages: a menu below the button on wide pages, a bottom sheet on narrow
// ones. The picker keeps its own working selection; only "confirm" reports it, and the last
// chosen language cannot be removed.
Item {
    id: root

    property var selectedLanguages: []
    property real pageWidth: 1000
    signal selected(var languages)

    readonly property string title: UiTexts.tr("pageStyle.transcribe.translationLanguage")
    readonly property bool narrow: root.pageWidth < 600
    readonly property var selection: DictationVoiceLanguages.canonicalSelection(root.selectedLanguages)
    // The picker's working selection, valid while the menu or the sheet is open.
    property var working: []

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    function openPicker() {
        root.working = root.selection
        if (root.narrow)
            sheet.open()
        else
            menu.open()
    }

    function toggle(code) {
        root.working = DictationVoiceLanguages.toggleTranslation(root.working, code)
    }

    function confirm() {
        const fromSheet = sheet.opened
        const chosen = fromSheet ? DictationVoiceLanguages.canonicalSelection(root.working) : root.working
        menu.close()
        sheet.close()
        root.selected(chosen)
    }

    PButton {
        id: button
        objectName: "translation-language-button"
        width: Math.min(implicitWidth, 250)
        label: DictationVoiceLanguages.translationLabel(root.selection)
        tooltip: root.title
        icon: "language"
        severity: PSeverity.Info
        onPressed: root.openPicker()
    }

    Component {
        id: picker
        Column {
            spacing: 8
            width: parent ? parent.width : 320
            PButton {
                objectName: "translation-language-confirm"
                anchors.right: parent.right
                label: UiTexts.tr("common.confirm")
                icon: "check"
                size: PSize.Small
                severity: PSeverity.Primary
                onPressed: root.confirm()
            }
            Grid {
                objectName: "translation-language-grid"
                columns: 2
                columnSpacing: 8
                rowSpacing: 5
                width: parent.width
                Repeater {
                    model: DictationVoiceLanguages.translationOptions(root.working)
                    delegate: Rectangle {
                        id: option
                        required property var modelData
                        objectName: "translation-language-" + modelData.code
                        width: (parent.width - 8) / 2
                        height: 36
                        radius: 6
                        color: modelData.selected ? Qt.alpha(AppDesignTheme.primary, 0.12) : "transparent"
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 8
                            spacing: 8
                            Rectangle {
                                objectName: option.objectName + "-checkbox"
                                width: 20
                                height: 20
                                radius: 4
                                anchors.verticalCenter: parent.verticalCenter
                                color: option.modelData.selected ? AppDesignTheme.primary : "transparent"
                                border.color: option.modelData.selected ? AppDesignTheme.primary : AppDesignTheme.border
                                PIcon {
                                    anchors.centerIn: parent
                                    visible: option.modelData.selected
                                    glyph: "check"
                                    size: 14
                                    color: "white"
                                }
                            }
                            PText {
                                anchors.verticalCenter: parent.verticalCenter
                                width: option.width - 44
                                text: option.modelData.label
                                elide: Text.ElideRight
                                font.bold: option.modelData.selected
                                color: AppDesignTheme.textPrimary
                            }
                        }
                        TapHandler { onTapped: root.toggle(option.modelData.code) }
                    }
                }
            }
        }
    }

    // The scrolling box of both pickers: its own scroll bar, always shown.
    component ScrollableViewport: Flickable {
        id: viewport
        property Component content
        property real spacing: 0
        property real maxHeight: 600
        implicitHeight: Math.min(body.implicitHeight + 2 * viewport.spacing, viewport.maxHeight)
        contentHeight: body.implicitHeight + 2 * viewport.spacing
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Loader {
            id: body
            x: viewport.spacing
            y: viewport.spacing
            // Clear of the scroll bar.
            width: viewport.width - 2 * viewport.spacing - 12
            sourceComponent: viewport.content
        }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
    }

    Popup {
        id: menu
        objectName: "translation-language-menu"
        y: button.height + 6
        width: 380
        padding: 12
        modal: false
        contentItem: ScrollableViewport {
            content: menu.visible ? picker : null
            maxHeight: (root.Window.window ? root.Window.window.height : 800) * 0.75
        }
        background: Rectangle {
            radius: 8
            color: AppDesignTheme.surface
            border.color: AppDesignTheme.border
        }
    }

    AppModalBottomSheet {
        id: sheet
        objectName: "translation-language-sheet"
        parent: Overlay.overlay
        maxSheetHeight: (parent ? parent.height : 600) * 0.82
        backgroundColor: AppDesignTheme.surface
        bodyComponent: Component {
            ScrollableViewport {
                content: picker
                spacing: 16
                maxHeight: 10000
            }
        }
    }
}
