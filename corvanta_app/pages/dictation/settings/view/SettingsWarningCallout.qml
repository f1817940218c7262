import QtQuick
import Tessera

// The kit's warning message with a warning icon.
PMessage {
    property string message
    severity: PSeverity.Warning
    icon: "warning"
    text: message
}
