import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationChapterMenu

// A column of chapter tiles: a header button per item that toggles it, and, while the item is
// expanded, its content (the builder's component, else the child). A built content item gets
// the menu item as `menuItem` when it has that property.
Column {
    id: root

    // Maps with "key", "title", "wordCount", "accuracy", "child", "builder".
    property var items: []
    property var expandedKeys: []
    property var hiddenHeaderKeys: []
    property real outerMargin: 0
    property real contentInset: 12

    signal toggle(string key)

    objectName: "dictation-chapter-menu"
    spacing: 0
    leftPadding: root.outerMargin
    rightPadding: root.outerMargin
    topPadding: root.outerMargin
    bottomPadding: root.outerMargin

    DictationChapterMenuState {
        id: menuState
        items: root.items
        expandedKeys: root.expandedKeys
        hiddenHeaderKeys: root.hiddenHeaderKeys
    }

    Repeater {
        model: menuState.tiles

        delegate: Column {
            id: tile
            required property var modelData
            objectName: "dictation-chapter-" + tile.modelData.key
            width: root.width - root.leftPadding - root.rightPadding
            spacing: 0

            Rectangle {
                visible: tile.modelData.dividerAbove
                width: parent.width
                height: 1
                color: AppDesignTheme.border
            }

            Rectangle {
                id: header
                objectName: "dictation-chapter-header-" + tile.modelData.key
                visible: tile.modelData.headerShown
                width: parent.width
                height: 48
                color: headerHover.hovered ? AppDesignTheme.surfaceMuted : "transparent"
                radius: 6

                HoverHandler { id: headerHover }
                TapHandler { onTapped: root.toggle(tile.modelData.key) }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 8
                    spacing: 8
                    UiText {
                        Layout.fillWidth: true
                        sourceText: tile.modelData.label
                        translate: false
                        elide: Text.ElideRight
                        color: AppDesignTheme.textPrimary
                        font.weight: Font.DemiBold
                    }
                    PIcon {
                        objectName: "dictation-chapter-chevron-" + tile.modelData.key
                        glyph: tile.modelData.expanded ? "expand_less" : "expand_more"
                        size: 20
                        color: AppDesignTheme.textSecondary
                    }
                }
            }

            Loader {
                objectName: "dictation-chapter-content-" + tile.modelData.key
                active: tile.modelData.expanded && tile.modelData.content !== undefined
                        && tile.modelData.content !== null
                x: root.contentInset
                width: parent.width - 2 * root.contentInset
                sourceComponent: active ? tile.modelData.content : null
                onLoaded: if (item.hasOwnProperty("menuItem")) item.menuItem = tile.modelData.item
            }
        }
    }
}
