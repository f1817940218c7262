import QtQuick
import QtQuick.Shapes
import Tessera
import Corvanta.Shell

// A 58 px ring: the track at 15 % and the arc from 12 o'clock clockwise by the ratio.
Rectangle {
    id: ring

    property real ratio: 0
    property string label: ""
    property color ringColor: AppDesignTheme.primary

    width: 58
    height: 58
    radius: width / 2
    color: AppDesignTheme.isDark ? AppDesignTheme.surfaceElevated : "white"
    border.width: AppDesignTheme.isDark ? 0 : 1
    border.color: Qt.rgba(0, 0, 0, 0.04)

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: 4
            strokeColor: Qt.rgba(ring.ringColor.r, ring.ringColor.g, ring.ringColor.b, 0.15)
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.width / 2 - 2
                radiusY: ring.height / 2 - 2
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeWidth: 4
            strokeColor: ring.ringColor
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.width / 2 - 4
                radiusY: ring.height / 2 - 4
                startAngle: -90
                sweepAngle: Math.max(0, Math.min(1, ring.ratio)) * 360
            }
        }
    }

    Text {
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: ring.label
        color: ring.ringColor
        font.bold: true
        font.pixelSize: ring.label.indexOf("/") >= 0 ? AppFontSizes.s10 : AppFontSizes.s14
    }
}
