import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The entries of one today-section menu: its header, a divider and the three actions.
QtObject {
    id: root

    property var category: ({})

    readonly property list<QtObject> entries: [
        AppPopupMenuContent {
            content: Component {
                TodaySectionMenuHeader {
                    objectName: "today-section-menu-header-" + (root.category.sectionKey || "")
                    width: 240
                    title: root.category.title || ""
                    subtitle: root.category.subtitle === undefined ? null : root.category.subtitle
                    titleColor: AppDesignTheme.textPrimary
                    subtitleColor: AppDesignTheme.textMuted
                }
            }
        },
        AppPopupMenuDivider { height: 12; color: AppDesignTheme.surfaceMuted },
        AppPopupMenuItem { objectName: "today-section-menu-action-dictation"; value: "dictation"; icon: "play_arrow"; label: UiTexts.tr("dictation.label"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "today-section-menu-action-play_words"; value: "play_words"; icon: "volume_up"; label: UiTexts.tr("dictation.mode.listen"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "today-section-menu-action-edit_section"; value: "edit_section"; icon: "edit"; label: UiTexts.tr("common.mark.correctness.andFavorites"); severity: PSeverity.Secondary }
    ]
}
