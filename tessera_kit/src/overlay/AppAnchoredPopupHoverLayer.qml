import QtQuick
import Tessera

// The non-modal popup: no barrier, follows its anchor, takes the pointer only when interactive.
Item {
    id: layer
    property Item anchorItem
    property var menuState
    property var entries: []
    property var popupWidth: undefined
    property bool matchAnchorWidth: false
    property real itemSpacing: 0
    property real maxHeight: 500
    property real gap: 6
    property real screenMargin: 0
    property int arrowAlignment: AppPopupMenuArrowAlignment.Anchor
    property bool hoverInteractive: false
    property rect anchorRect: Qt.rect(0, 0, 0, 0)
    readonly property alias surface: surface
    readonly property alias pageState: pageState
    signal chosen(var value)

    anchors.fill: parent

    function follow() {
        if (!layer.anchorItem || !layer.parent || layer.anchorItem.width <= 0
                || layer.anchorItem.height <= 0) {
            return
        }
        const p = layer.anchorItem.mapToItem(layer, 0, 0)
        const r = Qt.rect(p.x, p.y, layer.anchorItem.width, layer.anchorItem.height)
        if (r.x !== layer.anchorRect.x || r.y !== layer.anchorRect.y
                || r.width !== layer.anchorRect.width || r.height !== layer.anchorRect.height) {
            layer.anchorRect = r
        }
    }
    Component.onCompleted: { follow(); measureSoon.restart() }
    // The layer's own timer, gone with it: a hover that ends in the same turn as a change of the
    // content's size must not measure a destroyed layer.
    Timer {
        id: measureSoon
        interval: 0
        onTriggered: layer.measure()
    }
    Connections {
        target: layer.Window.window
        function onAfterAnimating() { layer.follow() }
    }

    AnchoredPopupPageState {
        id: pageState
        nonModal: true
        anchorRect: layer.anchorRect
        entries: layer.entries
        arrowAlignment: layer.arrowAlignment
        gap: layer.gap
        itemSpacing: layer.itemSpacing
        matchAnchorWidth: layer.matchAnchorWidth
        maxHeight: layer.maxHeight
        screenMargin: layer.screenMargin
        width: layer.popupWidth
        screenSize: Qt.size(layer.width, layer.height)
    }

    function measure() {
        pageState.offerMeasurement(surface.width, surface.naturalHeight)
    }

    AppAnchoredPopupSurface {
        id: surface
        objectName: "app-anchored-popup-hover-surface"
        visible: layer.anchorRect.width > 0
        x: pageState.geometry.left
        y: pageState.geometry.top
        geometry: pageState.geometry
        entries: layer.entries
        fillWidth: pageState.measuredWidth !== undefined
        itemSpacing: layer.itemSpacing
        measuredHeight: pageState.measuredHeight
        opacity: pageState.measuredWidth !== undefined ? 1 : 0
        enabled: layer.hoverInteractive && pageState.measuredWidth !== undefined
        onChosen: value => layer.chosen(value)
        onWidthChanged: measureSoon.restart()
        onNaturalHeightChanged: measureSoon.restart()

        HoverHandler {
            enabled: layer.hoverInteractive
            blocking: true
            onHoveredChanged: if (layer.menuState) layer.menuState.setPopupHovered(hovered)
        }
    }
}
