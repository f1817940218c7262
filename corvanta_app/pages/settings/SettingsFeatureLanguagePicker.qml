import QtQuick
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.Profile

// The seventeen interface languages as a grid of tiles; a tap switches the whole application.
Item {
    id: root
    objectName: "language-picker"

    property var dialog: null

    implicitWidth: 720
    implicitHeight: grid.implicitHeight

    SettingsFeatureLanguagePickerState { id: picker }

    GridLayout {
        id: grid
        objectName: "language-picker-card"
        width: root.width
        columns: picker.columnsFor(root.width)
        rowSpacing: 16
        columnSpacing: 16
        Repeater {
            model: picker.options
            delegate: SettingsFeatureLanguageOption {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredHeight: 80
                tag: modelData.tag
                nativeName: modelData.nativeName
                abbreviation: modelData.abbreviation
                interfaceName: modelData.interfaceName
                selected: modelData.selected
                loading: modelData.loading
                busy: picker.busy
                badgeIndex: index
                onChosen: picker.choose(modelData.tag)
            }
        }
    }
}
