import QtQuick
import Qt5Compat.GraphicalEffects
import Corvanta.Shell

// The frame around an answer: read-only, emphasised (focused) or plain. Read-only wins.
Item {
    id: root

    default property alias content: frame.data
    property color borderColour: AppDesignTheme.border
    property bool emphasised: false
    property bool readOnly: false
    property real cornerRadius: 8

    readonly property bool lit: !readOnly && !AppDesignTheme.isDark

    DropShadow {
        anchors.fill: frame
        source: frame
        visible: root.lit
        horizontalOffset: 0
        verticalOffset: 3
        radius: root.emphasised ? 10 : 6
        color: AppDesignTheme.resolveAlpha(root.borderColour, root.emphasised ? 0.12 : 0.035, root.emphasised ? 0.12 : 0.035)
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: root.cornerRadius
        clip: true
        color: root.readOnly
            ? AppDesignTheme.resolveAlpha(AppDesignTheme.surfaceMuted, 0.5, 0.4)
            : root.emphasised
              ? (AppDesignTheme.isDark ? AppDesignTheme.resolveAlpha(AppDesignTheme.surface, 0.85, 0.85) : Qt.rgba(1, 1, 1, 0.78))
              : (AppDesignTheme.isDark ? AppDesignTheme.resolveAlpha(AppDesignTheme.surface, 0.6, 0.6) : Qt.rgba(1, 1, 1, 0.48))
        border.color: root.readOnly ? AppDesignTheme.border : root.borderColour
        border.width: !root.readOnly && root.emphasised ? 1.5 : 1
        Behavior on color { ColorAnimation { duration: 140 } }
        Behavior on border.width { NumberAnimation { duration: 140 } }
    }

    HoverHandler {
        cursorShape: root.readOnly ? Qt.ArrowCursor : Qt.IBeamCursor
    }
}
