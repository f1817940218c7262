import QtQuick
import Corvanta.Shell

// A destination pushed by the narrow hub ("profile-" + id): under the tool bar with the entry's
// label, or the whole page for the views that bring their own bar.
Rectangle {
    id: page
    objectName: "profile-destination-page-" + page.destinationId

    property var router: null
    property var routeState: null
    property var hub: null

    readonly property string destinationId: page.routeState && page.hub
                                            ? page.hub.destinationIdForLocation(page.routeState.location) : ""
    readonly property string barTitle: page.hub ? page.hub.narrowTitle(page.destinationId) : ""

    color: AppDesignTheme.canvas

    ToolPageAppBar {
        id: bar
        visible: page.barTitle !== ""
        width: parent.width
        height: visible ? implicitHeight : 0
        title: page.barTitle
        backButtonKey: "profile-destination-back"
        onBack: if (page.router) page.router.maybePopAppPage()
    }
    ProfileDestinationView {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        hub: page.hub
        destinationId: page.destinationId
        narrow: true
        backAction: null
    }
}
