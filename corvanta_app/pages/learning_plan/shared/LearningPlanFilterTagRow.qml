import QtQuick
import Tessera
import Corvanta.Shell

// One horizontal row of filter chips, several of which may be selected. A tap reports the chip's
// index and nothing more: the caller owns the selection. Touch and mouse both drag the row.
Flickable {
    id: root

    property var labels: []
    // Indexes of the selected chips; indexes beyond the labels do nothing.
    property var selectedIndexes: []
    // Functions: onTap(index), colorFor(label) -> colour, keyFor(label) -> key (optional).
    property var onTap: null
    property var colorFor: null
    property var keyFor: null
    property real horizontalPadding: 0

    function isSelected(index) {
        const chosen = root.selectedIndexes || []
        for (let i = 0; i < chosen.length; ++i) {
            if (chosen[i] === index)
                return true
        }
        return false
    }

    implicitHeight: chips.implicitHeight
    contentWidth: chips.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.DragAndOvershootBounds
    // A mouse drags the row as a finger does.
    interactive: contentWidth > width
    pressDelay: 0
    clip: true

    Row {
        id: chips
        objectName: "learning-plan-filter-tag-chips"
        x: root.horizontalPadding
        width: implicitWidth + 2 * root.horizontalPadding
        height: root.height
        spacing: 0

        Repeater {
            model: root.labels
            delegate: Item {
                id: slot
                required property var modelData
                required property int index
                readonly property bool selected: root.isSelected(index)
                readonly property color accent: root.colorFor ? root.colorFor(modelData)
                                                              : AppDesignTheme.primary
                width: chip.width + 12
                height: chips.height

                PTag {
                    id: chip
                    objectName: root.keyFor ? root.keyFor(slot.modelData) : ""
                    anchors.verticalCenter: parent.verticalCenter
                    severity: PSeverity.Primary
                    borderRadius: 8
                    horizontalPadding: 12
                    verticalPadding: 6
                    backgroundColor: slot.selected
                                     ? AppDesignTheme.withAlpha(slot.accent, AppDesignTheme.isDark ? 0.24 : 0.14)
                                     : "transparent"
                    foregroundColor: slot.selected ? slot.accent : AppDesignTheme.textMuted
                    // The tag binds its text colour to its foreground.
                    child: Text {
                        objectName: "learning-plan-filter-tag-text"
                        text: String(slot.modelData)
                        textFormat: Text.PlainText
                        font.pixelSize: AppFontSizes.s12
                        font.weight: slot.selected ? 600 : 500
                    }
                    onTap: if (root.onTap) root.onTap(slot.index)
                }
            }
        }
    }
}
