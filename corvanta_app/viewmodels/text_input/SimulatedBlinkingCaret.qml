import QtQuick

// The caret drawn while the section recorder types: on for 530 ms, off for 530 ms, and on
// again from the start whenever the text it follows changes.
Item {
    id: root

    property real caretHeight: 16
    property real caretWidth: 2
    property color colour: "#5B6CFF"
    property string followedText

    // Driven from 0 to 1 every 1060 ms; the bar shows below 0.5.
    property real phase: 0

    implicitWidth: caretWidth + 2
    implicitHeight: caretHeight

    onFollowedTextChanged: blink.restart()

    Rectangle {
        objectName: "simulated-blinking-caret"
        x: 1
        width: root.caretWidth
        height: root.caretHeight
        radius: width / 2
        color: root.colour
        visible: root.phase < 0.5
    }

    NumberAnimation on phase {
        id: blink
        from: 0
        to: 1
        duration: 1060
        loops: Animation.Infinite
        running: root.visible
    }
}
