import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// One line of a backup list: the time with its tags, the size and the actions when wide; the
// compact tags over the time, then the actions, below 480.
Item {
    id: root
    property string title: ""
    property string sizeText: ""
    property var tags: []
    property var compactTags: []
    property real actionWidth: 100
    property Component action: null
    readonly property real actionColumn: Math.max(100, root.actionWidth)
    readonly property bool wide: root.width >= 480

    implicitHeight: (root.wide ? wideRow.implicitHeight : narrowColumn.implicitHeight) + 16

    // Tags given as {text, severity}; small ones in 10-point text.
    component TagRow: Row {
        id: tagRow
        property var items: []
        property bool small: false
        spacing: 4
        Repeater {
            model: tagRow.items
            PTag {
                id: tag
                required property var modelData
                text: tagRow.small ? "" : tag.modelData.text
                severity: tag.modelData.severity
                child: tagRow.small ? smallText : null
                Component {
                    id: smallText
                    Text {
                        text: tag.modelData.text
                        textFormat: Text.PlainText
                        color: tag.contentColor
                        font.pixelSize: AppFontSizes.s10
                    }
                }
            }
        }
    }

    RowLayout {
        id: wideRow
        visible: root.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8
        // A tag that does not fit beside the time goes below it, never over the size.
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: root.title
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: AppFontSizes.s14
                color: AppDesignTheme.textPrimary
            }
            TagRow { items: root.tags }
        }
        Text {
            Layout.preferredWidth: 100
            text: root.sizeText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: AppFontSizes.s14
            color: AppDesignTheme.textSecondary
        }
        Loader {
            id: wideAction
            // A label longer than the column (another language, a larger font) widens it rather
            // than running past the panel's edge.
            Layout.preferredWidth: Math.max(root.actionColumn,
                                            wideAction.item ? wideAction.item.implicitWidth : 0)
            sourceComponent: root.wide ? root.action : null
        }
    }

    ColumnLayout {
        id: narrowColumn
        visible: !root.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6
        TagRow {
            items: root.compactTags.length > 0 ? root.compactTags : root.tags
            small: root.compactTags.length > 0
        }
        Text {
            text: root.title
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: AppFontSizes.s14
            color: AppDesignTheme.textPrimary
        }
        Loader {
            sourceComponent: root.wide ? null : root.action
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppDesignTheme.border
    }
}
