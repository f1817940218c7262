import QtQuick
import QtQuick.Layouts
import Tessera

// A title and a value badge over a slider of the kit's standard geometry.
// Handler: onChanged(value).
PLabeledSliderBase {
    id: root

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.width
        spacing: root.spacing

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            PText {
                objectName: "p-labeled-slider-title"
                text: root.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.titleStyle.color !== undefined ? root.titleStyle.color
                                                           : TesseraThemeProvider.data.textColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(
                    root.titleStyle.pixelSize !== undefined ? root.titleStyle.pixelSize : 14)
                font.weight: root.titleStyle.weight !== undefined ? root.titleStyle.weight
                                                                  : Font.Normal
                Layout.fillWidth: true
            }
            Rectangle {
                objectName: "p-labeled-slider-value"
                implicitWidth: valueLabel.implicitWidth + root.valuePaddingLeft
                               + root.valuePaddingRight
                implicitHeight: valueLabel.implicitHeight + root.valuePaddingTop
                                + root.valuePaddingBottom
                color: root.valueTextDecoration.color !== undefined
                       ? root.valueTextDecoration.color : "transparent"
                radius: root.valueTextDecoration.radius !== undefined
                        ? root.valueTextDecoration.radius : 0
                border.width: root.valueTextDecoration.borderWidth !== undefined
                              ? root.valueTextDecoration.borderWidth : 0
                border.color: root.valueTextDecoration.borderColor !== undefined
                              ? root.valueTextDecoration.borderColor : "transparent"

                PText {
                    id: valueLabel
                    x: root.valuePaddingLeft
                    y: root.valuePaddingTop
                    text: root.valueText
                    color: root.valueTextStyle.color !== undefined
                           ? root.valueTextStyle.color : TesseraThemeProvider.data.textColor
                    font.pixelSize: TesseraThemeProvider.textScaler.px(
                        root.valueTextStyle.pixelSize !== undefined ? root.valueTextStyle.pixelSize : 14)
                    font.weight: root.valueTextStyle.weight !== undefined
                                 ? root.valueTextStyle.weight : Font.Normal
                }
            }
        }

        PSliderTrack {
            logic: root
            standardGeometry: true
            indicatorLabel: root.indicatorLabel
            Layout.fillWidth: true
        }
    }
}
