import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage

// The collapsed actions: the word list, the study panel, the display and mode settings and the
// word error report. Opening it takes the focus and hides the soft keyboard; whether the keyboard
// was up then decides what "display" does.
AppAnchoredPopupMenu {
    id: root
    objectName: "dictation-collapsed-menu"

    property DictationPageScope scope
    property var enableDesktopPanelsAction: null
    property bool keyboardWasActive: false

    label: "menu.label"
    openOnTap: true
    openOnHover: false
    arrowAlignment: AppPopupMenuArrowAlignment.Anchor
    child: AppTopIconButton {
        objectName: "dictation-collapsed-menu-button"
        glyph: "settings"
    }
    items: [
        AppPopupMenuItem { objectName: "dictation-collapsed-menu-word_list"; value: "word_list"; label: UiTexts.tr("common.thesaurus.list"); height: 40 },
        AppPopupMenuItem { objectName: "dictation-collapsed-menu-study_review"; value: "study_review"; label: UiTexts.tr("common.learn.panel"); height: 40 },
        AppPopupMenuItem { objectName: "dictation-collapsed-menu-display"; value: "display"; label: UiTexts.tr("common.show"); height: 40 },
        AppPopupMenuItem { objectName: "dictation-collapsed-menu-settings"; value: "settings"; label: UiTexts.tr("common.model"); height: 40 },
        AppPopupMenuItem { objectName: "dictation-collapsed-menu-feedback"; value: "feedback"; label: UiTexts.tr("feedback.errors"); height: 40 }
    ]

    onOpenChanged: open => {
        if (!open || !root.scope)
            return
        root.keyboardWasActive = root.scope.keyboardVisible
        if (root.Window.activeFocusItem)
            root.Window.activeFocusItem.focus = false
        root.scope.hideKeyboard()
    }
    onSelected: value => {
        const wasActive = root.keyboardWasActive
        root.keyboardWasActive = false
        if (!root.scope)
            return
        if (root.scope.enablesDesktopPanels(value, wasActive)
                && typeof root.enableDesktopPanelsAction === "function")
            root.enableDesktopPanelsAction()
        root.scope.chooseMenuItem(value, wasActive)
    }
}
