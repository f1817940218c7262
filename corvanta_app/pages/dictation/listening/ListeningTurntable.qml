import QtQuick
import Qt5Compat.GraphicalEffects
import Tessera
import Corvanta.DictationPage
import Corvanta.DictationImages

// The turntable stage (1.34 s square, nothing clipped): the breathing glow, the ring, the still
// decorations and the disc with the word's picture on its label. Only the glow and the disc
// follow the breathing value.
Item {
    id: root
    objectName: "dictation-listening-turntable-stage"

    property real discSize: 240
    property real breathing: 0
    property bool dark: false
    property var colors: ({})
    property string imageSource: ""
    // Runs on a tap on the placeholder label; null leaves the tap to the stage.
    property var placeholderTapAction: null

    width: root.discSize * 1.34
    height: root.discSize * 1.34

    ListeningShadowCircle {
        objectName: "dictation-listening-turntable-glow"
        anchors.centerIn: parent
        width: parent.width * 1.6
        height: parent.height * 1.6
        diameter: root.discSize * 0.88
        color: Qt.rgba(root.colors.glow.r, root.colors.glow.g, root.colors.glow.b,
                       0.18 + 0.18 * root.breathing)
        spread: 12 + 16 * root.breathing
        blur: 65 + 35 * root.breathing
        scale: 0.9 + 0.2 * root.breathing
    }
    Rectangle {
        anchors.centerIn: parent
        width: root.discSize * 1.26
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1.2
        border.color: root.colors.ring
    }

    Repeater {
        model: [
            { kind: "dot", color: "#6EE7B7", size: 12, x: -0.65, y: -0.72 },
            { kind: "dot", color: "#93C5FD", size: 8, x: -0.84, y: -0.6 },
            { kind: "bubble", fill: root.colors.violetBubble, color: "#818CF8", size: 34, icon: 17, x: -0.92, y: -0.46 },
            { kind: "dot", color: "#C4B5FD", size: 10, x: -0.76, y: 0.46 },
            { kind: "dot", color: "#BAE6FD", size: 9, x: 0.92, y: -0.34 },
            { kind: "bubble", fill: root.colors.skyBubble, color: "#60A5FA", size: 38, icon: 19, x: 0.88, y: 0.16 }
        ]
        delegate: Item {
            required property var modelData
            width: modelData.size
            height: modelData.size
            x: (root.width - width) / 2 * (1 + modelData.x)
            y: (root.height - height) / 2 * (1 + modelData.y)
            ListeningShadowCircle {
                anchors.centerIn: parent
                width: parent.width + 40
                height: parent.height + 40
                diameter: parent.width
                color: Qt.alpha(parent.modelData.color, parent.modelData.kind === "dot" ? 0.35 : 0.16)
                spread: parent.modelData.kind === "dot" ? 1 : 2
                blur: parent.modelData.kind === "dot" ? 4 : 10
                offsetY: parent.modelData.kind === "dot" ? 0 : 3
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: parent.modelData.kind === "dot" ? Qt.alpha(parent.modelData.color, 0.85)
                                                       : Qt.alpha(parent.modelData.fill, 0.9)
            }
            PIcon {
                anchors.centerIn: parent
                visible: parent.modelData.kind === "bubble"
                glyph: "music_note"
                size: parent.modelData.icon || 0
                color: parent.modelData.color
            }
        }
    }

    ListeningVinylDisc {
        id: disc
        objectName: "dictation-listening-vinyl-disc"
        anchors.centerIn: parent
        width: root.discSize + 120
        height: root.discSize + 120
        discSize: root.discSize
        glow: root.breathing
        dark: root.dark

        Item {
            id: label
            anchors.centerIn: parent
            width: root.discSize * 0.7
            height: width

            ListeningDefaultImage {
                objectName: "dictation-listening-default-vinyl-image"
                anchors.fill: parent
                anchors.margins: 10
                radius: width / 2
                dark: root.dark
                visible: root.imageSource === "" || !picture.ready
                tapAction: root.imageSource === "" ? root.placeholderTapAction : null
            }
            // Through the word pictures' own loader: a secure reference is no address an image
            // element can fetch.
            FocusWordImage {
                id: picture
                objectName: "dictation-listening-vinyl-image"
                anchors.fill: parent
                anchors.margins: 20
                visible: root.imageSource !== "" && picture.ready
                source: root.imageSource
                fillMode: Image.PreserveAspectCrop
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: picture.width
                        height: picture.height
                        radius: width / 2
                    }
                }
            }
        }
    }
}
