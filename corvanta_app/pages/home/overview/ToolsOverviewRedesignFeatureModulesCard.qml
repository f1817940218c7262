import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Home

// The ten shortcuts in as many even columns as the width holds, wrapping onto further rows:
// a sideways row hid its last shortcuts from a mouse without a horizontal wheel.
Item {
    id: root
    objectName: "tools-feature-modules-card"

    property var learningData: ({})
    property bool loading: false
    signal open(int destination)

    readonly property var modules: UiI18n.catalogRevision >= 0
        ? ToolsOverviewFeatureModules.modules(root.learningData, root.loading) : []

    readonly property int columns: ToolsOverviewFeatureModules.columnCount(root.width,
                                                                            root.modules.length)

    implicitHeight: grid.implicitHeight

    Grid {
        id: grid
        width: parent.width
        columns: root.columns
        rowSpacing: 12

        // By count: new figures (the summary loading after the first frame) change the cells'
        // texts in place; a new list would make the cells again, unplaced until the next
        // layout, and a click meanwhile would land on the wrong shortcut.
        Repeater {
            model: root.modules.length
            delegate: Item {
                id: cell
                required property int index
                readonly property var modelData: root.modules[cell.index]
                objectName: "tools-feature-module-" + cell.modelData.id
                width: grid.width / root.columns
                implicitHeight: column.implicitHeight
                height: implicitHeight

                Accessible.role: Accessible.Button
                Accessible.name: UiTexts.tr(cell.modelData.labelKey)
                Accessible.onPressAction: root.open(cell.modelData.target)

                Column {
                    id: column
                    width: parent.width
                    spacing: 4
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 58
                        height: 58
                        Rectangle {
                            // The accent ring: 4 wide, radius half the box less 2.
                            anchors.centerIn: parent
                            width: 54
                            height: 54
                            radius: 27
                            color: "transparent"
                            border.width: 4
                            border.color: Qt.alpha(cell.modelData.accent, 0.15)
                        }
                        PIcon {
                            anchors.centerIn: parent
                            glyph: cell.modelData.icon
                            size: 24
                            color: cell.modelData.accent
                        }
                    }
                    Text {
                        objectName: "tools-feature-module-label-" + cell.modelData.id
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: UiTexts.tr(cell.modelData.labelKey)
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: AppFontSizes.s13
                        font.weight: Font.DemiBold
                        color: AppDesignTheme.textPrimary
                    }
                    Text {
                        objectName: "tools-feature-module-subtitle-" + cell.modelData.id
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: cell.modelData.subtitleIsKey
                              ? UiTexts.tr(cell.modelData.subtitle, cell.modelData.subtitleArgs)
                              : cell.modelData.subtitle
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: AppFontSizes.s11
                        color: AppDesignTheme.textMuted
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.open(cell.modelData.target)
                }
            }
        }
    }
}
