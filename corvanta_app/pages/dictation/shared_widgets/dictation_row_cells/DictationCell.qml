import QtQuick
import Corvanta.Shell

// The generic cell of an answer row: a box with the theme's background, an optional border and
// a tap target around one child.
Rectangle {
    id: root

    default property alias content: inner.data
    property real fixedHeight: 40
    // NaN: none. With one the cell grows with its content up to fixedHeight when that is larger.
    property real minimumHeight: NaN
    property real inset: 0
    property bool bordered: false
    property color backgroundColour: "transparent"
    property real cornerRadius: 8
    property int contentAlignment: Qt.AlignCenter
    property bool tappable: false

    signal tapped()

    readonly property bool hasMinimum: !isNaN(minimumHeight)
    implicitHeight: hasMinimum
        ? Math.max(minimumHeight, fixedHeight > minimumHeight
                   ? Math.min(fixedHeight, inner.childrenRect.height + 2 * inset)
                   : inner.childrenRect.height + 2 * inset)
        : fixedHeight
    radius: cornerRadius
    color: backgroundColour.a > 0 ? backgroundColour
        : AppDesignTheme.isDark ? AppDesignTheme.resolveAlpha(AppDesignTheme.surface, 0.74, 0.74) : Qt.rgba(1, 1, 1, 0.76)
    border.width: bordered ? 1 : 0
    border.color: AppDesignTheme.resolveAlpha(AppDesignTheme.border, 0.82, 0.82)

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.inset
    }

    TapHandler {
        enabled: root.tappable
        onTapped: root.tapped()
    }
}
