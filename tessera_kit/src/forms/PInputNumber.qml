import QtQuick
import Tessera

// The number field: a plain box, or with `label` the labelled stepper (label, minus, number,
// suffix, plus).
PInputNumberState {
    id: root
    property var textStyle: null
    property int textAlign: TextInput.AlignLeft
    property bool expands: false
    property var inputFormatters: null
    property real minHeight: 40
    property bool bordered: true
    property string suffix: ""
    property var fontSize: undefined
    property string stepperKey: ""
    readonly property bool stepper: root.label !== ""
    readonly property Item field: root.stepper ? stepperField : plainField

    implicitWidth: root.stepper ? stepperRow.implicitWidth : 120
    implicitHeight: root.stepper ? 40 : Math.max(root.minHeight, plainField.implicitHeight)
    focused: root.field.activeFocus

    PGroupAwareCorners { id: corners; item: root; radius: 8 }
    PTapOutsideWatcher {
        item: root.field
        active: root.field.activeFocus
        onTappedOutside: root.commit()
    }

    // The plain field.
    PButtonSurface {
        objectName: "p-input-number-box"
        visible: !root.stepper
        anchors.fill: parent
        fillColor: TesseraThemeProvider.data.surface0
        borderColor: !root.bordered ? "transparent"
                     : root.focused ? TesseraThemeProvider.data.primaryColor
                                    : TesseraThemeProvider.data.surface200
        borderWidth: root.bordered ? 1 : 0
        borderLeft: corners.borderLeft
        radiusTopLeft: corners.topLeft
        radiusTopRight: corners.topRight
        radiusBottomRight: corners.bottomRight
        radiusBottomLeft: corners.bottomLeft
        Behavior on borderColor { enabled: !corners.inGroup; ColorAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }
    PTextInputField {
        id: plainField
        objectName: "p-input-number-field"
        visible: !root.stepper
        enabled: !root.stepper
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: root.expands ? parent.height : implicitHeight
        leftPadding: 12
        rightPadding: 12
        topPadding: 10
        bottomPadding: 10
        focus: !root.stepper
        controller: root.controller
        horizontalAlignment: root.textAlign
        color: root.textStyle && root.textStyle.color ? root.textStyle.color
                                                      : TesseraThemeProvider.data.textColor
        font.pixelSize: TesseraThemeProvider.textScaler.px(root.textStyle && root.textStyle.fontSize ? root.textStyle.fontSize : 14)
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        validator: root.inputFormatters
        onEdited: text => root.textEdited(text)
        onAccepted: root.commit()
    }

    // The labelled stepper.
    Row {
        id: stepperRow
        visible: root.stepper
        anchors.fill: parent
        spacing: 12
        PText {
            objectName: "p-input-number-label"
            width: Math.max(0, stepperRow.width - pill.width - 12)
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font.pixelSize: TesseraThemeProvider.textScaler.px(root.fontSize !== undefined ? root.fontSize : 17)
            elide: Text.ElideRight
        }
        Rectangle {
            id: pill
            objectName: root.stepperKey
            width: pillRow.implicitWidth
            height: 40
            radius: 8
            color: TesseraThemeProvider.data.surfaceCard
            border.width: 1
            border.color: TesseraThemeProvider.data.surfaceBorder
            Row {
                id: pillRow
                anchors.fill: parent
                StepButton {
                    objectName: "p-input-number-minus"
                    glyph: "remove"
                    tip: root.minusTooltip
                    active: root.minusEnabled
                    onActivated: root.decrease()
                }
                Rectangle {
                    width: 1; height: 22; anchors.verticalCenter: parent.verticalCenter
                    color: TesseraThemeProvider.data.surfaceBorder
                }
                Item {
                    width: 48
                    height: 40
                    PTextInputField {
                        id: stepperField
                        objectName: "p-input-number-stepper-field"
                        enabled: root.stepper
                        y: 1.5
                        width: 48
                        height: 38
                        focus: root.stepper
                        controller: root.controller
                        horizontalAlignment: TextInput.AlignHCenter
                        color: root.textStyle && root.textStyle.color
                               ? root.textStyle.color : TesseraThemeProvider.data.textColor
                        font.pixelSize: TesseraThemeProvider.textScaler.px(
                            root.textStyle && root.textStyle.fontSize
                            ? root.textStyle.fontSize
                            : root.fontSize !== undefined ? root.fontSize : 16)
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        validator: root.inputFormatters
                        onEdited: text => root.textEdited(text)
                        onAccepted: root.commit()
                    }
                }
                PText {
                    visible: root.suffix !== ""
                    y: 1.5
                    height: 40
                    verticalAlignment: Text.AlignVCenter
                    rightPadding: 4
                    text: root.suffix
                    color: TesseraThemeProvider.data.textSecondaryColor
                    font.pixelSize: TesseraThemeProvider.textScaler.px(root.fontSize !== undefined ? root.fontSize : 16)
                }
                Rectangle {
                    width: 1; height: 22; anchors.verticalCenter: parent.verticalCenter
                    color: TesseraThemeProvider.data.surfaceBorder
                }
                StepButton {
                    objectName: "p-input-number-plus"
                    glyph: "add"
                    tip: root.plusTooltip
                    active: root.plusEnabled
                    onActivated: root.increase()
                }
            }
        }
    }

    component StepButton: Item {
        id: step
        property string glyph
        property string tip
        property bool active
        signal activated()
        width: 40
        height: 40
        PButton {
            anchors.centerIn: parent
            icon: step.glyph
            iconOnly: true
            text: true
            size: PSize.Normal
            severity: PSeverity.Primary
            tooltip: step.tip
            semanticLabel: step.tip
            disabled: !step.active
            foregroundColor: step.active ? TesseraThemeProvider.data.primaryColor
                                         : Qt.rgba(TesseraThemeProvider.data.textSecondaryColor.r,
                                                   TesseraThemeProvider.data.textSecondaryColor.g,
                                                   TesseraThemeProvider.data.textSecondaryColor.b,
                                                   0.35)
            onPressed: step.activated()
        }
    }
}
