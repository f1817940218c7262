import QtQuick
import Tessera

// The kit's plain card: an optional title above a body, on a rounded, bordered and shadowed
// background. Padding comes from the Item-like padding properties below.
Item {
    id: root

    property Item title: null
    // The body: child when given, else content.
    property Item child: null
    property Item content: null
    property real padding: 16
    property real horizontalPadding: root.padding
    property real verticalPadding: root.padding
    property real leftPadding: root.horizontalPadding
    property real rightPadding: root.horizontalPadding
    property real topPadding: root.verticalPadding
    property real bottomPadding: root.verticalPadding
    // Unset: the theme's card surface.
    property var backgroundColor: undefined
    // {color, width} on all four sides; unset: no border.
    property var borderSide: undefined
    property real radius: 0
    // [{color, offsetX, offsetY, blur}]
    property var shadows: []

    readonly property Item body: root.child ? root.child : root.content
    readonly property real titleGap: PPanelLayout.cardTitleGap(root.title !== null)

    implicitWidth: Math.max(root.title ? root.title.implicitWidth : 0,
                            root.body ? root.body.implicitWidth : 0)
                   + root.leftPadding + root.rightPadding
    implicitHeight: column.height + root.topPadding + root.bottomPadding

    Repeater {
        model: root.shadows
        delegate: PDropShadow {
            required property var modelData
            anchors.fill: surface
            source: surface
            color: modelData.color
            horizontalOffset: modelData.offsetX || 0
            verticalOffset: modelData.offsetY || 0
            radius: modelData.blur || 0
            samples: Math.min(64, 2 * Math.ceil(modelData.blur || 0) + 1)
        }
    }

    Rectangle {
        id: surface
        objectName: "p-card-surface"
        anchors.fill: parent
        radius: root.radius
        color: PPanelLayout.cardBackground(root.backgroundColor,
                                           TesseraThemeProvider.data.surfaceCard)
        border.width: root.borderSide ? (root.borderSide.width || 0) : 0
        border.color: root.borderSide ? root.borderSide.color : "transparent"
    }

    Item {
        id: clipBox
        anchors.fill: parent
        clip: true

        Column {
            id: column
            x: root.leftPadding
            y: root.topPadding
            width: Math.max(0, root.width - root.leftPadding - root.rightPadding)
            spacing: 0

            Item {
                id: titleSlot
                objectName: "p-card-title"
                width: column.width
                height: root.title ? root.title.height : 0
                children: root.title ? [root.title] : []
            }

            Item {
                width: column.width
                height: root.titleGap
            }

            Item {
                id: bodySlot
                objectName: "p-card-body"
                width: column.width
                height: root.body ? root.body.height : 0
                children: root.body ? [root.body] : []
            }
        }
    }

    Binding {
        target: root.title
        property: "width"
        value: titleSlot.width
    }
    Binding {
        target: root.body
        property: "width"
        value: bodySlot.width
    }
}
