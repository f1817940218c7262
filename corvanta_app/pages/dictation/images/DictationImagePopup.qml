import QtQuick
import Corvanta.DictationImages
import Tessera
import Corvanta.Shell

// The pictures of an article token in a popup anchored to `anchor`, opened and closed through
// the controller. Without a source that resolves it never opens.
AppAnchoredPopupMenu {
    id: root

    property string imageText: ""
    property var imageList: []
    property Item anchor: null
    property string contentKey: "article-image-popup-content"
    property real singleImageWidth: 260
    property real singleImageHeight: 150
    property real innerMargin: 12

    readonly property var sources: root.imageList && root.imageList.length > 0
        ? DictationImages.parseImageSources(root.imageList)
        : DictationImages.parseImageSources(root.imageText)
    readonly property size contentBox: DictationImages.contentBox(root.sources.length,
                                                                  root.singleImageWidth,
                                                                  root.singleImageHeight)

    // Follows the anchor, so the popup's arrow points at it.
    function follow() {
        if (!root.anchor || !root.parent) return
        const p = root.anchor.mapToItem(root.parent, 0, 0)
        root.x = p.x
        root.y = p.y
        root.width = root.anchor.width
        root.height = root.anchor.height
    }
    function openFor(anchorItem) {
        if (anchorItem) root.anchor = anchorItem
        root.follow()
        if (root.sources.length > 0 && root.controller) root.controller.open()
    }

    label: ""
    enabled: root.sources.length > 0
    openOnTap: false
    openOnHover: false
    arrowAlignment: AppPopupMenuArrowAlignment.Anchor
    // The kit's surface pads its entries by 15 on each side; the popup is that much wider so
    // that the content box and the inner margin keep their size.
    popupWidth: 2 * root.innerMargin + root.contentBox.width + 30
    maxHeight: 2 * root.innerMargin + root.contentBox.height + 50
    controller: AppAnchoredPopupMenuController {}
    items: [
        AppPopupMenuContent {
            objectName: root.contentKey
            content: contentComponent
        }
    ]

    Component {
        id: contentComponent
        Item {
            implicitWidth: popupContent.width + 2 * root.innerMargin
            implicitHeight: popupContent.height + 2 * root.innerMargin
            DictationImagePopupContent {
                id: popupContent
                x: root.innerMargin
                y: root.innerMargin
                firstSource: root.sources.length > 0 ? root.sources[0] : ""
                sources: root.sources
                contentWidth: root.contentBox.width
                contentHeight: root.contentBox.height
            }
        }
    }
}
