import QtQuick
import QtQuick.Controls
import Corvanta.WordErrorReport

// Shows the report forms the page's report controller asks for: a centred dialog, or a bottom
// sheet on narrow windows. Each popup is kept with its form, so a form closes exactly its own.
Item {
    id: host
    objectName: "word-error-report-host"

    property QtObject report: null
    property var shown: []
    readonly property Item overlay: Overlay.overlay

    function popupOf(form) {
        for (const popup of host.shown) {
            if (popup.form === form) return popup
        }
        return null
    }

    Connections {
        target: host.report
        function onFormRequested(form, compact) {
            const popup = (compact ? sheet : dialog).createObject(host.overlay, { form: form })
            host.shown = host.shown.concat([popup])
            popup.open()
        }
        function onCloseForm(form, result) {
            const popup = host.popupOf(form)
            if (!popup) return
            host.shown = host.shown.filter(p => p !== popup)
            popup.close()
            popup.destroy()
        }
    }

    Component {
        id: dialog
        Popup {
            id: popup
            objectName: "word-error-report-dialog"
            property QtObject form: null
            readonly property var size: WordErrorReportLayout.formSize(parent ? parent.width : 0,
                parent ? parent.height : 0, Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0, false)
            anchors.centerIn: parent
            modal: true
            closePolicy: Popup.NoAutoClose
            padding: 0
            width: Math.min(size.maxWidth, parent ? parent.width : 0)
            height: Math.max(size.minHeight, Math.min(size.maxHeight, content.implicitHeight))
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.38) }
            background: Rectangle { radius: 16; color: "#FFFFFF" }
            contentItem: WordErrorReportDialog {
                id: content
                form: popup.form
                compact: false
                narrow: host.width < 600
            }
        }
    }

    Component {
        id: sheet
        Popup {
            id: popup
            objectName: "word-error-report-sheet"
            property QtObject form: null
            readonly property real keyboard: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
            readonly property var size: WordErrorReportLayout.formSize(parent ? parent.width : 0,
                parent ? parent.height : 0, keyboard, true)
            x: 0
            y: (parent ? parent.height : 0) - height - keyboardShift
            property real keyboardShift: keyboard
            Behavior on keyboardShift { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
            modal: true
            closePolicy: Popup.NoAutoClose
            padding: 0
            width: parent ? parent.width : 0
            height: Math.min(size.maxHeight, (parent ? parent.height : 0) - 80)
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.38) }
            background: Rectangle {
                color: "#FFFFFF"
                radius: 16
                // Only the top corners are rounded.
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
            }
            contentItem: WordErrorReportDialog {
                form: popup.form
                compact: true
                narrow: host.width < 600
            }
        }
    }
}
