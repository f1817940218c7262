import QtQuick
import Tessera

// A small tonal chip with a text or a caller's item, coloured by severity. It reacts to taps
// only when a tap handler is connected.
PTagItem {
    id: root
    property string text: ""
    property Component child: null
    property int variant: PTagVariant.Tonal
    property real horizontalPadding: 8
    property real verticalPadding: 2
    property real leftPadding: root.horizontalPadding
    property real rightPadding: root.horizontalPadding
    property real topPadding: root.verticalPadding
    property real bottomPadding: root.verticalPadding
    // Below zero: the text's own width. Else a longer text is cut with an ellipsis.
    property real textMaximumWidth: -1

    dark: TesseraThemeProvider.dark
    implicitWidth: content.implicitWidth + root.leftPadding + root.rightPadding
    implicitHeight: content.implicitHeight + root.topPadding + root.bottomPadding

    Rectangle {
        objectName: "p-tag-chip"
        anchors.fill: parent
        color: root.fillColor
        radius: root.chipRadius
        border.width: root.hasBorder ? 1 : 0
        border.color: root.resolvedBorderColor
    }
    Rectangle {
        objectName: "p-tag-highlight"
        anchors.fill: parent
        visible: root.tappable
        radius: Math.min(root.highlightRadius, height / 2)
        color: Qt.rgba(root.contentColor.r, root.contentColor.g, root.contentColor.b, 0.12)
        opacity: tapArea.pressed ? 1 : tapArea.containsMouse ? 0.5 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 120
                easing.type: Easing.OutCubic
            }
        }
    }
    Row {
        id: content
        x: root.leftPadding
        y: root.topPadding

        PText {
            objectName: "p-tag-text"
            visible: root.child === null
            text: root.text
            width: root.textMaximumWidth >= 0 ? Math.min(implicitWidth, root.textMaximumWidth)
                                              : implicitWidth
            elide: Text.ElideRight
            color: root.contentColor
            font.pixelSize: TesseraThemeProvider.textScaler.px(12)
            font.weight: Font.DemiBold
        }
        Loader {
            sourceComponent: root.child
            // A child text takes the tag's text colour unless the caller binds its own.
            onLoaded: {
                if (item.color !== undefined)
                    item.color = Qt.binding(() => root.contentColor)
            }
        }
    }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: root.tappable
        hoverEnabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tap()
    }
}
