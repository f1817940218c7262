import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup
import Corvanta.Profile

// The settings page of the account menu: the interface language, the software update and the
// daily task reminder.
Rectangle {
    id: page
    objectName: "settings-page"

    property var router: null
    property var routeState: null

    color: AppDesignTheme.canvas

    SettingsFeatureSettingsPageState { id: pageState }
    Component.onCompleted: pageState.load()

    function popPage() {
        if (page.router)
            page.router.maybePopAppPage()
    }

    Component {
        id: languagePicker
        Item {
            property var dialog: null
            implicitWidth: 720
            implicitHeight: pickerBody.implicitHeight + 24
            SettingsFeatureLanguagePicker {
                id: pickerBody
                x: 12
                y: 12
                width: parent.width - 24
            }
        }
    }
    Component {
        id: timePicker
        SettingsReminderTimePicker {
            hour: pageState.reminderHour
            minute: pageState.reminderMinute
        }
    }

    AppStartupLoadingPage {
        anchors.fill: parent
        visible: pageState.loading
        message: "loading.page.data"
        backAction: () => page.popPage()
    }

    component SectionHeading: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: AppDesignTheme.textPrimary
        font.pixelSize: AppFontSizes.s16
        font.bold: true
    }
    component SectionDescription: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: AppDesignTheme.textMuted
        font.pixelSize: AppFontSizes.s13
        wrapMode: Text.Wrap
    }
    component SettingsCard: Rectangle {
        default property alias rows: cardColumn.data
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight
        radius: 14
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        ColumnLayout {
            id: cardColumn
            width: parent.width
            spacing: 0
        }
    }

    Item {
        anchors.fill: parent
        visible: !pageState.loading

        ToolPageAppBar {
            id: bar
            width: parent.width
            title: UiTexts.tr("settings.label")
            backButtonKey: "settings-page-back"
            onBack: page.popPage()
        }
        Flickable {
            anchors.top: bar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: column
                readonly property real margin: page.width >= 900 ? 32 : 20
                width: Math.min(720, page.width - 2 * margin)
                x: (page.width - width) / 2
                y: 20
                spacing: 10

                SectionHeading { text: UiTexts.tr("language.label") }
                SectionDescription { text: UiTexts.tr("settings.language.description") }
                SettingsCard {
                    SettingsFeatureSettingsActionTile {
                        objectName: "settings-language-row"
                        Layout.fillWidth: true
                        icon: "translate"
                        title: UiTexts.tr("language.label")
                        value: pageState.languageName
                        onTapped: pageState.showLanguagePicker(page, languagePicker)
                    }
                }

                Item { implicitHeight: 12 }
                SectionHeading { text: UiTexts.tr("common.applications") }
                SectionDescription { text: UiTexts.tr("view.current.version.getNewList") }
                SettingsCard {
                    SettingsFeatureSettingsActionTile {
                        objectName: "settings-software-update-row"
                        Layout.fillWidth: true
                        icon: "system_update"
                        title: UiTexts.tr("common.software.update")
                        value: UiTexts.tr("common.show.version.numberCheckUpdates")
                        onTapped: if (page.router) page.router.pushAppPage(
                                      Qt.resolvedUrl("SoftwareUpdatePage.qml"), "software-update")
                    }
                }

                Item { implicitHeight: 12 }
                SectionHeading { text: UiTexts.tr("learning.tasks") }
                SettingsCard {
                    Item {
                        objectName: "daily-task-reminder-toggle"
                        Layout.fillWidth: true
                        implicitHeight: reminderRow.implicitHeight + 24
                        RowLayout {
                            id: reminderRow
                            x: 16
                            y: 12
                            width: parent.width - 28
                            spacing: 12
                            PIcon { glyph: "notifications"; size: 22; color: AppDesignTheme.primary }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    Layout.fillWidth: true
                                    textFormat: Text.PlainText
                                    text: UiTexts.tr("common.daily.task.reminders")
                                    color: AppDesignTheme.textPrimary
                                    font.pixelSize: AppFontSizes.s15
                                }
                                Text {
                                    Layout.fillWidth: true
                                    textFormat: Text.PlainText
                                    text: UiTexts.tr("common.remember.current.programUnfinishedToday")
                                    color: AppDesignTheme.textMuted
                                    font.pixelSize: AppFontSizes.s13
                                    wrapMode: Text.Wrap
                                }
                            }
                            PInputSwitch {
                                objectName: "daily-task-reminder-switch"
                                value: pageState.reminderEnabled
                                onChanged: v => pageState.setReminderEnabled(v)
                            }
                        }
                        TapHandler {
                            onTapped: pageState.setReminderEnabled(!pageState.reminderEnabled)
                        }
                    }
                    SettingsDivider { Layout.fillWidth: true }
                    SettingsFeatureSettingsActionTile {
                        objectName: "daily-task-reminder-time"
                        Layout.fillWidth: true
                        icon: "schedule"
                        title: UiTexts.tr("common.remember.time")
                        value: pageState.reminderEnabled ? pageState.reminderTimeText
                                                         : UiTexts.tr("common.been.closed")
                        enabledTile: pageState.reminderEnabled
                        onTapped: pageState.pickReminderTime(page, timePicker)
                    }
                }
            }
        }
    }
}
