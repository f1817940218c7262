import QtQuick
import Tessera

// The card around a chart: white (the card surface when dark), a thin border, a soft shadow.
Item {
    id: root
    // The content: `child`, or items declared inside the panel.
    property Item child: null
    default property alias contentData: container.data
    property real padding: 16
    readonly property Item contentItem: child ? child
                                              : (container.children.length > 0
                                                 ? container.children[0] : null)

    readonly property var theme: TesseraThemeProvider.data
    readonly property bool dark: TesseraThemeProvider.dark
    implicitWidth: (contentItem ? contentItem.implicitWidth : 0) + 2 * padding
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + 2 * padding

    onChildChanged: if (child) child.parent = container

    PDropShadow {
        anchors.fill: card
        source: card
        verticalOffset: 4
        radius: 14
        samples: 29
        color: PChartLook.panelShadow(root.dark)
    }

    Rectangle {
        id: card
        objectName: "p-chart-panel-card"
        anchors.fill: parent
        radius: 12
        color: PChartLook.panelFill(root.theme, root.dark)
        border.width: 1
        border.color: root.theme.surfaceBorder
    }

    Item {
        id: container
        x: root.padding
        y: root.padding
        width: Math.max(0, root.width - 2 * root.padding)
        height: Math.max(0, root.height - 2 * root.padding)
    }

    Binding {
        target: root.contentItem
        when: root.contentItem !== null
        property: "width"
        value: container.width
    }
}
