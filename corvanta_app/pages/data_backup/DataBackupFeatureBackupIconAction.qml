import QtQuick
import Tessera

// One row action: a kit button with a 16-pixel icon, disabled without an action.
PButton {
    id: root
    property var action: null

    iconSize: 16
    size: PSize.Normal
    disabled: root.action === null
    onPressed: if (root.action) root.action()
}
