import QtQuick
import Tessera

// Children in rows that wrap at the item's width, `spacing` apart, runs `runSpacing` apart.
Item {
    id: root
    property real spacing: 8
    property real runSpacing: 6
    property bool centerCross: false
    // Items owned elsewhere (a caller's list) that join the row after the declared children.
    property list<Item> extraChildren

    onExtraChildrenChanged: {
        for (let i = 0; i < root.extraChildren.length; ++i)
            root.extraChildren[i].parent = root
    }

    readonly property var arrangement: PCardRules.wrapLayout(root.childSizes(false), root.width,
                                                             root.spacing, root.runSpacing,
                                                             root.centerCross)

    // The natural width is the one unwrapped run, so that it never depends on the width given.
    implicitWidth: PCardRules.wrapLayout(root.childSizes(true), 0, root.spacing, root.runSpacing,
                                         false).width
    implicitHeight: root.arrangement.height

    function childSizes(natural) {
        const sizes = []
        for (let i = 0; i < root.children.length; ++i) {
            const c = root.children[i]
            const shown = c.visible && !(c instanceof Repeater)
            sizes.push(!shown ? Qt.size(-1, -1)
                              : natural ? Qt.size(c.implicitWidth, c.implicitHeight)
                                        : Qt.size(c.width, c.height))
        }
        return sizes
    }

    onArrangementChanged: {
        const points = root.arrangement.positions
        for (let i = 0; i < root.children.length && i < points.length; ++i) {
            root.children[i].x = points[i].x
            root.children[i].y = points[i].y
        }
    }
}
