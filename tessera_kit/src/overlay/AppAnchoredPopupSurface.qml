import QtQuick
import Tessera

// The visible surface of every anchored popup: the arrow outline with its shadow, and the
// entries stacked inside it, scrolled when they do not fit.
Item {
    id: root
    property var geometry
    property var entries: []
    property bool fillWidth: false
    property real itemSpacing: 0
    property var measuredHeight: undefined
    // The item whose size is measured.
    readonly property Item measureKey: root
    readonly property bool scrolls: layout.scrolls
    // The height the entries want, before any cap: what the popup measures, so that a capped
    // first layout can never pin the popup at a smaller height.
    readonly property real naturalHeight: column.implicitHeight + root.chromeHeight
    signal chosen(var value)

    AnchoredPopupSurfaceLayoutModel {
        id: layout
        geometry: root.geometry
        entries: root.entries
        fillWidth: root.fillWidth
        measuredHeight: root.measuredHeight
    }

    readonly property real chromeWidth: layout.paddingLeft + layout.paddingRight
    readonly property real chromeHeight: layout.paddingTop + layout.paddingBottom
    readonly property real geometryWidth: root.geometry ? root.geometry.width : 0

    implicitWidth: layout.fullWidth ? root.geometryWidth
                   : Math.min(root.geometryWidth, column.implicitWidth + root.chromeWidth)
    implicitHeight: viewport.height + root.chromeHeight
    width: implicitWidth
    height: implicitHeight

    AppAnchoredPopupShapeItem {
        id: shadowShape
        anchors.fill: parent
        visible: false
        direction: root.geometry ? root.geometry.direction : AppAnchoredPopupDirection.Up
        arrowPosition: root.geometry ? root.geometry.arrowOffset : 0
        fillColor: TesseraThemeProvider.data.surfaceOverlay
    }
    PDropShadow {
        anchors.fill: shadowShape
        source: shadowShape
        horizontalOffset: 0
        verticalOffset: 8
        radius: 24
        samples: 49
        transparentBorder: true
        color: Qt.rgba(40 / 255, 52 / 255, 100 / 255, 0.12)
    }
    AppAnchoredPopupShapeItem {
        id: outline
        objectName: "app-anchored-popup-outline"
        anchors.fill: parent
        direction: shadowShape.direction
        arrowPosition: shadowShape.arrowPosition
        arrowWidth: 20
        arrowHeight: 10
        radius: 14
        fillColor: TesseraThemeProvider.data.surfaceOverlay
        borderColor: TesseraThemeProvider.data.surfaceBorder
        borderWidth: 1
        Behavior on fillColor { ColorAnimation { duration: 200 } }
    }

    AppAnchoredPopupScrollableViewport {
        id: viewport
        objectName: "app-anchored-popup-viewport"
        x: layout.paddingLeft
        y: layout.paddingTop
        width: Math.max(0, root.width - root.chromeWidth)
        height: layout.columnMaxHeight >= 0 ? Math.min(column.implicitHeight, layout.columnMaxHeight)
                                            : column.implicitHeight
        contentWidth: width
        contentHeight: column.implicitHeight
        scrolling: layout.scrolls

        AppPopupMenuLayoutScope {
            id: scope
            fillWidth: root.fillWidth
            width: viewport.width
            height: column.implicitHeight
            onChosen: value => root.chosen(value)

            Column {
                id: column
                width: root.fillWidth ? parent.width : implicitWidth
                spacing: root.itemSpacing > 0 ? root.itemSpacing : 0

                Repeater {
                    model: root.entries
                    delegate: Loader {
                        id: row
                        required property var modelData
                        readonly property int kind: modelData && modelData.kind !== undefined
                                                    ? modelData.kind : 3
                        width: root.fillWidth ? column.width : implicitWidth
                        sourceComponent: kind === 0 ? itemRow : kind === 1 ? dividerRow
                                       : kind === 2 ? contentRow : otherRow

                        Component {
                            id: itemRow
                            AppPopupMenuItemView { entry: row.modelData }
                        }
                        Component {
                            id: dividerRow
                            AppPopupMenuDividerView { entry: row.modelData }
                        }
                        Component {
                            id: contentRow
                            AppPopupMenuContentView { entry: row.modelData }
                        }
                        Component {
                            id: otherRow
                            Item {
                                implicitWidth: other ? other.implicitWidth : 0
                                implicitHeight: other ? other.implicitHeight : 35
                                readonly property Item other: row.modelData instanceof Item
                                                              ? row.modelData : null
                                Component.onCompleted: if (other) other.parent = this
                            }
                        }
                    }
                }
            }
        }
    }
}
