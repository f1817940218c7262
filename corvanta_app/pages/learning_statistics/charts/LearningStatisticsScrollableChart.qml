import QtQuick
import Corvanta.Shell
import Corvanta.LearningStatistics

// A day chart 260 high that scrolls sideways: the painter over the whole content, and a fixed
// 36 px strip at the left that draws the same painter, unscrolled, for the y axis. The mouse
// drags it; a tap selects the day under it.
Item {
    id: root

    property LearningStatisticsChartDays chartDays: null
    // A painter type with chartDays, theme and selectedIndex.
    property Component painter: null
    property LearningStatisticsChartHandle handle: null
    property int initialIndex: -1
    readonly property int selectedIndex: chartState.selectedIndex
    readonly property real dayWidth: chartState.dayWidth
    readonly property alias contentX: flick.contentX
    signal selected(int index)

    readonly property int itemCount: chartDays ? chartDays.count : 0
    readonly property real contentWidth: Math.max(width, LearningStatisticsGeometry.naturalContentWidth(itemCount))

    implicitHeight: 260
    clip: true

    LearningStatisticsScrollableChartState {
        id: chartState
        itemCount: root.itemCount
        dayWidth: LearningStatisticsGeometry.dayWidth(root.itemCount, root.contentWidth)
        handle: root.handle
        onSelected: index => root.selected(index)
        onScrollRequested: index => root.centre(index, true)
    }

    function centre(index, animate) {
        const target = chartState.scrollTargetFor(index, root.width,
                                                  Math.max(flick.contentWidth - flick.width, 0))
        if (Math.abs(target - flick.contentX) < 1)
            return
        centring.stop()
        if (animate) {
            centring.to = target
            centring.start()
        } else {
            flick.contentX = target
        }
    }

    Flickable {
        id: flick
        objectName: "learning-statistics-horizontal-scroll"
        anchors.fill: parent
        contentWidth: root.contentWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: false

        Loader {
            width: root.contentWidth
            height: root.height
            sourceComponent: root.painter
            onLoaded: {
                item.chartDays = Qt.binding(() => root.chartDays)
                item.theme = Qt.binding(() => ThemeController.design)
                item.selectedIndex = Qt.binding(() => chartState.selectedIndex)
            }
        }
    }

    NumberAnimation {
        id: centring
        target: flick
        property: "contentX"
        duration: 220
        easing.type: Easing.OutCubic
    }

    Rectangle {
        id: axisStrip
        objectName: "learning-statistics-fixed-y-axis"
        width: 36
        height: root.height
        color: ThemeController.design.surface
        clip: true

        Loader {
            width: root.contentWidth
            height: root.height
            sourceComponent: root.painter
            onLoaded: {
                item.chartDays = Qt.binding(() => root.chartDays)
                item.theme = Qt.binding(() => ThemeController.design)
                item.selectedIndex = Qt.binding(() => chartState.selectedIndex)
                // Only the strip shows: the rest of the chart's width is not painted again.
                item.drawnWidth = Qt.binding(() => axisStrip.width)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        cursorShape: chartState.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onPressed: mouse => {
            root.initialPending = false
            chartState.press(mouse.x, mouse.y, mouse.button === Qt.LeftButton)
        }
        onPositionChanged: mouse => {
            const dx = chartState.move(mouse.x, mouse.y)
            if (dx !== 0) {
                flick.contentX = Math.max(0, Math.min(flick.contentX - dx,
                                                      Math.max(flick.contentWidth - flick.width, 0)))
            }
        }
        onReleased: mouse => chartState.release(mouse.x, mouse.y, mouse.x + flick.contentX)
        onCanceled: chartState.cancel()
    }

    // The initial day is centred after the first frame, and again while the layout still
    // changes the chart's width, until the learner first presses on it.
    property bool initialPending: initialIndex >= 0
    function applyInitial() {
        if (root.initialPending && root.width > 0)
            root.centre(root.initialIndex, false)
    }
    onWidthChanged: Qt.callLater(root.applyInitial)
    Connections {
        id: firstFrame
        target: root.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            root.applyInitial()
        }
    }
}
