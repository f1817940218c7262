import QtQuick
import QtQuick.Layouts
import Corvanta.Shell
import Corvanta.Profile

// The hub's colour configuration: the header card over the theme configuration, at most 760
// wide and centred.
Flickable {
    id: root
    objectName: "profile-configuration-view"

    property bool narrow: false

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: column
        width: Math.min(760, root.width - 40)
        x: (root.width - width) / 2
        y: 24
        spacing: 16
        SettingsPageHeaderCard {
            Layout.fillWidth: true
            icon: "palette"
            title: UiTexts.tr("common.colour.configuration")
            subtitle: UiTexts.tr("common.customized.application.themeColorPreferences")
        }
        TesseraConfigurationPage {
            Layout.fillWidth: true
            narrow: root.narrow
        }
    }
}
