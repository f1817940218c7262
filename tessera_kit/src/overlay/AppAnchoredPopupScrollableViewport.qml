import QtQuick
import QtQuick.Controls.Basic
import Tessera

// The entries' scroll view: no padding, no default scroll bars, one thin bar in the thumb colour.
Flickable {
    id: root
    property color thumbColor: TesseraThemeProvider.components.scrollbarThumb
    property bool scrolling: true

    clip: true
    interactive: root.scrolling
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick

    ScrollBar.vertical: PScrollBar {
        objectName: "app-anchored-popup-scroll-bar"
        visible: root.scrolling
        policy: ScrollBar.AsNeeded
        thumbColor: root.thumbColor
    }
}
