import QtQuick
import Tessera

// The form text field, sized by PSize, with an optional prefix icon.
PInputTextState {
    id: root
    property string placeholder: ""
    // An icon name (Material glyph) or an item to show before the text.
    property var icon: undefined
    property int maxLength: -1
    property int keyboardType: Qt.ImhNone
    property var inputFormatters: null
    property int textCapitalization: Qt.ImhNone
    readonly property alias field: field

    implicitWidth: 200
    implicitHeight: root.minHeight
    inGroup: corners.inGroup
    // A field disabled while it is being typed into hands its focus to this scope, and Qt
    // refuses to take tab focus from the focused item: it goes once the focus has moved on.
    activeFocusOnTab: !root.disabled || root.activeFocus

    PGroupAwareCorners { id: corners; item: root; radius: 6 }

    PDropShadow {
        objectName: "p-input-text-shadow"
        visible: root.shadowVisible
        anchors.fill: box
        source: box
        verticalOffset: 1
        radius: 4
        samples: 9
        color: Qt.rgba(0x11 / 255, 0x18 / 255, 0x27 / 255, 0.06)
    }
    PButtonSurface {
        id: box
        objectName: "p-input-text-box"
        anchors.fill: parent
        fillColor: root.backgroundColor
        borderColor: root.borderColor
        borderWidth: 1
        borderLeft: corners.borderLeft
        radiusTopLeft: corners.topLeft
        radiusTopRight: corners.topRight
        radiusBottomRight: corners.bottomRight
        radiusBottomLeft: corners.bottomLeft
        Behavior on fillColor { enabled: !root.inGroup; ColorAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Behavior on borderColor { enabled: !root.inGroup; ColorAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }

    Row {
        id: content
        anchors.fill: parent
        leftPadding: prefixIcon.visible ? 10 : 0
        spacing: prefixIcon.visible ? 6 : 0
        PIcon {
            id: prefixIcon
            visible: typeof root.icon === "string" && root.icon !== ""
            glyph: visible ? root.icon : ""
            size: 18
            color: root.hintColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            width: content.width - content.leftPadding - (prefixIcon.visible ? 18 + 6 : 0)
            height: content.height
            PTextInputField {
                id: field
                objectName: "p-input-text-field"
                anchors.fill: parent
                leftPadding: root.paddingHorizontal
                rightPadding: root.paddingHorizontal
                topPadding: root.paddingVertical
                bottomPadding: root.paddingVertical
                controller: root.effectiveController
                enabled: !root.disabled
                focus: true
                color: root.textColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(root.fontSize)
                maximumLength: root.maxLength > 0 ? root.maxLength : 32767
                inputMethodHints: root.keyboardType | root.textCapitalization
                validator: root.inputFormatters
                onEdited: text => root.changed(text)
                onAccepted: root.submitted(field.text)
                onActiveFocusChanged: root.setFieldFocus(field.activeFocus)
            }
            PText {
                objectName: "p-input-text-hint"
                visible: field.text === "" && !field.inputMethodComposing
                anchors.fill: parent
                leftPadding: root.paddingHorizontal
                rightPadding: root.paddingHorizontal
                verticalAlignment: Text.AlignVCenter
                sourceText: root.placeholder
                translate: true
                color: root.hintColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(root.fontSize)
                lineHeight: 1.5
                elide: Text.ElideRight
            }
        }
    }
}
