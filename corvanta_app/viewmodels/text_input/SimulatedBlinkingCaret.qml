import QtQuick

// The caret drawn while the section recorder types: on for 530 ms, off for 530 ms, and on
// again from the start whenever the text it follows changes. A timer flips it, so that the
// window draws twice a blink rather than every frame an animation would.
Item {
    id: root

    property real caretHeight: 16
    property real caretWidth: 2
    property color colour: "#5B6CFF"
    property string followedText

    property bool lit: true

    implicitWidth: caretWidth + 2
    implicitHeight: caretHeight

    onFollowedTextChanged: {
        root.lit = true
        blink.restart()
    }
    onVisibleChanged: root.lit = true

    Rectangle {
        objectName: "simulated-blinking-caret"
        x: 1
        width: root.caretWidth
        height: root.caretHeight
        radius: width / 2
        color: root.colour
        visible: root.lit
    }

    Timer {
        id: blink
        interval: 530
        repeat: true
        running: root.visible
        onTriggered: root.lit = !root.lit
    }
}
