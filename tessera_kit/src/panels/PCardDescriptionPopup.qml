import QtQuick
import Tessera

// The hover popup of a book title or a section row: shows `description` while the pointer
// rests on the anchor `child`.
AppAnchoredPopupMenu {
    id: root
    property string description: ""
    property real maxWidth: 1
    property string contentKey: ""

    readonly property real screenWidth: root.Window.window ? root.Window.window.width
                                                           : Screen.width
    readonly property real descriptionWidth: PCardRules.descriptionPopupWidth(root.maxWidth,
                                                                              root.screenWidth)

    label: ""
    arrowAlignment: AppPopupMenuArrowAlignment.Anchor
    popupWidth: root.descriptionWidth
    matchAnchorWidth: false
    itemSpacing: 0
    maxHeight: 500
    gap: 6
    screenMargin: 0
    openOnTap: false
    openOnHover: true
    hoverInteractive: false
    items: [
        AppPopupMenuContent {
            width: root.descriptionWidth
            minHeight: PCardRules.descriptionMinHeight(measure.contentHeight)
            intrinsicWidth: true
            content: Component {
                Item {
                    objectName: root.contentKey
                    implicitWidth: root.descriptionWidth
                    implicitHeight: text.implicitHeight + 24
                    DescriptionText {
                        id: text
                        x: 16
                        y: 12
                    }
                }
            }
        }
    ]

    // Lays the description out once more, unseen, to find the height H of the popup.
    DescriptionText {
        id: measure
        visible: false
    }

    component DescriptionText: PText {
        text: root.description
        width: PCardRules.descriptionTextWidth(root.descriptionWidth)
        wrapMode: Text.Wrap
        color: TesseraThemeProvider.data.textSecondaryColor
        // QFont pixel sizes are whole: 14.5 rounds up.
        font.pixelSize: TesseraThemeProvider.textScaler.px(15)
        font.letterSpacing: 0.2
        lineHeight: 1.6
    }
}
