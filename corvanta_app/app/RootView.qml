import QtQuick

// Stands until the shell's root view replaces it.
Rectangle {
    id: root
    objectName: "corvanta-root-view"
    anchors.fill: parent
    color: "#ffffff"

    Text {
        anchors.centerIn: parent
        text: "Corvanta"
        textFormat: Text.PlainText
        color: "#172033"
        font.pixelSize: 32
    }
}
