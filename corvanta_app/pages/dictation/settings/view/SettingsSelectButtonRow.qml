import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Tessera
import Corvanta.Shell

// A label and a segmented choice (under the label in a narrow window); only a non-empty
// reported option is passed on.
GridLayout {
    id: root

    property string label
    property var value
    property var options: []
    property var optionLabel: function(option) { return String(option) }
    signal chosen(string option)

    Layout.fillWidth: true
    columns: root.Window.width > 0 && root.Window.width < 600 ? 1 : 2
    columnSpacing: 12
    rowSpacing: 6
    PText { text: root.label; color: ThemeController.design.textPrimary; Layout.fillWidth: true; elide: Text.ElideRight }
    PSelectButton {
        objectName: root.objectName + "-control"
        value: root.value
        options: root.options
        optionLabel: root.optionLabel
        // Long labels must not widen the card: the card's other rows take its width. Bounded by
        // the card's column, not by this row, whose own width is still settling while it lays
        // out: the options would stay cut to the row's first, narrower width.
        Layout.minimumWidth: 0
        Layout.maximumWidth: root.parent ? root.parent.width : root.width
        clip: true
        onChanged: (option) => { if (option !== undefined && option !== null && option !== "") root.chosen(option) }
    }
}
