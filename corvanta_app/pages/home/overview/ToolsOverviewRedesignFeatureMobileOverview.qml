import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Home

// The narrow layout: a banner header with the icon-only download button over its top-right
// corner (the account is reached through the shell's profile branch), then the modules.
Flickable {
    id: root
    objectName: "tools-mobile-overview"

    property real windowWidth: width
    property Component modulesCard: null
    property Component learningDataCard: null
    property Component practiceZone: null
    property Component statisticsPanel: null

    contentWidth: width
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: root.width

        Rectangle {
            objectName: "tools-home-fixed-header"
            width: parent.width
            height: ToolsOverviewLayout.mobileHeaderHeight(root.windowWidth)
            color: AppDesignTheme.primarySoft
            ToolsOverviewRedesignFeatureHeaderCarousel {
                anchors.fill: parent
                compact: true
            }
            ToolsOverviewRedesignFeatureHeaderActions {
                anchors.right: parent.right
                anchors.rightMargin: 20
                y: 10
                compact: true
            }
        }

        Item { width: 1; height: 20 }
        Loader {
            width: parent.width
            sourceComponent: root.modulesCard
        }
        Item { width: 1; height: 6 }
        Column {
            x: 20
            width: parent.width - 40
            bottomPadding: 24
            Loader { width: parent.width; sourceComponent: root.learningDataCard }
            Item { width: 1; height: 40 }
            Loader { width: parent.width; sourceComponent: root.practiceZone }
            Item { width: 1; height: 30 }
            Loader {
                objectName: "tools-statistics-panel-slot"
                width: parent.width
                sourceComponent: root.statisticsPanel
            }
        }
    }
}
