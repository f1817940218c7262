import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.AppUpdate

// The client download page: the header card and the download content; pushed as a page it
// has the tool bar, embedded in the profile hub it has none.
Rectangle {
    id: page
    objectName: "client-download-page"

    property var router: null
    property var routeState: null
    property bool embedded: false

    color: AppDesignTheme.canvas

    ToolPageAppBar {
        id: bar
        visible: !page.embedded
        width: parent.width
        height: visible ? implicitHeight : 0
        title: UiTexts.tr("common.download.app")
        backButtonKey: "client-download-back"
        onBack: if (page.router) page.router.maybePopAppPage()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: Math.min(760, page.width - 40)
            x: (page.width - width) / 2
            y: 20
            spacing: 25

            SettingsPageHeaderCard {
                Layout.fillWidth: true
                icon: "computer"
                title: UiTexts.tr("common.download.app")
                subtitle: UiTexts.tr("common.download.client.suitsPlatformsAnywhere")
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: content.implicitHeight
                radius: 16
                color: AppDesignTheme.surface
                ClientDownloadDialogContent {
                    id: content
                    anchors.horizontalCenter: parent.horizontalCenter
                    showTitle: true
                }
            }
        }
    }
}
