import QtQuick
import QtQuick.Controls
import Corvanta.Shell

// The wide layout of a tab: the master pane (the page bar, then the tab card scrolling) beside
// the detail pane. A new detail fades in over 180 ms while the old one fades out.
Item {
    id: root

    property Component tabCard: null
    property Component detail: null
    // Changes with the detail's content; each change cross-fades.
    property string detailKey: ""
    property real masterPaneWidth: 375
    property Component appBar: null

    property bool showingA: true
    property bool ready: false

    onDetailKeyChanged: {
        if (!root.ready)
            return
        root.showingA = !root.showingA
        const incoming = root.showingA ? paneA : paneB
        incoming.sourceComponent = root.detail
    }
    onDetailChanged: if (root.ready) (root.showingA ? paneA : paneB).sourceComponent = root.detail
    Component.onCompleted: {
        paneA.sourceComponent = root.detail
        root.ready = true
    }

    Row {
        anchors.fill: parent

        Item {
            objectName: "review-plan-master-pane"
            width: root.masterPaneWidth
            height: parent.height

            Loader {
                id: bar
                width: parent.width
                sourceComponent: root.appBar
            }
            Flickable {
                anchors.top: bar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                contentHeight: card.height + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Loader {
                    id: card
                    x: 12
                    y: 12
                    width: parent.width - 24
                    sourceComponent: root.tabCard
                }
            }
        }

        Rectangle {
            width: 1
            height: parent.height
            color: AppDesignTheme.border
        }

        Item {
            objectName: "review-plan-detail-pane"
            width: parent.width - root.masterPaneWidth - 1
            height: parent.height
            clip: true

            Loader {
                id: paneA
                anchors.fill: parent
                anchors.margins: 12
                visible: opacity > 0
                opacity: root.showingA ? 1 : 0
                onOpacityChanged: if (opacity === 0) sourceComponent = null
                Behavior on opacity {
                    NumberAnimation { duration: 180; easing.type: root.showingA ? Easing.OutCubic : Easing.InCubic }
                }
            }
            Loader {
                id: paneB
                anchors.fill: parent
                anchors.margins: 12
                visible: opacity > 0
                opacity: root.showingA ? 0 : 1
                onOpacityChanged: if (opacity === 0) sourceComponent = null
                Behavior on opacity {
                    NumberAnimation { duration: 180; easing.type: root.showingA ? Easing.InCubic : Easing.OutCubic }
                }
            }
        }
    }
}
