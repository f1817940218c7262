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
        id: hubState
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
        ProfileNarrowDestinationPage { hub: hubState }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: hubState.wide ? wideLayout : narrowLayout
    }

    Component {
        id: narrowLayout
        ProfileMenuPane {
            hub: hubState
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
                hub: hubState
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
                    visible: hubState.selectedId === ""
                }
                Loader {
                    anchors.fill: parent
                    active: hubState.selectedId !== ""
                    sourceComponent: hubState.framedInWide(hubState.selectedId) ? framed : unframed
                }
            }
        }
    }

    Component {
        id: framed
        ProfileSecondaryPageFrame {
            title: hubState.wideTitle(hubState.selectedId)
            backAction: () => hubState.clearSelection()
            content: Component {
                ProfileDestinationView {
                    hub: hubState
                    destinationId: hubState.selectedId
                    narrow: false
                    backAction: () => hubState.clearSelection()
                }
            }
        }
    }
    Component {
        id: unframed
        ProfileDestinationView {
            hub: hubState
            destinationId: hubState.selectedId
            narrow: false
            backAction: () => hubState.clearSelection()
        }
    }
}
