import QtQuick
import Corvanta.Shell

// The note under a list's last row.
Text {
    topPadding: 12
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: AppFontSizes.s12
    color: AppDesignTheme.textSecondary
}
