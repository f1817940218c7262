import QtQuick
import Corvanta.Router

// What the root view shows: the router's root stack, in which the main shell is one page.
Item {
    id: root
    objectName: "app-router-view"

    property var router: null

    AppRouteStack {
        objectName: "app-root-stack"
        anchors.fill: parent
        router: root.router
        entries: root.router ? root.router.rootEntries : []
    }
}
