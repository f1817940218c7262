import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The catalogue button: the book's section panel in a bottom sheet below 600 px of screen,
// else in an anchored popup.
Item {
    id: button

    property string bookId: ""
    readonly property bool narrowScreen: (Window.width > 0 ? Window.width : 800) < 600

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
        objectName: "active-plan-other-sections-popup"
        anchors.fill: pill
        visible: !button.narrowScreen
        label: "common.other.sections"
        openOnTap: true
        arrowAlignment: AppPopupMenuArrowAlignment.Anchor
        child: Item { width: pill.width; height: pill.height }
        items: [
            AppPopupMenuContent {
                width: 520
                content: Component {
                    DictationWordListPanel {
                        width: 520
                        height: 560
                        corpusName: button.bookId
                    }
                }
            }
        ]
    }

    ActivePlanSectionsSheet {
        id: sheet
        bookId: button.bookId
    }
}
