import QtQuick
import Corvanta.Shell

// A line between settings rows.
Rectangle {
    objectName: "settings-divider"
    implicitHeight: 1
    height: 1
    color: AppDesignTheme.border
}
