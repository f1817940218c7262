import QtQuick

// A text field's placeholder as plain text, as a child of the field: the toolkit's own
// placeholder lays a text that looks like markup out as rich text. Leave the field's
// `placeholderText` empty and set `text` here.
PText {
    id: placeholder
    // The field this is the placeholder of.
    readonly property Item field: parent

    x: placeholder.field ? placeholder.field.leftPadding : 0
    y: placeholder.field ? placeholder.field.topPadding : 0
    width: placeholder.field
           ? placeholder.field.width - placeholder.field.leftPadding - placeholder.field.rightPadding : 0
    height: placeholder.field
            ? placeholder.field.height - placeholder.field.topPadding - placeholder.field.bottomPadding : 0
    font: placeholder.field ? placeholder.field.font : Qt.application.font
    color: placeholder.field ? placeholder.field.placeholderTextColor : "gray"
    verticalAlignment: placeholder.field ? placeholder.field.verticalAlignment : Text.AlignVCenter
    horizontalAlignment: placeholder.field ? placeholder.field.horizontalAlignment : Text.AlignLeft
    elide: Text.ElideRight
    visible: placeholder.field !== null && !placeholder.field.length && !placeholder.field.preeditText
             && (!placeholder.field.activeFocus
                 || placeholder.field.horizontalAlignment !== Qt.AlignHCenter)
}
