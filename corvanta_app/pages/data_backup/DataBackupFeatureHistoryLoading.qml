import QtQuick
import QtQuick.Controls
import Corvanta.Shell

// A list still loading: a thin running bar over its text.
Column {
    id: root
    property string text: ""
    spacing: 8

    ProgressBar {
        width: root.width
        height: 3
        indeterminate: true
    }
    Text {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.text !== "" ? root.text : UiTexts.tr("loading.page.data")
        textFormat: Text.PlainText
        font.pixelSize: AppFontSizes.s13
        color: AppDesignTheme.textSecondary
    }
}
