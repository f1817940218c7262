import QtQuick
import QtQuick.Controls.Basic
import Tessera

// The restyled toolkit slider and the stop-label row of a PSlider or PLabeledSlider. Every
// value comes from `logic`; `standardGeometry` pins the kit's standard sizes.
Column {
    id: root
    required property PSliderBase logic
    property string indicatorLabel: root.logic.label
    property bool standardGeometry: false
    readonly property alias slider: slider

    readonly property real trackHeight: root.standardGeometry ? 7 : root.logic.trackHeight
    readonly property real thumbRadius: root.standardGeometry ? 11 : root.logic.thumbRadius
    readonly property real thumbElevation: root.standardGeometry ? 7 : root.logic.thumbElevation
    readonly property real pressedElevation: root.standardGeometry ? 10
                                                                   : root.logic.pressedElevation
    readonly property real overlayRadius: root.standardGeometry ? 16 : root.logic.overlayRadius
    readonly property real padLeft: root.standardGeometry ? 0 : root.logic.paddingLeft
    readonly property real padRight: root.standardGeometry ? 0 : root.logic.paddingRight
    readonly property real padTop: root.standardGeometry ? 12 : root.logic.paddingTop
    readonly property real padBottom: root.standardGeometry ? 12 : root.logic.paddingBottom

    Slider {
        id: slider
        objectName: root.logic.sliderKey
        width: root.width
        from: root.logic.from
        to: root.logic.to
        stepSize: root.logic.stepSize
        snapMode: root.logic.stopsMode ? Slider.SnapAlways : Slider.NoSnap
        value: root.logic.position
        enabled: root.logic.interactive
        live: true
        leftPadding: root.padLeft
        rightPadding: root.padRight
        topPadding: root.padTop
        bottomPadding: root.padBottom
        implicitHeight: Math.max(root.thumbRadius * 2, root.trackHeight) + topPadding
                        + bottomPadding
        implicitWidth: 200

        onMoved: root.logic.moveTo(slider.value)
        // A caller that keeps its value puts the thumb back on it.
        onPressedChanged: if (!slider.pressed)
                              slider.value = Qt.binding(() => root.logic.position)

        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + (slider.availableHeight - height) / 2
            width: slider.availableWidth
            height: root.trackHeight

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: root.logic.resolvedInactiveTrackColor
            }
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: height / 2
                color: root.logic.resolvedActiveTrackColor
            }
            Repeater {
                model: root.logic.stopsMode ? root.logic.stopCount : 0
                delegate: Rectangle {
                    required property int index
                    readonly property real along: root.logic.stopCount > 1
                                                  ? index / (root.logic.stopCount - 1) : 0
                    width: Math.min(2, root.trackHeight)
                    height: width
                    radius: width / 2
                    x: along * parent.width - width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    color: along <= slider.visualPosition ? root.logic.resolvedActiveTickMarkColor
                                                          : root.logic.resolvedInactiveTickMarkColor
                }
            }
        }

        // Zero wide, so the thumb's centre runs the whole track and a press maps straight to
        // its position along the track.
        handle: Item {
            x: slider.leftPadding + slider.visualPosition * slider.availableWidth
            y: slider.topPadding + slider.availableHeight / 2
            width: 0
            height: 0

            Rectangle {
                objectName: "p-slider-overlay"
                width: root.overlayRadius * 2
                height: width
                radius: width / 2
                x: -width / 2
                y: -height / 2
                color: root.logic.resolvedOverlayColor
                visible: slider.pressed || slider.hovered
            }
            PDropShadow {
                anchors.fill: thumb
                source: thumb
                verticalOffset: (slider.pressed ? root.pressedElevation : root.thumbElevation) / 3
                radius: slider.pressed ? root.pressedElevation : root.thumbElevation
                samples: 21
                color: "#40000000"
                visible: radius > 0
            }
            Rectangle {
                id: thumb
                objectName: "p-slider-thumb"
                width: root.thumbRadius * 2
                height: width
                radius: width / 2
                x: -width / 2
                y: -height / 2
                color: root.logic.resolvedThumbColor
            }
            Rectangle {
                objectName: "p-slider-indicator"
                visible: slider.pressed && root.indicatorLabel !== ""
                color: root.logic.resolvedThumbColor
                radius: 6
                width: indicatorText.implicitWidth + 12
                height: indicatorText.implicitHeight + 6
                x: -width / 2
                y: -root.thumbRadius - height - 6
                PText {
                    id: indicatorText
                    anchors.centerIn: parent
                    text: root.indicatorLabel
                    color: TesseraThemeProvider.data.primaryColorText
                    font.pixelSize: TesseraThemeProvider.textScaler.px(13)
                }
            }
        }
    }

    Item {
        objectName: "p-slider-stop-labels"
        visible: root.logic.showsStopLabels
        width: root.width
        height: visible ? 24 : 0

        Repeater {
            model: root.logic.showsStopLabels ? root.logic.stopCount : 0
            delegate: Item {
                id: stopLabel
                required property int index
                readonly property int revision: root.logic.revision
                readonly property var labelStyle: root.logic.stopLabelStyleAt(stopLabel.index,
                                                                              stopLabel.revision)
                objectName: root.logic.stopLabelKeyAt(stopLabel.index, stopLabel.revision)
                width: labelText.implicitWidth + 8
                height: 24
                x: root.logic.stopLabelX(stopLabel.index, root.width, stopLabel.width,
                                         stopLabel.revision)

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: stopArea.pressed ? Qt.rgba(0, 0, 0, 0.06)
                                            : (stopArea.containsMouse ? Qt.rgba(0, 0, 0, 0.03)
                                                                      : "transparent")
                }
                PText {
                    id: labelText
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    anchors.topMargin: 2
                    anchors.bottomMargin: 2
                    text: root.logic.stopLabelAt(stopLabel.index, stopLabel.revision)
                    color: stopLabel.labelStyle.color
                    font.pixelSize: TesseraThemeProvider.textScaler.px(stopLabel.labelStyle.pixelSize)
                    font.weight: stopLabel.labelStyle.weight
                    horizontalAlignment: stopLabel.index === 0 ? Text.AlignLeft
                                         : (stopLabel.index === root.logic.stopCount - 1
                                            ? Text.AlignRight : Text.AlignHCenter)
                    verticalAlignment: Text.AlignVCenter
                }
                MouseArea {
                    id: stopArea
                    anchors.fill: parent
                    enabled: root.logic.interactive
                    hoverEnabled: enabled
                    onClicked: root.logic.tapStop(stopLabel.index)
                }
            }
        }
    }
}
