import QtQuick
import Corvanta.Shell
import Corvanta.Profile

// The help centre as the account menu's page: the tool bar over the content.
Rectangle {
    id: page
    objectName: "help-center-page"

    property var router: null
    property var routeState: null

    color: AppDesignTheme.canvas

    ToolPageAppBar {
        id: bar
        width: parent.width
        title: UiTexts.tr("common.help.center")
        backButtonKey: "help-center-back"
        onBack: if (page.router) page.router.maybePopAppPage()
    }
    HelpCenterContent {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
