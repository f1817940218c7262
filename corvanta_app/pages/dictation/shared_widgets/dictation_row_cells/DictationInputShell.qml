import QtQuick
import Corvanta.Shell
import Corvanta.AnswerInput
import Tessera

// The frame around an answer: read-only, emphasised (focused) or plain. Read-only wins.
Item {
    id: root

    default property alias content: frame.data
    property color borderColour: AppDesignTheme.border
    property bool emphasised: false
    property bool readOnly: false
    property real cornerRadius: 8

    DictationInputShellLook {
        id: look
        readOnly: root.readOnly
        emphasised: root.emphasised
        dark: AppDesignTheme.isDark
    }

    PDropShadow {
        anchors.fill: frame
        source: frame
        visible: look.shadowVisible
        horizontalOffset: 0
        verticalOffset: 3
        radius: look.shadowBlur
        color: AppDesignTheme.withAlpha(root.borderColour, look.shadowOpacity)
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: root.cornerRadius
        clip: true
        color: AppDesignTheme.withAlpha(look.fill === DictationInputShellLook.MutedSurface
                                            ? AppDesignTheme.surfaceMuted
                                            : look.fill === DictationInputShellLook.Surface
                                              ? AppDesignTheme.surface : "white",
                                        look.fillOpacity)
        border.color: look.themeBorder ? AppDesignTheme.border : root.borderColour
        border.width: look.borderWidth
        Behavior on color { ColorAnimation { duration: 140 } }
        Behavior on border.width { NumberAnimation { duration: 140 } }
    }

    HoverHandler {
        cursorShape: root.readOnly ? Qt.ArrowCursor : Qt.IBeamCursor
    }
}
