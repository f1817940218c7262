import QtQuick
import Tessera
import Corvanta.Shell

// A search box with a hint and a search icon. It reports the whole text after each edit and does
// nothing else with it: no clear button, no submit, no trimming.
Item {
    id: root

    // The caller's text (a PTextController), or none for a field of its own.
    property var controller: null
    property string hintText: ""
    // A function of the new text.
    property var onChanged: null
    property real horizontalPadding: 0

    readonly property alias input: field

    implicitHeight: 48
    implicitWidth: 320

    PDropShadow {
        objectName: "learning-plan-search-shadow"
        visible: !AppDesignTheme.isDark
        anchors.fill: box
        source: box
        color: Qt.rgba(0.2, 0.26, 0.41, 0.08)
        verticalOffset: 6
        radius: 16
        samples: 33
    }

    Rectangle {
        id: box
        objectName: "learning-plan-search-box"
        x: root.horizontalPadding
        width: Math.max(0, root.width - 2 * root.horizontalPadding)
        height: root.height
        radius: 16
        color: AppDesignTheme.isDark ? AppDesignTheme.surface : "white"
        border.width: AppDesignTheme.isDark ? 1 : 0
        border.color: AppDesignTheme.border

        TextInput {
            id: field
            objectName: "learning-plan-search-input"
            anchors.left: parent.left
            anchors.right: icon.left
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            color: AppDesignTheme.textPrimary
            selectionColor: AppDesignTheme.primarySoft
            selectedTextColor: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s16
            cursorDelegate: Rectangle {
                width: 1.5
                color: AppDesignTheme.primary
                visible: field.cursorVisible
            }
            text: root.controller ? root.controller.text : ""
            onTextEdited: {
                if (root.controller)
                    root.controller.text = text
                if (root.onChanged)
                    root.onChanged(text)
            }
        }
        Text {
            objectName: "learning-plan-search-hint"
            anchors.fill: field
            verticalAlignment: Text.AlignVCenter
            visible: field.text === "" && !field.inputMethodComposing
            text: root.hintText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppDesignTheme.textMuted
            font.pixelSize: AppFontSizes.s16
        }
        PIcon {
            id: icon
            objectName: "learning-plan-search-icon"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            glyph: "search"
            size: 20
            color: AppDesignTheme.textMuted
        }
    }
}
