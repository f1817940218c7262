import QtQuick
import Tessera

// A segmented row of options, the one equal to `value` highlighted. Handler: onChanged(value).
PSelectButtonBase {
    id: root

    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight

    Accessible.role: Accessible.Grouping

    Rectangle {
        id: box
        // 3 px padding inside the 1 px border.
        implicitWidth: row.implicitWidth + 8
        implicitHeight: row.implicitHeight + 8
        width: parent.width
        height: parent.height
        radius: 8
        color: root.boxColor
        border.width: 1
        border.color: root.boxBorderColor

        Row {
            id: row
            x: 4
            y: 4
            spacing: 2

            Repeater {
                model: root.options
                delegate: Option {}
            }
        }
    }

    component Option: Item {
        id: option
        required property var modelData
        required property int index
        // Every input is an argument, so the bindings follow each of them.
        readonly property string label: root.labelFor(option.modelData, root.optionLabel)
        readonly property bool selected: PChoiceRules.sameValue(option.modelData, root.value)
        readonly property var look: root.optionLookFor(root.dark, option.selected,
                                                       root.selectedColor, root.textStyle)

        objectName: "select-button-option-" + option.label
        implicitWidth: Math.max(text.implicitWidth + root.paddingLeft + root.paddingRight, 0)
        implicitHeight: Math.max(28, text.implicitHeight + root.paddingTop + root.paddingBottom)
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.checkable: true
        Accessible.checked: option.selected
        Accessible.name: option.label
        Accessible.onPressAction: root.choose(option.modelData)

        Keys.onPressed: event => {
            if (PChoiceRules.isActivationKey(event.key, event.isAutoRepeat)) {
                root.choose(option.modelData)
                event.accepted = true
            }
        }

        Repeater {
            model: option.look.shadows
            delegate: PDropShadow {
                required property var modelData
                anchors.fill: background
                source: background
                horizontalOffset: modelData.x
                verticalOffset: modelData.y
                radius: modelData.blur
                samples: 17
                color: modelData.color
            }
        }

        Rectangle {
            id: background
            anchors.fill: parent
            radius: 6
            color: option.look.background
            border.width: option.look.borderWidth
            border.color: option.look.borderColor
        }

        Rectangle {
            anchors.fill: parent
            radius: 6
            color: Qt.rgba(0, 0, 0, 0.02)
            visible: mouse.containsMouse
        }

        PText {
            id: text
            anchors.centerIn: parent
            text: option.label
            color: option.look.textColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(option.look.pixelSize)
            font.weight: option.look.weight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.choose(option.modelData)
        }
    }
}
