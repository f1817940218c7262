import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Home

// The tools branch's start page ("/"): the tool navigation shell with the overview selected and
// no mobile bar of its own, so on narrow windows the overview's header is the top of the page.
Rectangle {
    id: page
    objectName: "home-page"

    property var router: null
    property var routeState: null

    color: AppDesignTheme.canvas

    ToolNavigationShell {
        anchors.fill: parent
        destination: ToolDestination.Overview
        mobileNavigation: false

        ToolsOverviewRedesign {
            anchors.fill: parent
            router: page.router
        }
    }
}
