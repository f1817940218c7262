import QtQuick
import QtQuick.Controls.Basic
import Corvanta.Shell

// A popup-menu row with a checkbox that toggles in place: the owner's callback gets the asked
// state and answers the state to show, so it can refuse (the editor keeps its last voice).
Rectangle {
    id: row

    property string label: ""
    property bool checked: false
    property bool enabled: true
    // function(bool requested) -> bool shown
    property var changeCallback: null
    property bool shownChecked: checked

    onCheckedChanged: row.shownChecked = row.checked

    function toggle(requested) {
        if (!row.enabled)
            return
        row.shownChecked = row.changeCallback ? !!row.changeCallback(requested) : requested
    }

    implicitHeight: Math.max(35, content.implicitHeight)
    width: parent ? parent.width : implicitWidth
    implicitWidth: content.implicitWidth + 16
    radius: 8
    color: row.shownChecked || hover.hovered
           ? Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g, AppDesignTheme.primary.b, 0.08)
           : "transparent"

    HoverHandler { id: hover; enabled: row.enabled }
    TapHandler {
        enabled: row.enabled
        onTapped: row.toggle(!row.shownChecked)
    }

    Row {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        CheckBox {
            objectName: "speaker-checkbox"
            checked: row.shownChecked
            enabled: row.enabled
            padding: 0
            onClicked: { const requested = checked; checked = Qt.binding(() => row.shownChecked); row.toggle(requested) }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            textFormat: Text.PlainText
            font.pixelSize: AppFontSizes.s14
            font.weight: row.shownChecked ? Font.DemiBold : Font.Normal
            color: row.enabled ? AppDesignTheme.textPrimary
                               : Qt.rgba(AppDesignTheme.textSecondary.r, AppDesignTheme.textSecondary.g, AppDesignTheme.textSecondary.b, 0.45)
        }
        Item { width: 8; height: 1 }
    }
}
