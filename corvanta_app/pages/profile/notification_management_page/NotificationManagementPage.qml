import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Startup
import Corvanta.Profile

// The word-card pop-ups: the introduction, the two switches with their time and interval rows,
// and the previews, the permission and the test notification.
Item {
    id: page
    objectName: "notification-management-page"

    NotificationManagementPageState {
        id: pageState
        contextItem: page
    }
    Component.onCompleted: pageState.load()

    Component {
        id: timePicker
        SettingsReminderTimePicker {
            hour: pageState.notificationHour
            minute: pageState.notificationMinute
        }
    }
    Component {
        id: intervalChoice
        ColumnLayout {
            id: choice
            objectName: "word-card-interval-choice"
            property var dialog: null
            spacing: 0
            Repeater {
                model: pageState.intervalOptions
                delegate: Item {
                    id: option
                    required property var modelData
                    objectName: "word-card-interval-" + option.modelData.seconds
                    Layout.fillWidth: true
                    implicitWidth: optionRow.implicitWidth + 32
                    implicitHeight: 48
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: option.modelData.checked
                    Accessible.name: option.modelData.label
                    RowLayout {
                        id: optionRow
                        x: 16
                        width: parent.width - 32
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        PIcon {
                            objectName: option.objectName + "-mark"
                            glyph: option.modelData.checked ? "radio_button_checked" : "radio_button_unchecked"
                            size: 22
                            color: option.modelData.checked ? AppDesignTheme.primary : AppDesignTheme.textMuted
                        }
                        Text {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: option.modelData.label
                            color: AppDesignTheme.textPrimary
                            font.pixelSize: AppFontSizes.s15
                        }
                    }
                    TapHandler {
                        onTapped: if (choice.dialog) choice.dialog.done(option.modelData.seconds)
                    }
                }
            }
        }
    }

    AppStartupLoadingPage {
        anchors.fill: parent
        visible: pageState.loading
        message: "loading.page.data"
    }

    component Card: Rectangle {
        default property alias rows: cardColumn.data
        property real inset: 0
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 2 * inset
        radius: 16
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        ColumnLayout {
            id: cardColumn
            x: parent.inset
            y: parent.inset
            width: parent.width - 2 * parent.inset
            spacing: 0
        }
    }
    component TintedIcon: Rectangle {
        property string glyph: ""
        implicitWidth: 40
        implicitHeight: 40
        radius: 20
        color: AppDesignTheme.primarySoft
        PIcon { anchors.centerIn: parent; glyph: parent.glyph; size: 22; color: AppDesignTheme.primary }
    }

    Flickable {
        anchors.fill: parent
        visible: !pageState.loading
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 20 + 32
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: Math.min(760, page.width - 40)
            x: (page.width - width) / 2
            y: 20
            spacing: 18

            SettingsPageHeaderCard {
                Layout.fillWidth: true
                icon: "notifications_active"
                title: UiTexts.tr("notification.management")
                subtitle: UiTexts.tr("common.set.different.typesMessagingApplication")
            }

            Rectangle {
                objectName: "word-card-notification-intro"
                Layout.fillWidth: true
                implicitHeight: introRow.implicitHeight + 36
                radius: 16
                color: AppDesignTheme.primarySoft
                border.width: 1
                border.color: Qt.alpha(AppDesignTheme.primary, 0.25)
                RowLayout {
                    id: introRow
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 14
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 52
                        implicitHeight: 52
                        radius: 12
                        color: AppDesignTheme.surface
                        PIcon { anchors.centerIn: parent; glyph: "picture_in_picture"; size: 28; color: AppDesignTheme.primary }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: UiTexts.tr("wordCardNotification.label")
                            color: AppDesignTheme.textPrimary
                            font.pixelSize: AppFontSizes.s18
                            font.bold: true
                            wrapMode: Text.Wrap
                        }
                        Text {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: UiTexts.tr("common.desktop.suspension.suspensionWindow")
                            color: "#475569"
                            font.pixelSize: AppFontSizes.s14
                            lineHeight: 1.45
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            Card {
                objectName: "word-card-notification-settings"
                PInputSwitch {
                    objectName: "word-card-desktop-switch"
                    Layout.fillWidth: true
                    title: UiTexts.tr("common.open.desk.hangingWindow")
                    description: UiTexts.tr("common.opening.shows.wordAutomaticallyDictionary")
                    leading: Component { TintedIcon { glyph: "picture_in_picture" } }
                    value: pageState.desktopWordCardEnabled
                    onChanged: v => pageState.setDesktopWordCardEnabled(v)
                }
                SettingsDivider { Layout.fillWidth: true }
                PInputSwitch {
                    objectName: "word-card-notification-switch"
                    Layout.fillWidth: true
                    title: UiTexts.tr("common.open.word.cardNotification")
                    description: UiTexts.tr("common.application.closed.studyNotification")
                    leading: Component { TintedIcon { glyph: "notifications" } }
                    value: pageState.wordCardPopupEnabled
                    onChanged: v => pageState.setWordCardPopupEnabled(v)
                }
                SettingsDivider { Layout.fillWidth: true }
                SettingsFeatureSettingsActionTile {
                    objectName: "word-card-notification-time"
                    Layout.fillWidth: true
                    icon: "schedule"
                    title: UiTexts.tr("notification.time")
                    value: pageState.notificationTimeValue
                    enabledTile: pageState.wordCardPopupEnabled
                    onTapped: pageState.pickNotificationTime(timePicker)
                }
                SettingsDivider { Layout.fillWidth: true }
                SettingsFeatureSettingsActionTile {
                    objectName: "word-card-desktop-interval"
                    Layout.fillWidth: true
                    icon: "timer"
                    title: UiTexts.tr("automatic.switching.desktop")
                    value: pageState.intervalValue
                    enabledTile: pageState.desktopWordCardEnabled
                    onTapped: pageState.pickDesktopWordCardInterval(intervalChoice)
                }
            }

            Card {
                objectName: "word-card-notification-actions"
                inset: 18
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: UiTexts.tr("common.operations")
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: AppFontSizes.s17
                    font.bold: true
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Layout.bottomMargin: 14
                    textFormat: Text.PlainText
                    text: UiTexts.tr("common.opening.desktop.suspensionWindowAutomatic")
                    color: "#64748B"
                    font.pixelSize: AppFontSizes.s14
                    lineHeight: 1.45
                    wrapMode: Text.Wrap
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 10
                    PButton {
                        objectName: "word-card-notification-preview"
                        icon: "visibility"
                        label: UiTexts.tr("common.preview.words")
                        onPressed: pageState.showPreview()
                    }
                    PButton {
                        objectName: "word-card-notification-desktop-preview"
                        icon: "picture_in_picture"
                        label: UiTexts.tr("common.preview.desktop.suspendedCard")
                        severity: PSeverity.Secondary
                        onPressed: pageState.showDesktopPreview()
                    }
                    PButton {
                        objectName: "word-card-notification-permission"
                        icon: "notifications"
                        label: UiTexts.tr("common.open.notification.authority")
                        severity: PSeverity.Secondary
                        loading: pageState.requestingPermission
                        disabled: pageState.requestingPermission
                        onPressed: pageState.requestPermission()
                    }
                    PButton {
                        objectName: "word-card-notification-test"
                        label: UiTexts.tr("common.send.test.notification")
                        text: true
                        onPressed: pageState.sendTestNotification()
                    }
                }
            }
        }
    }
}
