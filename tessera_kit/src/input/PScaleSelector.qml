import QtQuick
import QtQuick.Layouts
import Tessera

// A minus button, a row of growing dots (the current one marked) and a plus button.
// Handler: onChanged(index).
PScaleSelectorBase {
    id: root

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 16

    RowLayout {
        id: row
        y: 16
        width: root.width
        spacing: 0

        StepButton {
            objectName: "p-scale-selector-minus"
            icon: "remove"
            disabled: !root.canDecrease
            onPressed: root.decrease()
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: 24
            implicitWidth: root.count * 24

            Repeater {
                model: root.count
                delegate: Item {
                    id: dot
                    required property int index
                    objectName: "p-scale-selector-dot-" + dot.index
                    width: 24
                    height: 24
                    x: root.dotX(dot.index, root.count, parent.width)
                    readonly property real diameter: root.dotDiameterFor(
                                                         dot.index, root.count, root.value)

                    Rectangle {
                        objectName: "p-scale-selector-circle"
                        anchors.centerIn: parent
                        width: dot.diameter
                        height: dot.diameter
                        radius: dot.diameter / 2
                        color: root.dotColorFor(dot.index, root.value)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.choose(dot.index)
                    }
                }
            }
        }

        StepButton {
            objectName: "p-scale-selector-plus"
            icon: "add"
            disabled: !root.canIncrease
            onPressed: root.increase()
        }
    }

    component StepButton: PButton {
        text: true
        iconOnly: true
        foregroundColor: "#94A3B8"
        style: PButtonStyle {
            padding: 0
            minimumSize: Qt.size(32, 32)
            iconColor: "#94A3B8"
            elevation: 0
        }
    }
}
