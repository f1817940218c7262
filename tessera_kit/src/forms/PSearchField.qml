import QtQuick
import QtQuick.Controls.Basic
import Tessera

// The rounded search box with a search icon and a clear button, or its read-only preview.
PSearchFieldState {
    id: root
    property var focusNode: null
    property string placeholder: ""
    property var textStyle: null
    property real radius: 14
    readonly property alias field: field

    implicitWidth: 240
    implicitHeight: 40
    inGroup: corners.inGroup
    focused: field.activeFocus

    Component.onCompleted: if (root.autofocus && root.editable) field.forceActiveFocus()

    PGroupAwareCorners { id: corners; item: root; radius: root.radius }
    PTapOutsideWatcher {
        item: root
        active: field.activeFocus
        onTappedOutside: root.tapOutside()
    }

    PDropShadow {
        objectName: "p-search-field-shadow"
        visible: root.shadowVisible
        anchors.fill: box
        source: box
        verticalOffset: 4
        radius: 10
        samples: 21
        color: "#0C000000"
    }
    PButtonSurface {
        id: box
        objectName: "p-search-field-box"
        anchors.fill: parent
        fillColor: TesseraThemeProvider.data.surfaceCard
        borderColor: root.focusBorderWidth > 0 ? TesseraThemeProvider.data.primaryColor
                                               : TesseraThemeProvider.data.surfaceBorder
        borderWidth: root.focusBorderWidth > 0 ? root.focusBorderWidth : 1
        borderLeft: corners.borderLeft
        radiusTopLeft: corners.topLeft
        radiusTopRight: corners.topRight
        radiusBottomRight: corners.bottomRight
        radiusBottomLeft: corners.bottomLeft
    }

    Row {
        objectName: "p-search-field-preview"
        visible: !root.editable
        anchors.fill: parent
        leftPadding: 16
        rightPadding: 16
        spacing: 8
        PIcon {
            glyph: "search"
            size: 18
            color: TesseraThemeProvider.data.textSecondaryColor
            anchors.verticalCenter: parent.verticalCenter
        }
        PText {
            width: parent.width - 32 - 18 - 8
            anchors.verticalCenter: parent.verticalCenter
            sourceText: root.placeholder
            translate: true
            color: TesseraThemeProvider.data.textSecondaryColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(13)
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
    }

    Item {
        visible: root.editable
        anchors.fill: parent
        Item {
            id: prefix
            width: 42
            height: parent.height
            PIcon {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                glyph: "search"
                size: 18
                color: TesseraThemeProvider.data.textSecondaryColor
            }
        }
        PTextInputField {
            id: field
            objectName: "p-search-field-input"
            anchors.left: prefix.right
            anchors.right: clearButton.visible ? clearButton.left : parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            controller: root.effectiveController
            enabled: root.editable
            focus: true
            font.pixelSize: TesseraThemeProvider.textScaler.px(root.textStyle && root.textStyle.fontSize ? root.textStyle.fontSize : 16)
            font.weight: Font.Medium
            color: root.textStyle && root.textStyle.color ? root.textStyle.color
                                                          : TesseraThemeProvider.data.textColor
            inputMethodHints: Qt.ImhNoPredictiveText
            onEdited: text => root.changed(text)
            onAccepted: root.submitted(field.text)
        }
        PText {
            objectName: "p-search-field-hint"
            visible: field.text === "" && !field.inputMethodComposing
            anchors.fill: field
            verticalAlignment: Text.AlignVCenter
            sourceText: root.placeholder
            translate: true
            color: TesseraThemeProvider.data.textSecondaryColor
            font.pixelSize: field.font.pixelSize
            font.weight: Font.Medium
            lineHeight: 1.25
            elide: Text.ElideRight
        }
        Item {
            id: clearButton
            objectName: "p-search-field-clear"
            visible: root.clearVisible
            anchors.right: parent.right
            width: 34
            height: parent.height
            Accessible.role: Accessible.Button
            Accessible.name: clearTip.text
            Accessible.onPressAction: root.pressClear()
            PToolTip {
                visible: clearArea.containsMouse
                text: clearTip.text
            }
            PText { id: clearTip; visible: false; sourceText: "清除搜索"; translate: true }
            PIcon {
                anchors.centerIn: parent
                glyph: "close"
                size: 16
                color: TesseraThemeProvider.data.textSecondaryColor
            }
            MouseArea {
                id: clearArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.pressClear()
            }
        }
    }
}
