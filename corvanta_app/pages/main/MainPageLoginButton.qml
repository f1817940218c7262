import QtQuick
import Tessera
import Corvanta.Shell

// The rail's entry for visitors without a session: opens the account centre.
PSidebarNavigationItem {
    objectName: "main-page-login-button"
    icon: 62825
    label: UiTexts.tr("accountCenter.label")
    // Marked while the account centre shows.
    property bool current: false
    selected: current
    tooltip: extended ? undefined : label
    height: 52
    Accessible.role: Accessible.Button
    Accessible.name: label
}
