import QtQuick
import Corvanta.Shell

// The reference text of a row (word or translation), centre-left with a 12 px inset.
DictationCell {
    id: root

    property string text
    property int maximumLines: 2
    property bool scrollable: false

    bordered: true

    Flickable {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        contentWidth: label.width
        clip: true
        interactive: root.scrollable
        boundsBehavior: Flickable.StopAtBounds

        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: root.scrollable ? implicitWidth : root.width - 24
            text: root.text
            textFormat: Text.PlainText
            wrapMode: root.scrollable ? Text.NoWrap : Text.Wrap
            maximumLineCount: root.maximumLines
            elide: Text.ElideRight
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s14
        }
    }
}
