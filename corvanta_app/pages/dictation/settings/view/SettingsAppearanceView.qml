import QtQuick
import QtQuick.Layouts

// The app's theme configuration (interface scale, dark mode, primary colour) comes with the
// theme configuration page; until it is built this tab holds only its body.
SettingsBody {
    objectName: "dictation-settings-appearance-view"
    Item { objectName: "dictation-settings-appearance-configuration-slot"; Layout.fillWidth: true }
}
