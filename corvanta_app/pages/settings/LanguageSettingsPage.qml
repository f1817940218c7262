import QtQuick
import Corvanta.Shell

// The interface-language page: the picker at most 760 wide; embedded in the wide hub without a
// bar, else a page with its own.
Rectangle {
    id: page
    objectName: "language-settings-page"

    property var router: null
    property var routeState: null
    property bool embedded: false
    property var backAction: null

    color: AppDesignTheme.canvas

    ToolPageAppBar {
        id: bar
        visible: !page.embedded
        width: parent.width
        height: visible ? implicitHeight : 0
        title: UiTexts.tr("language.label")
        backButtonKey: "language-page-back-button"
        onBack: {
            if (page.backAction)
                page.backAction()
            else if (page.router)
                page.router.maybePopAppPage()
        }
    }
    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: picker.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        SettingsFeatureLanguagePicker {
            id: picker
            width: Math.min(760, page.width - 40)
            x: (page.width - width) / 2
            y: 24
        }
    }
}
