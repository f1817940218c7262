import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Profile

// The theme configuration: the text scale, dark mode and the primary colour, each applied at
// once to the whole application and kept only until it closes.
ColumnLayout {
    id: root
    objectName: "tessera-configuration-page"

    // Narrow layouts (the hub's narrow page and the bottom sheet).
    property bool narrow: false

    readonly property var theme: ThemeController
    readonly property bool dark: TesseraConfigurationRules.isDark(root.theme.themeMode,
                                                                 root.theme.platformDark)

    spacing: 16

    component CardTitle: Text {
        textFormat: Text.PlainText
        color: AppDesignTheme.textPrimary
        font.pixelSize: TesseraThemeProvider.textScaler.px(16)
        font.bold: true
    }

    Rectangle {
        objectName: "tessera-configuration-scale-card"
        Layout.fillWidth: true
        implicitHeight: scaleColumn.implicitHeight + 32
        radius: 12
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        ColumnLayout {
            id: scaleColumn
            x: 16; y: 16
            width: parent.width - 32
            spacing: 8
            CardTitle { text: UiTexts.tr("common.scale") }
            PScaleSelector {
                objectName: "tessera-configuration-scale-selector"
                Layout.fillWidth: true
                count: 6
                value: TesseraConfigurationRules.nearestScaleIndex(root.theme.scale)
                onChanged: index => TesseraConfigurationRules.chooseScaleStep(index)
            }
        }
    }

    Rectangle {
        objectName: "tessera-configuration-dark-mode-card"
        Layout.fillWidth: true
        implicitHeight: darkRow.implicitHeight + 32
        radius: 12
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        RowLayout {
            id: darkRow
            x: 16; y: 16
            width: parent.width - 32
            CardTitle {
                Layout.fillWidth: true
                text: UiTexts.tr("common.dark.mode")
            }
            PInputSwitch {
                objectName: "tessera-configuration-dark-mode-switch"
                value: root.dark
                onChanged: v => TesseraConfigurationRules.setDark(v)
            }
        }
    }

    Rectangle {
        objectName: "tessera-configuration-theme-card"
        Layout.fillWidth: true
        implicitHeight: themeColumn.implicitHeight + 32
        radius: 12
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        ColumnLayout {
            id: themeColumn
            x: 16; y: 16
            width: parent.width - 32
            spacing: 8
            CardTitle { text: UiTexts.tr("theme.color.title") }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: TesseraConfigurationRules.colors
                    delegate: Rectangle {
                        id: swatch
                        required property var modelData
                        required property int index
                        readonly property bool selected: TesseraConfigurationRules.isSelectedColor(
                                                             swatch.modelData, root.theme.primaryColor)
                        objectName: "tessera-theme-color-" + swatch.index
                        width: 32
                        height: 32
                        radius: 16
                        color: swatch.modelData
                        border.width: swatch.selected ? 2 : 0
                        border.color: AppDesignTheme.borderStrong
                        Accessible.role: Accessible.Button
                        Accessible.name: UiTexts.tr("theme.color", [swatch.index + 1])
                        Accessible.selected: swatch.selected
                        PToolTip {
                            visible: swatchHover.hovered
                            text: UiTexts.tr("theme.color", [swatch.index + 1])
                        }
                        HoverHandler { id: swatchHover }
                        TapHandler { onTapped: TesseraConfigurationRules.choosePrimaryColor(swatch.index) }
                    }
                }
            }
        }
    }
}
