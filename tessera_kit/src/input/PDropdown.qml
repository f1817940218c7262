import QtQuick
import QtQuick.Layouts
import Tessera

// The select box: shows the chosen option's label and lists every option in an anchored popup.
// Handler: onChanged(value). `height` is the trigger's (40 when unset).
PDropdownState {
    id: root

    implicitWidth: menu.implicitWidth
    implicitHeight: 40
    opacity: root.contentOpacity

    AppAnchoredPopupMenu {
        id: menu
        objectName: "p-dropdown-menu"
        anchors.fill: parent
        label: root.menuLabel
        enabled: !root.disabled
        openOnTap: true
        openOnHover: false
        hoverInteractive: false
        arrowAlignment: AppPopupMenuArrowAlignment.Start
        matchAnchorWidth: true
        itemSpacing: 0
        maxHeight: 500
        gap: 6
        screenMargin: 0
        controller: root.controller
        items: [
            AppPopupMenuContent {
                options: root.options
                optionLabel: root.optionLabel
                selectedOption: root.value
                itemHeight: 48
            }
        ]
        onSelected: value => root.choose(value)

        // The button draws the box; the content row lies over it so that the label can fill
        // the free width (a button's own content keeps its natural width).
        child: Item {
            implicitWidth: content.implicitWidth + root.paddingLeft + root.paddingRight
            implicitHeight: trigger.implicitHeight

            PButton {
                id: trigger
                objectName: "p-dropdown-trigger"
                anchors.fill: parent
                size: PSize.Normal
                severity: PSeverity.Primary
                contentAlignment: Qt.AlignHCenter | Qt.AlignVCenter
                expand: true
                disabled: root.disabled
                semanticLabel: root.semanticLabel
                style: PButtonStyle {
                    backgroundColor: root.backgroundColor
                    disabledBackgroundColor: root.backgroundColor
                    foregroundColor: root.foregroundColor
                    disabledForegroundColor: root.foregroundColor
                    elevation: 0
                    shadowColor: "transparent"
                    shape: PButtonStyle.RoundedRectangle
                    shapeRadius: 12
                    side: ({color: root.borderColor, width: 1})
                    padding: ({left: root.paddingLeft, right: root.paddingRight, top: 0, bottom: 0})
                }
            }

            RowLayout {
                id: content
                anchors.fill: parent
                anchors.leftMargin: root.paddingLeft
                anchors.rightMargin: root.paddingRight
                spacing: 0

                PIcon {
                    objectName: "p-dropdown-icon"
                    visible: root.hasIcon
                    glyph: root.iconGlyph
                    codePoint: root.iconCodePoint
                    size: 17
                    color: root.iconColor
                    Layout.rightMargin: 7
                }
                PText {
                    objectName: "p-dropdown-label"
                    text: root.triggerLabel
                    color: root.foregroundColor
                    font.pixelSize: TesseraThemeProvider.textScaler.px(15)
                    font.weight: Font.Medium
                    // Whole whenever the box is wide enough; in a narrower box it ends in an
                    // ellipsis rather than running over the arrow and the box's edge.
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                PIcon {
                    glyph: "arrow_drop_down"
                    size: 20
                    color: root.arrowColor
                }
            }
        }
    }
}
