import QtQuick
import Tessera
import Corvanta.Shell

// One filter tab: a text-look button whose selected state is bold primary with a 2 px
// underline; 6 px of space follows it.
Item {
    id: root

    property string label: ""
    property bool selected: false

    signal tap()

    implicitWidth: button.implicitWidth + 6
    implicitHeight: button.implicitHeight

    PButton {
        id: button
        objectName: "soft-3d-filter-tab-button"
        height: parent.height
        text: true
        severity: PSeverity.Primary
        size: PSize.Normal
        padding: ({ horizontal: 11, vertical: 0 })
        style: PButtonStyle {
            shape: PButtonStyle.RoundedRectangle
            shapeRadius: 8
            overlayColor: AppDesignTheme.withAlpha(AppDesignTheme.primary, 0.08)
        }
        child: Component {
            Text {
                text: root.label
                textFormat: Text.PlainText
                font.pixelSize: AppFontSizes.s14
                font.weight: root.selected ? Font.Bold : Font.Medium
                lineHeight: 1.0
                color: root.selected ? AppDesignTheme.primary : AppDesignTheme.textSecondary
            }
        }
        onPressed: root.tap()

        Rectangle {
            objectName: "soft-3d-filter-tab-underline"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 2
            color: AppDesignTheme.primary
            opacity: root.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 160 } }
        }
    }
}
