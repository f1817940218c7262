import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The reminder's time picker: an hour and a minute wheel; it closes with {hour, minute}, or with
// nothing when cancelled.
ColumnLayout {
    id: root
    objectName: "settings-reminder-time-picker"

    property var dialog: null
    property int hour: 0
    property int minute: 0

    spacing: 12

    component Wheel: Tumbler {
        id: wheel
        Layout.preferredWidth: 72
        Layout.preferredHeight: 160
        visibleItemCount: 5
        delegate: Component {
            Text {
                required property int index
                textFormat: Text.PlainText
                text: String(index).padStart(2, "0")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s20
                font.bold: Tumbler.displacement === 0
            }
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 8
        Wheel {
            id: hours
            objectName: "settings-reminder-hour"
            model: 24
            currentIndex: root.hour
        }
        Text {
            textFormat: Text.PlainText
            text: ":"
            color: AppDesignTheme.textPrimary
            font.pixelSize: AppFontSizes.s20
        }
        Wheel {
            id: minutes
            objectName: "settings-reminder-minute"
            model: 60
            currentIndex: root.minute
        }
    }
    RowLayout {
        Layout.alignment: Qt.AlignRight
        spacing: 8
        PButton {
            objectName: "settings-reminder-time-cancel"
            label: UiTexts.tr("common.cancel")
            severity: PSeverity.Secondary
            text: true
            onPressed: if (root.dialog) root.dialog.done(undefined)
        }
        PButton {
            objectName: "settings-reminder-time-confirm"
            label: UiTexts.tr("common.confirm")
            onPressed: if (root.dialog) root.dialog.done({ hour: hours.currentIndex, minute: minutes.currentIndex })
        }
    }
}
