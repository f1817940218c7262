import QtQuick
import Corvanta.Shell

// The row number, 1-based, in the primary colour.
DictationCell {
    id: root

    property int rowIndex: 0

    width: 42
    bordered: true
    backgroundColour: AppDesignTheme.isDark ? AppDesignTheme.resolveAlpha(AppDesignTheme.surface, 0.65, 0.65)
                                            : Qt.rgba(1, 1, 1, 0.52)

    Text {
        anchors.centerIn: parent
        text: root.rowIndex + 1
        textFormat: Text.PlainText
        font.pixelSize: AppFontSizes.s14
        font.weight: Font.Bold
        color: AppDesignTheme.primary
    }
}
