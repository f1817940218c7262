import QtQuick
import Tessera
import Corvanta.Shell

// Stand-in for the dictation's word-list panel: an empty panel until that panel exists. The
// other-sections button and sheet show it for the current plan book.
Rectangle {
    id: panel
    objectName: "dictation-word-list-panel"

    property string corpusName: ""
    property bool mobile: false

    color: "transparent"
    implicitWidth: 520
    implicitHeight: 560
}
