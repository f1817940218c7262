import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The plan screens' card: the soft card with 16 px corners. A dark theme maps light colours onto
// its surfaces (PlanViewRules.planCardColor). Tappable when `onTap` is handled.
PTapItem {
    id: root

    default property alias content: card.content
    // A number or {left, top, right, bottom}.
    property var padding: 0
    property color color: "white"
    property var shadows: null
    property bool flat: false
    property alias backdrop: card.backdrop

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    Soft3DCard {
        id: card
        objectName: "plan-card-surface"
        anchors.fill: parent
        padding: root.padding
        color: PlanViewRules.planCardColor(AppDesignTheme.theme, root.color)
        shadows: root.shadows
        flat: root.flat
    }

    // The inner card reacts only while someone handles this card's tap.
    Connections {
        target: root.tappable ? card : null
        function onTap() { root.tap() }
    }
}
