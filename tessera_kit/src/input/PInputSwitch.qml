import QtQuick
import QtQuick.Layouts
import Tessera

// An on/off switch, alone (40 wide unless `width` is set) or, with a title, a description or a
// leading item, a bordered tile that toggles as a whole. Handler: onChanged(bool).
PInputSwitchBase {
    id: root

    implicitWidth: root.isTile ? tile.implicitWidth + root.marginBox.left + root.marginBox.right
                               : 40
    implicitHeight: root.isTile ? tile.implicitHeight + root.marginBox.top
                                  + root.marginBox.bottom
                                : plain.height

    activeFocusOnTab: root.interactive
    Keys.onPressed: event => {
        if (PChoiceRules.isActivationKey(event.key, event.isAutoRepeat)) {
            root.toggle()
            event.accepted = root.interactive
        }
    }

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.value
    Accessible.onToggleAction: root.toggle()
    Accessible.onPressAction: root.toggle()

    // The plain switch: a 52 × 32 track scaled to the box's width.
    component SwitchBody: Item {
        id: body
        property real boxWidth: 40
        readonly property real scaleFactor: body.boxWidth / 52
        readonly property bool pressed: area.pressed
        width: body.boxWidth
        height: 32 * body.scaleFactor

        Item {
            width: 52
            height: 32
            scale: body.scaleFactor
            transformOrigin: Item.TopLeft

            Rectangle {
                objectName: "p-input-switch-track"
                anchors.fill: parent
                radius: 16
                color: root.trackColor
                border.width: 1
                border.color: root.trackOutlineColor
            }
            Rectangle {
                width: 40
                height: 40
                radius: 20
                x: thumb.x + thumb.width / 2 - 20
                y: -4
                color: root.pressedOverlayColor
                visible: area.pressed
            }
            Rectangle {
                id: thumb
                objectName: "p-input-switch-thumb"
                width: 24
                height: 24
                radius: 12
                y: 4
                x: root.value ? 52 - 4 - 24 : 4
                color: root.thumbColor
                Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            }
        }

        MouseArea {
            id: area
            objectName: "p-input-switch-area"
            anchors.fill: parent
            enabled: root.interactive
            onClicked: root.toggle()
        }
    }

    SwitchBody {
        id: plain
        visible: !root.isTile
        boxWidth: root.width
    }

    Item {
        id: tile
        objectName: "p-input-switch-tile"
        visible: root.isTile
        x: root.marginBox.left
        y: root.marginBox.top
        width: Math.max(0, root.width - root.marginBox.left - root.marginBox.right)
        height: Math.max(0, root.height - root.marginBox.top - root.marginBox.bottom)
        implicitWidth: row.implicitWidth + root.paddingBox.left + root.paddingBox.right
        implicitHeight: row.implicitHeight + root.paddingBox.top + root.paddingBox.bottom

        Repeater {
            model: root.isTile ? root.tileShadows : []
            delegate: PDropShadow {
                required property var modelData
                anchors.fill: surface
                source: surface
                horizontalOffset: modelData.x
                verticalOffset: modelData.y
                radius: modelData.blur
                samples: 25
                color: modelData.color
            }
        }

        PButtonSurface {
            id: surface
            anchors.fill: parent
            fillColor: root.tileBackground
            borderColor: root.tileBorderColor
            borderWidth: 1
            radiusTopLeft: root.radii.topLeft
            radiusTopRight: root.radii.topRight
            radiusBottomRight: root.radii.bottomRight
            radiusBottomLeft: root.radii.bottomLeft
            Behavior on fillColor { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
            Behavior on borderColor { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
        }

        PButtonSurface {
            anchors.fill: parent
            fillColor: tileArea.pressed ? root.pressTint
                                        : (tileArea.containsMouse ? root.hoverTint : "transparent")
            radiusTopLeft: root.radii.topLeft
            radiusTopRight: root.radii.topRight
            radiusBottomRight: root.radii.bottomRight
            radiusBottomLeft: root.radii.bottomLeft
        }

        MouseArea {
            id: tileArea
            anchors.fill: parent
            hoverEnabled: true
            enabled: root.interactive
            onClicked: root.toggle()
        }

        RowLayout {
            id: row
            x: root.paddingBox.left
            y: root.paddingBox.top
            width: Math.max(0, tile.width - root.paddingBox.left - root.paddingBox.right)
            height: Math.max(0, tile.height - root.paddingBox.top - root.paddingBox.bottom)
            spacing: 0

            Loader {
                active: root.leading !== null
                visible: active
                sourceComponent: root.leading
                Layout.rightMargin: 12
            }
            ColumnLayout {
                spacing: root.hasTitle && root.hasDescription ? 2 : 0
                Layout.fillWidth: true

                Loader {
                    active: root.hasTitle
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: typeof root.title === "string" ? titleText : root.title
                }
                Loader {
                    active: root.hasDescription
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: typeof root.description === "string" ? descriptionText
                                                                          : root.description
                }
            }
            SwitchBody {
                boxWidth: 40
                Layout.leftMargin: 12
            }
        }
    }

    Component {
        id: titleText
        PText {
            text: root.title
            color: root.titleColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(17)
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
    }
    Component {
        id: descriptionText
        PText {
            text: root.description
            color: root.descriptionColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            wrapMode: Text.Wrap
        }
    }
}
