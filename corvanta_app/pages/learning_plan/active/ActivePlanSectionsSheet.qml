import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.DictationNavigator

// The section panel in its mobile form, as wide as the screen and 200 px short of its height.
Popup {
    id: sheet
    objectName: "active-plan-other-sections-sheet"

    // The panel's host (ActivePlanOtherSectionsState).
    property QtObject host: null

    parent: Overlay.overlay
    modal: true
    padding: 0
    width: parent ? parent.width : 0
    height: parent ? Math.max(0, parent.height - 200) : 0
    x: 0
    y: parent ? parent.height - height : 0
    background: Rectangle {
        color: AppDesignTheme.surface
        radius: 18
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
    }
    // The panel, made while the sheet shows, lies in the sheet's own scrolling, at least as tall
    // as the sheet.
    contentItem: Flickable {
        objectName: "active-plan-other-sections-sheet-scroll"
        clip: true
        contentWidth: width
        contentHeight: panelLoader.height
        Loader {
            id: panelLoader
            width: parent.width
            active: sheet.visible
            sourceComponent: DictationWordListPanel {
                width: panelLoader.width
                height: Math.max(implicitHeight, sheet.availableHeight)
                host: sheet.host
                mobile: true
            }
        }
    }
}
