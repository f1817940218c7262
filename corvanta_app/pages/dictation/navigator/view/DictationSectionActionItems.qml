import QtQuick
import Tessera
import Corvanta.Shell

// The entries of a section's menu, in their fixed order; the record entry only for an
// administrator.
QtObject {
    id: root

    property bool recordOffered: false

    // A var: the compiled binding of a choice between two object lists fails with a TypeError.
    readonly property var entries: root.recordOffered ? root.adminEntries : root.learnerEntries
    readonly property list<QtObject> learnerEntries: [
        AppPopupMenuItem { objectName: "dictation-section-action-practice"; value: "practice"; icon: "edit_note"; label: UiTexts.tr("dictation.label"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-listen"; value: "listen"; icon: "volume_up"; label: UiTexts.tr("common.listen.small"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-wordCardStudy"; value: "wordCardStudy"; icon: "style"; label: UiTexts.tr("word.card.study"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-edit"; value: "edit"; icon: "edit"; label: UiTexts.tr("common.mark.correctness.andFavorites"); severity: PSeverity.Secondary },
        AppPopupMenuDivider { height: 12; color: AppDesignTheme.surfaceMuted },
        AppPopupMenuItem { objectName: "dictation-section-action-clear"; value: "clear"; icon: "delete_sweep"; label: UiTexts.tr("common.clear.section.records"); severity: PSeverity.Secondary },
        AppPopupMenuDivider { height: 12; color: AppDesignTheme.surfaceMuted },
        AppPopupMenuItem { objectName: "dictation-section-action-export"; value: "export"; icon: "file_upload"; label: UiTexts.tr("export.section.data"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-import"; value: "import"; icon: "file_download"; label: UiTexts.tr("import.section.data"); severity: PSeverity.Secondary }
    ]
    readonly property list<QtObject> adminEntries: [
        AppPopupMenuItem { objectName: "dictation-section-action-practice"; value: "practice"; icon: "edit_note"; label: UiTexts.tr("dictation.label"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-listen"; value: "listen"; icon: "volume_up"; label: UiTexts.tr("common.listen.small"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-wordCardStudy"; value: "wordCardStudy"; icon: "style"; label: UiTexts.tr("word.card.study"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-edit"; value: "edit"; icon: "edit"; label: UiTexts.tr("common.mark.correctness.andFavorites"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-recordSection"; value: "recordSection"; icon: "videocam"; label: UiTexts.tr("dictation.record.section"); severity: PSeverity.Secondary },
        AppPopupMenuDivider { height: 12; color: AppDesignTheme.surfaceMuted },
        AppPopupMenuItem { objectName: "dictation-section-action-clear"; value: "clear"; icon: "delete_sweep"; label: UiTexts.tr("common.clear.section.records"); severity: PSeverity.Secondary },
        AppPopupMenuDivider { height: 12; color: AppDesignTheme.surfaceMuted },
        AppPopupMenuItem { objectName: "dictation-section-action-export"; value: "export"; icon: "file_upload"; label: UiTexts.tr("export.section.data"); severity: PSeverity.Secondary },
        AppPopupMenuItem { objectName: "dictation-section-action-import"; value: "import"; icon: "file_download"; label: UiTexts.tr("import.section.data"); severity: PSeverity.Secondary }
    ]
}
