import QtQuick
import QtQuick.Shapes
import Tessera

// The kit's circular progress indicator: a ring over a track, spinning without a value.
Item {
    id: root
    property var value
    property real size: 24
    property real strokeWidth: 4
    property var color
    property var semanticLabel
    property var semanticValue

    readonly property var fraction: PProgressLogic.spinnerFraction(root.value)
    readonly property bool indeterminate: root.fraction === undefined
    readonly property color ringColor: PProgressLogic.colorOr(
        root.color, TesseraThemeProvider.components.progressColor)
    readonly property string accessibleLabel: TesseraLocalization.revision >= 0
        ? TesseraLocalization.resolve(PProgressLogic.spinnerLabelSource(root.semanticLabel))
        : ""
    readonly property string accessibleValue: PProgressLogic.spinnerSemanticValue(
                                                  root.value, root.semanticValue)

    implicitWidth: root.size
    implicitHeight: root.size

    Accessible.role: Accessible.ProgressBar
    Accessible.name: root.accessibleLabel
    Accessible.description: root.accessibleValue

    component Ring: Shape {
        id: ring
        property color stroke
        property real sweep: 360
        anchors.fill: parent
        ShapePath {
            strokeColor: ring.stroke
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: Math.max(0, (root.width - root.strokeWidth) / 2)
                radiusY: Math.max(0, (root.height - root.strokeWidth) / 2)
                startAngle: -90
                sweepAngle: ring.sweep
            }
        }
    }

    Ring {
        stroke: TesseraThemeProvider.data.surface200
    }
    Ring {
        objectName: "p-progress-spinner-ring"
        stroke: root.ringColor
        sweep: root.indeterminate ? 90 : 360 * root.fraction

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.indeterminate && root.visible
        }
    }
}
