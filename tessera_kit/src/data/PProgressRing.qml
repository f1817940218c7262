import QtQuick
import Tessera

// An animated ring gauge of a percentage with the number and a caption in its centre.
Item {
    id: root
    property real value: 0
    property real size: 150
    property string label: ""
    property int duration: 650
    readonly property alias state: ringState

    readonly property var theme: TesseraThemeProvider.data
    readonly property var colors: ringState.colorsOf(root.theme, TesseraThemeProvider.dark)
    implicitWidth: root.size
    implicitHeight: root.size

    Accessible.role: Accessible.ProgressBar
    Accessible.name: TesseraLocalization.revision >= 0
                     ? TesseraLocalization.resolve(root.label, true) : ""
    Accessible.description: ringState.accessibleValue

    PProgressRingState {
        id: ringState
        value: root.value
        size: root.size
        onAnimateRequested: (from, to) => {
            animation.stop()
            animation.from = from
            animation.to = to
            animation.start()
        }
    }

    NumberAnimation {
        id: animation
        target: ringState
        property: "shown"
        duration: root.duration
        easing.type: Easing.OutCubic
    }

    PProgressRingPainter {
        id: painter
        objectName: "p-progress-ring-painter"
        anchors.fill: parent
        progress: ringState.shown / 100
        strokeWidth: ringState.strokeWidth
        trackColor: root.colors.track
        primaryColor: root.colors.primary
        gradientEndColor: root.colors.gradientEnd
        shadowColor: root.colors.shadow
    }

    Column {
        anchors.centerIn: parent
        spacing: ringState.captionGap
        PText {
            objectName: "p-progress-ring-value"
            anchors.horizontalCenter: parent.horizontalCenter
            text: ringState.percentText
            color: root.colors.number
            font.pixelSize: TesseraThemeProvider.textScaler.px(ringState.numberPixelSize)
            font.weight: Font.Bold
            lineHeight: 1
        }
        PText {
            objectName: "p-progress-ring-label"
            visible: root.label !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            sourceText: root.label
            translate: true
            color: root.colors.caption
            font.pixelSize: TesseraThemeProvider.textScaler.px(ringState.captionPixelSize)
            font.weight: Font.DemiBold
            lineHeight: 1
        }
    }
}
