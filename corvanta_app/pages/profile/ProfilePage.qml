import QtQuick
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.Profile

// The profile branch ("/profile"): the menu alone below 700 wide, whose destinations open as
// secondary pages; from 700 the menu beside the selected destination.
Rectangle {
    id: page
    objectName: "profile-page"

    property var router: null
    property var routeState: null

    color: AppDesignTheme.canvas

    ProfilePageState {
        id: hub
        router: page.router
        width: page.width
        narrowPageBuilder: narrowPage
    }

    AppResponsiveContext {
        id: responsive
        width: page.width
    }

    Component {
        id: narrowPage
        ProfileNarrowDestinationPage { hub: hub }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: hub.wide ? wideLayout : narrowLayout
    }

    Component {
        id: narrowLayout
        ProfileMenuPane {
            hub: hub
            contextItem: page
        }
    }

    Component {
        id: wideLayout
        RowLayout {
            spacing: 0
            ProfileMenuPane {
                Layout.preferredWidth: responsive.rightPaneMasterPaneWidth
                Layout.fillHeight: true
                hub: hub
                contextItem: page
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: AppDesignTheme.border
            }
            Item {
                objectName: "profile-detail-pane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                AppStartupStaticPlaceholder {
                    anchors.fill: parent
                    visible: hub.selectedId === ""
                }
                Loader {
                    anchors.fill: parent
                    active: hub.selectedId !== ""
                    sourceComponent: hub.framedInWide(hub.selectedId) ? framed : unframed
                }
            }
        }
    }

    Component {
        id: framed
        ProfileSecondaryPageFrame {
            title: hub.wideTitle(hub.selectedId)
            backAction: () => hub.clearSelection()
            content: Component {
                ProfileDestinationView {
                    hub: hub
                    destinationId: hub.selectedId
                    narrow: false
                    backAction: () => hub.clearSelection()
                }
            }
        }
    }
    Component {
        id: unframed
        ProfileDestinationView {
            hub: hub
            destinationId: hub.selectedId
            narrow: false
            backAction: () => hub.clearSelection()
        }
    }
}
