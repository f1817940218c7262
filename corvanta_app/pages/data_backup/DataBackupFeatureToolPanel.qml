import QtQuick
import Corvanta.Shell
import Tessera

// The framed card of one backup list.
Item {
    id: root
    default property alias panelChildren: holder.data

    PDropShadow {
        anchors.fill: card
        source: card
        radius: 12
        samples: 17
        verticalOffset: 2
        color: Qt.rgba(0, 0, 0, AppDesignTheme.isDark ? 0.4 : 0.08)
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: 16
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: 16
    }
}
