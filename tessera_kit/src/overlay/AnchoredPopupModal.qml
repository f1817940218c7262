import QtQuick
import QtQuick.Controls.Basic
import Tessera

// The modal popup: a transparent barrier over the window that dismisses it, and the surface
// placed against the anchor rectangle, which fades and scales in once its width is known.
Popup {
    id: popup
    property rect anchorRect
    property var entries: []
    property string label: ""
    // A data label shown as it is; wins over `label`.
    property string plainLabel: ""
    property var popupWidth: undefined
    property bool matchAnchorWidth: false
    property real itemSpacing: 0
    property real maxHeight: 500
    property real gap: 6
    property real screenMargin: 0
    property int arrowAlignment: AppPopupMenuArrowAlignment.Anchor
    property int transitionDuration: 120
    property real progress: 0
    property var result: undefined
    property bool hasResult: false
    readonly property alias surface: surface
    readonly property alias pageState: pageState
    signal finished(var value, bool hasValue)

    function choose(value) {
        popup.result = value
        popup.hasResult = true
        popup.close()
    }

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape
    background: null
    enter: Transition {
        NumberAnimation {
            property: "progress"; from: 0; to: 1
            duration: popup.transitionDuration; easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "progress"; to: 0
            duration: popup.transitionDuration; easing.type: Easing.InCubic
        }
    }
    onClosed: popup.finished(popup.result, popup.hasResult)

    AnchoredPopupPageState {
        id: pageState
        anchorRect: popup.anchorRect
        entries: popup.entries
        arrowAlignment: popup.arrowAlignment
        gap: popup.gap
        itemSpacing: popup.itemSpacing
        matchAnchorWidth: popup.matchAnchorWidth
        maxHeight: popup.maxHeight
        screenMargin: popup.screenMargin
        width: popup.popupWidth
        screenSize: Qt.size(popup.width, popup.height)
    }

    contentItem: Item {
        id: page

        MouseArea {
            objectName: "app-anchored-popup-barrier"
            anchors.fill: parent
            onClicked: popup.close()
            Accessible.role: Accessible.Button
            Accessible.name: popup.plainLabel !== "" ? popup.plainLabel
                             : TesseraLocalization.revision >= 0
                             ? TesseraLocalization.resolve(popup.label, true) : ""
            Accessible.onPressAction: popup.close()
        }

        AppAnchoredPopupSurface {
            id: surface
            objectName: "app-anchored-popup-surface"
            readonly property var g: pageState.geometry
            x: g.left
            y: g.hasBottom ? page.height - g.bottom - height : g.top
            geometry: g
            entries: popup.entries
            fillWidth: pageState.ready
            itemSpacing: popup.itemSpacing
            measuredHeight: pageState.measuredHeight
            // Until the width is known it stays invisible and lets the pointer through.
            opacity: pageState.ready ? popup.progress : 0
            enabled: pageState.ready
            transform: Scale {
                origin.x: (surface.g.transitionAlignment.x + 1) / 2 * surface.width
                origin.y: (surface.g.transitionAlignment.y + 1) / 2 * surface.height
                xScale: 0.96 + 0.04 * popup.progress
                yScale: 0.96 + 0.04 * popup.progress
            }
            onChosen: value => popup.choose(value)
            onWidthChanged: measureSoon.restart()
            onNaturalHeightChanged: measureSoon.restart()
        }
    }

    function measure() {
        pageState.offerMeasurement(surface.width, surface.naturalHeight)
    }
    // The popup's own timer, gone with it: a popup closed in the same turn as a change of its
    // content's size must not be measured once destroyed.
    Timer {
        id: measureSoon
        interval: 0
        onTriggered: popup.measure()
    }
    onOpened: measureSoon.restart()
    Component.onCompleted: measureSoon.restart()
}
