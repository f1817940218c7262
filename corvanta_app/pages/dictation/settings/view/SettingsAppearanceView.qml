import QtQuick
import QtQuick.Layouts
import Corvanta.Profile

// The app's theme configuration (interface scale, dark mode, primary colour), as the profile
// hub and the account menu's panel show it.
SettingsBody {
    objectName: "dictation-settings-appearance-view"
    TesseraConfigurationPage {
        objectName: "dictation-settings-appearance-configuration-slot"
        Layout.fillWidth: true
    }
}
