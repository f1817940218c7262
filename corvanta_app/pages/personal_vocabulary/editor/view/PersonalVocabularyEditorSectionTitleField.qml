import QtQuick
import Tessera
import Corvanta.Shell

// A section's title, bold and borderless. A new value replaces the text only when it differs
// from both the old value and the text shown, so typing is never disturbed.
Item {
    id: root

    property string value: ""
    property string previousValue: ""
    signal edited(string text)

    implicitHeight: 40

    PTextController {
        id: titleText
        Component.onCompleted: titleText.replaceText(root.value)
    }
    onValueChanged: {
        if (root.value !== root.previousValue && root.value !== titleText.text)
            titleText.replaceText(root.value)
        root.previousValue = root.value
    }
    Component.onCompleted: root.previousValue = root.value

    PTextInputField {
        objectName: root.objectName.length > 0 ? root.objectName + "-input" : ""
        anchors.fill: parent
        controller: titleText
        font.pixelSize: AppFontSizes.s18
        font.bold: true
        color: AppDesignTheme.textPrimary
        onEdited: text => root.edited(text)
        onAccepted: focus = false
    }
}
