import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The section panel in its mobile form, as wide as the screen and 200 px short of its height.
Popup {
    id: sheet
    objectName: "active-plan-other-sections-sheet"

    property string bookId: ""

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
    contentItem: DictationWordListPanel {
        corpusName: sheet.bookId
        mobile: true
    }
}
