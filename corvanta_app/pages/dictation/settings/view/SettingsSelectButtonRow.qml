import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Tessera
import Corvanta.Shell

// A label and a segmented choice (under the label in a narrow window); only a non-empty
// reported option is passed on.
// The grid sits in an item of its own, not straight in the card's column: a layout inside a
// layout is laid out again only when its own size changes. Made while the card's width was
// still settling, the choice's bound arrived after the row had its final width, and the choice
// stayed at the card's first, 1 px wide, bound. On its own the grid lays itself out again.
Item {
    id: root

    property string label
    property var value
    property var options: []
    property var optionLabel: function(option) { return String(option) }
    signal chosen(string option)

    Layout.fillWidth: true
    implicitWidth: grid.implicitWidth
    implicitHeight: grid.implicitHeight

    GridLayout {
        id: grid
        width: root.width
        height: root.height
        columns: root.Window.width > 0 && root.Window.width < 600 ? 1 : 2
        columnSpacing: 12
        rowSpacing: 6
        PText { text: root.label; color: ThemeController.design.textPrimary; Layout.fillWidth: true; elide: Text.ElideRight }
        PSelectButton {
            objectName: root.objectName + "-control"
            value: root.value
            options: root.options
            optionLabel: root.optionLabel
            // Long labels must not widen the card: the card's other rows take its width.
            Layout.minimumWidth: 0
            Layout.maximumWidth: root.width
            clip: true
            onChanged: (option) => { if (option !== undefined && option !== null && option !== "") root.chosen(option) }
        }
    }
}
