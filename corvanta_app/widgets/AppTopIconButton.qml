import QtQuick
import Tessera
import Corvanta.Shell

// The round 40 × 40 icon button of top toolbars. Without `actionable` it is drawn disabled.
// The default glyph is the rounded back arrow, drawn a little smaller and nudged left.
PButton {
    id: root

    // A Material glyph name or a Lucide code point; empty keeps the back arrow.
    property var glyph: ""
    property Component iconView: null
    property color backgroundColor: "transparent"
    property bool actionable: true

    readonly property bool defaultGlyph: root.iconView === null && (root.glyph === "" || root.glyph === undefined)

    icon: root.iconView !== null ? root.iconView : (root.defaultGlyph ? "arrow_back_ios_new" : root.glyph)
    iconOnly: true
    rounded: true
    text: true
    severity: PSeverity.Secondary
    disabled: !root.actionable
    foregroundColor: AppDesignTheme.textPrimary
    iconSize: root.defaultGlyph ? 21 : 24
    padding: ({ left: 0, top: 0, right: root.defaultGlyph ? 2 : 0, bottom: 0 })
    implicitWidth: 40
    implicitHeight: 40
    style: PButtonStyle {
        shape: PButtonStyle.Circle
        fixedSize: Qt.size(40, 40)
        backgroundColor: root.backgroundColor
        disabledBackgroundColor: root.backgroundColor
    }
}
