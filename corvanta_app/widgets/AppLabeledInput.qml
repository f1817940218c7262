import QtQuick
import QtQuick.Controls.Basic
import Tessera
import Corvanta.Shell

// A 40 px text field led by a coloured label block with an icon.
Item {
    id: root

    property string icon: ""
    property string label: ""
    property PTextController controller: null
    property string fieldKey: ""
    property bool readOnly: false
    property real labelWidth: 96
    property color labelColor: AppDesignTheme.primary
    property color fieldBackgroundColor: AppDesignTheme.surface
    property color borderColor: AppDesignTheme.border
    property color textColor: AppDesignTheme.textPrimary
    property color hintColor: AppDesignTheme.textMuted
    property string hintText: ""
    property Component suffixIcon: null
    property bool enableInteractiveSelection: true

    signal tapped()

    implicitWidth: 320
    implicitHeight: 40
    height: 40

    Rectangle {
        id: labelBlock
        objectName: "app-labeled-input-label"
        width: root.labelWidth
        height: 40
        color: root.labelColor
        radius: 8
        // Square right corners: cover them.
        Rectangle {
            id: squareRightCorners
            anchors.right: parent.right
            width: 8
            height: parent.height
            color: root.labelColor
        }
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 20)
            spacing: 5
            PIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: root.icon
                size: 17
                color: "white"
            }
            UiText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, labelBlock.width - 20 - 22)
                sourceText: root.label
                color: "white"
                font.weight: Font.Bold
                font.pixelSize: AppFontSizes.s14
                elide: Text.ElideRight
            }
        }
    }

    TextField {
        id: field
        objectName: root.fieldKey
        x: root.labelWidth
        width: root.width - root.labelWidth
        height: 40
        readOnly: root.readOnly
        selectByMouse: root.enableInteractiveSelection
        color: root.textColor
        placeholderTextColor: root.hintColor
        PFieldPlaceholder { text: root.hintText }
        selectionColor: TesseraThemeProvider.components.selectionColor
        font.pixelSize: TesseraThemeProvider.textScaler.px(14)
        verticalAlignment: TextInput.AlignVCenter
        leftPadding: 14
        rightPadding: 14 + (suffix.active ? suffix.width : 0)
        topPadding: 7
        bottomPadding: 7
        inputMethodHints: Qt.ImhNone
        text: root.controller ? root.controller.text : ""
        onTextEdited: if (root.controller) root.controller.edit(field.text, field.cursorPosition)
        background: Rectangle {
            color: root.fieldBackgroundColor
            radius: 8
            border.width: field.activeFocus ? 1.5 : 1
            border.color: field.activeFocus ? root.labelColor : root.borderColor
            // Square left corners where the label block meets the field.
            Rectangle {
                width: 8
                height: parent.height
                color: root.fieldBackgroundColor
                Rectangle { width: parent.width; height: field.activeFocus ? 1.5 : 1; color: field.activeFocus ? root.labelColor : root.borderColor }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: field.activeFocus ? 1.5 : 1; color: field.activeFocus ? root.labelColor : root.borderColor }
            }
        }
        TapHandler { onTapped: root.tapped() }
        Loader {
            id: suffix
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            active: root.suffixIcon !== null
            sourceComponent: root.suffixIcon
        }
    }
}
