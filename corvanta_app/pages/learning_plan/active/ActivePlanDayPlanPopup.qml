import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The day-plan popup, 520 px wide, placed below the day it was opened from.
Popup {
    id: popup
    objectName: "active-plan-today-plan-popup"

    property var model: null
    property Item anchorItem: null

    parent: Overlay.overlay
    modal: false
    focus: true
    padding: 0
    width: Math.min(520, (parent ? parent.width : 520) - 24)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: {
        if (!anchorItem || !parent)
            return
        const p = anchorItem.mapToItem(parent, anchorItem.width / 2, anchorItem.height)
        x = Math.max(12, Math.min(parent.width - width - 12, p.x - width / 2))
        y = Math.max(12, Math.min(parent.height - 200, p.y + 6))
    }

    background: Rectangle {
        radius: 16
        color: AppDesignTheme.surface
        border.color: AppDesignTheme.border
    }

    contentItem: Column {
        padding: 14
        spacing: 8
        Text {
            text: UiTexts.tr("plan.calendar")
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s13
        }
        // Built only while shown: the card's layouts keep their rows, which the plan rebuilds
        // as sections are practised, and a closed popup never lays them out again, so a resize
        // of the window would reach rows already deleted.
        Loader {
            active: popup.visible
            sourceComponent: ActivePlanTodayPlanCard {
                width: popup.width - 28
                model: popup.model
            }
        }
    }
}
