import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.DictationNavigator
import Corvanta.LearningPlan

// The catalogue button: the book's section panel in a bottom sheet below 600 px of screen,
// else in an anchored popup. The panel's section actions close either first, then run on the
// plan page.
Item {
    id: button

    property string bookId: ""
    property var pageController: null
    readonly property bool narrowScreen: (Window.width > 0 ? Window.width : 800) < 600

    ActivePlanOtherSectionsState {
        id: sections
        pageController: button.pageController
        bookId: button.bookId
        context: button
        onCloseRequested: {
            // At once, not over its fade: a page pushed by the action stalls the fade, and
            // the popup would stay on screen until the next tap closed it.
            if (popupMenu.modalPopup)
                popupMenu.modalPopup.transitionDuration = 0
            popupMenu.menuState.closeMenu()
            sheet.close()
        }
    }

    width: pill.width
    height: 44

    Rectangle {
        id: pill
        objectName: "active-plan-other-sections-button"
        width: pillRow.implicitWidth + 32
        height: 44
        radius: height / 2
        color: "transparent"
        border.color: "white"
        border.width: 1.5
        Accessible.role: Accessible.Button
        Accessible.name: UiTexts.tr("common.other.sections")
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            PIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "list"
                size: 18
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: UiTexts.tr("common.catalog")
                color: "white"
                font.bold: true
                font.pixelSize: AppFontSizes.s15
            }
        }
        TapHandler {
            enabled: button.narrowScreen
            onTapped: sheet.open()
        }
    }

    AppAnchoredPopupMenu {
        id: popupMenu
        objectName: "active-plan-other-sections-popup"
        anchors.fill: pill
        visible: !button.narrowScreen
        label: "common.other.sections"
        openOnTap: true
        arrowAlignment: AppPopupMenuArrowAlignment.Anchor
        maxHeight: Math.max(600, (button.Window.height > 0 ? button.Window.height : 800) - 120)
        child: Item { width: pill.width; height: pill.height }
        items: [
            AppPopupMenuContent {
                width: 520
                minHeight: 560
                content: Component {
                    Column {
                        width: 520
                        spacing: 4
                        Text {
                            objectName: "active-plan-other-sections-title"
                            x: 12
                            width: parent.width - 24
                            topPadding: 8
                            text: UiTexts.tr("common.other.sections")
                            color: AppDesignTheme.textPrimary
                            font.bold: true
                            font.pixelSize: AppFontSizes.s16
                            elide: Text.ElideRight
                        }
                        DictationWordListPanel {
                            width: parent.width
                            host: sections
                        }
                    }
                }
            }
        ]
    }

    ActivePlanSectionsSheet {
        id: sheet
        host: sections
    }
}
