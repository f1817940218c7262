import QtQuick
import Tessera
import Corvanta.Shell

// The bordered card at the head of every tab: the tab strip, then the tab's own content.
Rectangle {
    id: root

    default property alias content: body.data
    property int selectedIndex: 0
    signal selectTab(int index)

    implicitHeight: column.implicitHeight
    radius: 12
    clip: true
    color: AppDesignTheme.surface
    border.width: 1
    border.color: AppDesignTheme.border

    Column {
        id: column
        width: parent.width

        PTabMenu {
            objectName: "review-plan-tab-menu"
            width: parent.width
            height: 50
            alignment: Qt.AlignLeft
            activeIndex: root.selectedIndex
            items: [
                PMenuNode { key: "review-plan-tab-0"; label: UiTexts.tr("common.usage.instructions") },
                PMenuNode { key: "review-plan-tab-1"; label: UiTexts.tr("common.manage.plan") },
                PMenuNode { key: "review-plan-tab-2"; label: UiTexts.tr("reviewPlan.calendar.label") }
            ]
            onChange: index => root.selectTab(index)
        }

        Item {
            id: body
            width: parent.width
            height: childrenRect.height
        }
    }
}
