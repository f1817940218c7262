import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.AppUpdate

// The rail's entry while a newer release is known; a tap opens its dialog through the prompt's
// scope. Without a scope it shows but cannot be tapped.
Item {
    id: root
    objectName: "app-update-sidebar-item-box"

    property bool extended: false
    property AppUpdatePromptState scope: null
    readonly property var controller: root.scope ? root.scope.controller : AppUpdateRules.sharedController()
    readonly property bool shown: root.controller !== null && root.controller.hasAvailableUpdate

    visible: root.shown
    implicitWidth: root.shown ? entry.implicitWidth : 0
    implicitHeight: root.shown ? 52 : 0
    height: implicitHeight

    PSidebarNavigationItem {
        id: entry
        objectName: "app-update-sidebar-item"
        anchors.fill: parent
        visible: root.shown
        icon: "system_update"
        label: UiTexts.tr("common.update.available")
        selected: false
        extended: root.extended
        tooltip: root.extended ? undefined : UiTexts.tr("common.update.available")
        enabled: root.scope !== null
        onTap: if (root.scope) root.scope.openAvailableUpdate()
    }
}
