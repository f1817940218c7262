import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tessera

// The kit's menu button: wraps its anchor `child` and opens `items` in an anchored popup.
FocusScope {
    id: root
    property Item child
    property list<QtObject> items
    // The tooltip and accessible name: `label` is an interface-text key or fixed text, looked
    // up; `plainLabel` is a data text (a section or book name) shown as it is, and wins.
    property string label: ""
    property string plainLabel: ""
    property bool openOnTap: true
    property bool openOnHover: false
    property bool hoverInteractive: false
    property int arrowAlignment: AppPopupMenuArrowAlignment.Anchor
    // The popup's fixed width (a menu's own `width` is its anchor's).
    property var popupWidth: undefined
    property bool matchAnchorWidth: false
    property real itemSpacing: 0
    property real maxHeight: 500
    property real gap: 6
    property real screenMargin: 0
    property AppAnchoredPopupMenuController controller: null
    property var transitionDuration: undefined
    readonly property alias menuState: menuState
    readonly property bool routeOpen: menuState.routeOpen
    readonly property bool hoverShown: menuState.hoverShown
    property var modalPopup: null
    property var hoverLayer: null

    signal selected(var value)
    signal openChanged(bool open)

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0
    activeFocusOnTab: menuState.interactive
    readonly property string translatedLabel: root.plainLabel !== "" ? root.plainLabel
                                              : TesseraLocalization.revision >= 0
                                              ? TesseraLocalization.resolve(root.label, true) : ""

    onChildChanged: if (child) {
        child.parent = root
        child.anchors.fill = root
    }

    AppAnchoredPopupMenuState {
        id: menuState
        anchor: root
        enabled: root.enabled
        openOnTap: root.openOnTap
        openOnHover: root.openOnHover
        hoverInteractive: root.hoverInteractive
        controller: root.controller
        label: root.plainLabel !== "" ? root.plainLabel : root.label
        onOpenChanged: open => root.openChanged(open)
        onSelected: value => root.selected(value)
        onModalRequested: rect => root.showModal(rect)
        onModalCloseRequested: if (root.modalPopup) root.modalPopup.close()
        onStateChanged: root.syncHoverLayer()
    }

    function showModal(rect) {
        const popup = modalComponent.createObject(root, {
            parent: T.Overlay.overlay,
            anchorRect: rect,
            entries: root.items,
            label: root.label,
            plainLabel: root.plainLabel,
            popupWidth: root.popupWidth,
            matchAnchorWidth: root.matchAnchorWidth,
            itemSpacing: root.itemSpacing,
            maxHeight: root.maxHeight,
            gap: root.gap,
            screenMargin: root.screenMargin,
            arrowAlignment: root.arrowAlignment,
            transitionDuration: root.transitionDuration !== undefined ? root.transitionDuration
                                                                       : 120
        })
        if (!popup) {
            menuState.failModal()
            return
        }
        root.modalPopup = popup
        popup.finished.connect((value, hasValue) => {
            if (root.modalPopup === popup)
                root.modalPopup = null
            menuState.finishModal(value, hasValue)
            popup.destroy()
        })
        popup.open()
    }

    function syncHoverLayer() {
        if (menuState.hoverShown && !root.hoverLayer) {
            const overlay = T.Overlay.overlay
            if (!overlay)
                return
            root.hoverLayer = hoverComponent.createObject(overlay, {
                anchorItem: root,
                menuState: menuState,
                entries: root.items,
                popupWidth: root.popupWidth,
                matchAnchorWidth: root.matchAnchorWidth,
                itemSpacing: root.itemSpacing,
                maxHeight: root.maxHeight,
                gap: root.gap,
                screenMargin: root.screenMargin,
                arrowAlignment: root.arrowAlignment,
                hoverInteractive: root.hoverInteractive
            })
            if (root.hoverLayer)
                root.hoverLayer.chosen.connect(value => {
                    menuState.hideHoverMenu()
                    root.selected(value)
                })
        } else if (!menuState.hoverShown && root.hoverLayer) {
            root.hoverLayer.visible = false
            root.hoverLayer.destroy()
            root.hoverLayer = null
        }
    }

    Component {
        id: modalComponent
        AnchoredPopupModal {}
    }
    Component {
        id: hoverComponent
        AppAnchoredPopupHoverLayer {}
    }

    MouseArea {
        id: tapArea
        objectName: "app-anchored-popup-anchor-tap"
        anchors.fill: parent
        z: 1
        enabled: menuState.interactive
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (menuState.activates) menuState.openMenu()
    }
    HoverHandler {
        id: hover
        enabled: menuState.interactive || menuState.hasLabel
        onHoveredChanged: if (root.openOnHover && menuState.interactive)
                              menuState.setAnchorHovered(hovered)
    }

    Keys.onPressed: event => {
        if (!menuState.activates)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                || event.key === Qt.Key_Space) {
            menuState.openMenu()
            event.accepted = true
        }
    }

    Accessible.role: root.openOnTap ? Accessible.Button : Accessible.NoRole
    Accessible.name: menuState.hasLabel ? root.translatedLabel : ""
    Accessible.onPressAction: if (menuState.activates) menuState.openMenu()

    PToolTip {
        visible: menuState.hasLabel && hover.hovered
        text: root.translatedLabel
    }

    Component.onDestruction: {
        menuState.dispose()
        if (root.hoverLayer) {
            root.hoverLayer.destroy()
            root.hoverLayer = null
        }
    }
}
