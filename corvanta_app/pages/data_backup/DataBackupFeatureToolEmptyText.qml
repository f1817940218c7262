import QtQuick
import Tessera

// A list's empty state.
PEmptyState {
    property string text: ""
    icon: "inventory_2"
    message: text
}
