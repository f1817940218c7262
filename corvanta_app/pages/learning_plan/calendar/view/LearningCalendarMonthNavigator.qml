import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The month header: previous, the month title (which opens the year-month picker when a month
// setter is given) and next. It never changes the month itself.
Item {
    id: nav

    property date month: new Date()
    property var onPreviousMonth: null
    property var onNextMonth: null
    property var onMonthSelected: null
    property bool compact: false
    property bool smallButtons: false
    property string keyPrefix: "calendar"
    readonly property string titleText: compact
        ? UiTexts.tr("common.value.month.text", [month.getMonth() + 1])
        : UiTexts.tr("common.value.year.valueMonth", [month.getFullYear(), month.getMonth() + 1])

    implicitHeight: 44
    implicitWidth: row.implicitWidth

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 15
        PButton {
            objectName: nav.keyPrefix + "-previous-month"
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_left"
            iconOnly: true
            severity: PSeverity.Secondary
            size: nav.compact || nav.smallButtons ? PSize.Small : PSize.Large
            tooltip: "common.previous.month"
            onPressed: if (nav.onPreviousMonth) nav.onPreviousMonth()
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(title.implicitWidth, Math.max(60, nav.width - 140))
            height: 32
            Text {
                id: title
                anchors.centerIn: parent
                visible: !nav.onMonthSelected
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: nav.titleText
                fontSizeMode: Text.HorizontalFit
                color: AppDesignTheme.textPrimary
                font.bold: true
                font.pixelSize: AppFontSizes.s16
            }
            AppAnchoredPopupMenu {
                objectName: nav.keyPrefix + "-month-title"
                anchors.fill: parent
                visible: !!nav.onMonthSelected
                label: "calendar.select.year.month"
                openOnTap: true
                arrowAlignment: AppPopupMenuArrowAlignment.Anchor
                popupWidth: 300
                child: Text {
                    width: title.width
                    height: 32
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: nav.titleText
                    color: AppDesignTheme.textPrimary
                    font.bold: true
                    font.pixelSize: AppFontSizes.s16
                }
                items: [
                    AppPopupMenuContent {
                        content: Component {
                            YearMonthPickerContent {
                                month: nav.month
                                onPicked: function(first) { if (nav.onMonthSelected) nav.onMonthSelected(first) }
                            }
                        }
                    }
                ]
            }
        }
        PButton {
            objectName: nav.keyPrefix + "-next-month"
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_right"
            iconOnly: true
            severity: PSeverity.Secondary
            size: nav.compact || nav.smallButtons ? PSize.Small : PSize.Large
            tooltip: "common.next.month"
            onPressed: if (nav.onNextMonth) nav.onNextMonth()
        }
    }
}
