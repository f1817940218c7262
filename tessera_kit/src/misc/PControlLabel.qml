import QtQuick

// A toolkit control's label as plain text, for `contentItem: PControlLabel {}`. The toolkit's own
// label lays a text that looks like markup out as rich text: an <img> in a word is fetched from
// any host, and under Qt 6.4 the label's rich text crashes on its missing context.
Text {
    id: label
    // The control this is the content of; its text, font and indicator are read from it.
    readonly property Item control: parent
    readonly property Item indicator: label.control && label.control.indicator
                                      && label.control.indicator.visible
                                      ? label.control.indicator : null
    // A check box's or menu item's box sits before its text, a check delegate's after it: the
    // delegates are the ones with `highlighted` and no `menu`.
    readonly property bool indicatorLeads: label.indicator !== null
                                           && (label.control.highlighted === undefined
                                               || label.control.menu !== undefined)
    readonly property real indicatorSpace: label.indicator !== null
                                           ? label.indicator.width + label.control.spacing : 0

    text: label.control && label.control.text !== undefined ? label.control.text : ""
    textFormat: Text.PlainText
    font: label.control ? label.control.font : Qt.application.font
    color: !label.control || !label.control.palette ? "black"
           : label.control.highlighted ? label.control.palette.highlightedText
           : label.control.palette.windowText
    opacity: label.control && !label.control.enabled ? 0.5 : 1.0
    leftPadding: label.indicatorLeads ? label.indicatorSpace : 0
    rightPadding: label.indicator !== null && !label.indicatorLeads ? label.indicatorSpace : 0
    // Qt 6.4 leaves the padding out of an eliding text's implicit width while its width is
    // within the padding, and the control then keeps it that narrow: a label shorter than its
    // box's space stayed under the box. It elides only while it is wider than its padding.
    elide: Text.ElideNone
    function fitElide() {
        label.elide = label.width > label.leftPadding + label.rightPadding ? Text.ElideRight
                                                                             : Text.ElideNone
    }
    onWidthChanged: label.fitElide()
    onLeftPaddingChanged: label.fitElide()
    onRightPaddingChanged: label.fitElide()
    verticalAlignment: Text.AlignVCenter
}
