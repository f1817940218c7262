import QtQuick
import Tessera
import Corvanta.Shell

// The band under the books: the number of online word books and the add button.
Rectangle {
    id: bar
    objectName: "plan-total-bar"

    property int count: 0
    signal add()

    height: 85
    radius: 18
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: AppDesignTheme.isDark ? AppDesignTheme.surfaceElevated : "#EEF1FF" }
        GradientStop { position: 1; color: AppDesignTheme.isDark ? AppDesignTheme.surface : "#F7F3FF" }
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            text: UiTexts.tr("common.shared")
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s13
        }
        Row {
            spacing: 4
            Text {
                objectName: "plan-total-online-count"
                textFormat: Text.PlainText
                text: String(bar.count)
                color: AppDesignTheme.primary
                font.bold: true
                font.pixelSize: AppFontSizes.s26
            }
            Text {
                anchors.baseline: parent.children[0].baseline
                textFormat: Text.PlainText
                text: UiTexts.trPlural("online.words", bar.count)
                color: AppDesignTheme.primary
                font.pixelSize: AppFontSizes.s14
            }
        }
    }

    PButton {
        objectName: "plan-total-add"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: PSize.Large
        icon: "add"
        label: UiTexts.tr("common.add.dictionary.text")
        onPressed: bar.add()
    }
}
