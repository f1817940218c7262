import QtQuick
import Corvanta.Shell

// A card of the account centre.
Rectangle {
    id: card
    default property alias content: holder.data
    implicitHeight: holder.childrenRect.height + 32
    radius: 16
    color: AppDesignTheme.surface
    border.width: 1
    border.color: AppDesignTheme.border
    Item {
        id: holder
        x: 16
        y: 16
        width: card.width - 32
        height: childrenRect.height
    }
}
