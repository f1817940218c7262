import QtQuick
import QtQuick.Layouts
import Tessera

// A linear progress bar: a pill-shaped track with a left-aligned fill, or the endless sweep
// when there is no value, and optionally the percentage on top.
Item {
    id: root
    property var value
    property bool valueIsFraction: false
    property bool showValue: false
    property string severity: "primary"
    property var color
    property var trackColor

    readonly property var fraction: PProgressLogic.barFraction(root.value, root.valueIsFraction)
    readonly property bool indeterminate: root.fraction === undefined
    readonly property string label: PProgressLogic.barLabel(root.value, root.valueIsFraction)

    implicitWidth: 120
    implicitHeight: 5
    Layout.fillWidth: true
    clip: true

    Accessible.role: Accessible.ProgressBar
    Accessible.description: root.label

    Rectangle {
        objectName: "p-progress-track"
        anchors.fill: parent
        radius: root.height / 2
        color: PProgressLogic.colorOr(root.trackColor, TesseraThemeProvider.data.surface200)
    }
    Rectangle {
        objectName: "p-progress-fill"
        visible: !root.indeterminate
        width: root.indeterminate ? 0 : root.width * root.fraction
        height: root.height
        // Qt 6.4 clips only to rectangles, so the fill rounds its own ends.
        radius: Math.min(width, height) / 2
        // The primary bar is the theme's accent, read from the theme so that it follows a change.
        color: PProgressLogic.colorOr(root.color, root.severity.toLowerCase() === "primary"
                                      ? TesseraThemeProvider.data.primaryColor
                                      : TesseraColors.severityColor(root.severity))
    }
    Loader {
        anchors.fill: parent
        active: root.indeterminate
        sourceComponent: PIndeterminateFill {}
    }
    PText {
        objectName: "p-progress-label"
        anchors.centerIn: parent
        visible: root.showValue && root.label.length > 0
        text: root.label
        color: PProgressLogic.barLabelColor(root.fraction, TesseraThemeProvider.data.textColor)
        font.pixelSize: TesseraThemeProvider.textScaler.px(PProgressLogic.barLabelPixelSize(root.height))
        font.weight: Font.DemiBold
    }
}
