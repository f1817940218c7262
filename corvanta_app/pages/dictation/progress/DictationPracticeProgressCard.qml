import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage

// Position, accuracy and elapsed time; a tap opens the progress popup.
Item {
    id: root
    objectName: root.compact ? "dictation-compact-progress-metrics" : "dictation-progress-card"

    property DictationPageScope scope
    property bool embedded: true
    property bool compact: false

    readonly property color metricColor: root.scope && root.scope.wrongWordMode
                                         ? (AppDesignTheme.isDark ? "#E08A8A" : "#9C3F4A")
                                         : AppDesignTheme.textPrimary
    readonly property real pad: root.embedded ? 4 : 10

    implicitWidth: root.compact ? Math.max(240, metrics.implicitWidth) : 320
    implicitHeight: metrics.implicitHeight + 2 * root.pad

    component MetricItem: PText {
        property string metricName
        objectName: "dictation-progress-" + metricName
        color: root.metricColor
        textFormat: Text.PlainText
        font.pixelSize: TesseraThemeProvider.textScaler.px(15)
        font.weight: Font.DemiBold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        elide: Text.ElideNone
        maximumLineCount: 1
    }

    DictationSoftPanel {
        anchors.fill: parent
        visible: !root.embedded
        padding: 8
    }

    RowLayout {
        id: metrics
        anchors.verticalCenter: parent.verticalCenter
        x: root.embedded ? 0 : 8
        width: root.compact ? implicitWidth : root.width - 2 * x
        anchors.horizontalCenter: root.compact ? parent.horizontalCenter : undefined
        spacing: 16

        MetricItem {
            metricName: "position"
            text: root.scope ? root.scope.positionText : "0/0"
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: !root.compact
            Layout.preferredWidth: root.compact ? implicitWidth : 1
        }
        MetricItem {
            metricName: "accuracy"
            text: root.scope ? root.scope.accuracyText : "0.00%"
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: !root.compact
            Layout.preferredWidth: root.compact ? implicitWidth : 1
        }
        MetricItem {
            metricName: "elapsed"
            text: root.scope ? root.scope.elapsedLabel : ""
            horizontalAlignment: Text.AlignRight
            Layout.fillWidth: !root.compact
            Layout.preferredWidth: root.compact ? implicitWidth : 1
        }
    }

    MouseArea {
        objectName: "dictation-progress-popup-anchor"
        anchors.fill: metrics
        onClicked: popup.open()
    }

    DictationProgressPopup {
        id: popup
        scope: root.scope
    }
}
