import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Home

// The wide layout: one scroll view whose header scrolls with the body, the side margin growing
// with the window.
Flickable {
    id: root
    objectName: "tools-desktop-overview"

    property real windowWidth: width
    property bool signedIn: false
    property string email: ""
    property Component modulesCard: null
    property Component learningDataCard: null
    property Component practiceZone: null
    property Component statisticsPanel: null
    signal accountAction(int action)
    signal guestProfile()

    readonly property real margin: ToolsOverviewLayout.sideMargin(root.windowWidth)
    readonly property real bodyWidth: ToolsOverviewLayout.contentWidth(root.width, root.windowWidth)

    contentWidth: width
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: root.width

        Item {
            objectName: "tools-home-fixed-header"
            width: parent.width
            height: 72 + 30
            Row {
                x: ToolsOverviewLayout.headerLeftPadding(root.windowWidth)
                y: 30
                width: parent.width - x - root.margin
                height: 72
                // Lines the header up with the body at the side margin.
                Item { width: 36; height: 1 }
                Item {
                    objectName: "tools-home-greeting-strip"
                    width: Math.max(0, parent.width - 36 - actions.width)
                    height: parent.height
                    ToolsOverviewRedesignFeatureHeaderCarousel {
                        compact: false
                        width: Math.min(720, Math.max(0, parent.width - 24))
                    }
                }
                ToolsOverviewRedesignFeatureHeaderActions {
                    id: actions
                    compact: false
                    signedIn: root.signedIn
                    email: root.email
                    onAccountAction: action => root.accountAction(action)
                    onGuestProfile: root.guestProfile()
                }
            }
        }

        Item { width: 1; height: 26 }

        Column {
            id: grid
            objectName: "tools-desktop-grid"
            x: root.margin
            width: root.bodyWidth
            bottomPadding: 40
            readonly property bool sideBySide: ToolsOverviewLayout.primarySectionsSideBySide(width)
            Loader {
                width: parent.width
                sourceComponent: root.modulesCard
            }
            Item { width: 1; height: 26 }
            Row {
                visible: grid.sideBySide
                width: parent.width
                spacing: 40
                Loader {
                    objectName: "tools-learning-data-column"
                    width: 500
                    sourceComponent: grid.sideBySide ? root.learningDataCard : null
                }
                Loader {
                    objectName: "tools-lifefit-meals-column"
                    width: Math.max(0, parent.width - 500 - 40)
                    sourceComponent: grid.sideBySide ? root.practiceZone : null
                }
            }
            Column {
                visible: !grid.sideBySide
                width: parent.width
                spacing: 26
                Loader {
                    width: parent.width
                    sourceComponent: grid.sideBySide ? null : root.learningDataCard
                }
                Loader {
                    width: parent.width
                    sourceComponent: grid.sideBySide ? null : root.practiceZone
                }
            }
            Item { width: 1; height: grid.sideBySide ? 40 : 26 }
            Loader {
                objectName: "tools-statistics-panel-slot"
                width: parent.width
                sourceComponent: root.statisticsPanel
            }
        }
    }
}
