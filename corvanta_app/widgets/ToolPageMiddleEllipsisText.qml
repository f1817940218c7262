import QtQuick
import Corvanta.Shell

// A one-line title shortened in its middle to the width it is given.
Item {
    id: root

    property string text: ""
    property font font
    property color color
    property real lineHeight: 1.2

    implicitWidth: measure.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: measure
        visible: false
        text: root.text
        textFormat: Text.PlainText
        font: root.font
    }

    Text {
        id: label
        objectName: "tool-page-middle-ellipsis-label"
        anchors.fill: parent
        text: ToolPageChrome.middleEllipsis(root.text, root.font, root.width)
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        lineHeight: root.lineHeight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
