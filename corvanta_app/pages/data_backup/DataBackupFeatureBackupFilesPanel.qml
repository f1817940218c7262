import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta.Shell

// A framed backup list: illustration, title and subtitle, the optional menu control, the table
// header and the content. With a maximum height the content scrolls inside the panel.
DataBackupFeatureToolPanel {
    id: root
    property string title: ""
    property string subtitle: ""
    property string illustration: ""
    property string illustrationKey: ""
    property Component menu: null
    property Component tableHeader: null
    property Component content: null
    property real maxHeight: -1
    readonly property bool wide: root.width >= 480
    readonly property bool limited: root.maxHeight > 0

    implicitHeight: root.limited ? root.maxHeight
                                 : header.implicitHeight + headerLoader.implicitHeight
                                   + contentLoader.implicitHeight + 32 + 24

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        ColumnLayout {
            id: header
            Layout.fillWidth: true
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Image {
                    objectName: root.illustrationKey
                    Layout.preferredWidth: root.wide ? 146 : 92
                    Layout.preferredHeight: root.wide ? 146 : 92
                    source: AppAssetPaths.assetUrl(root.illustration)
                    fillMode: Image.PreserveAspectFit
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        text: UiTexts.tr(root.title)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.bold: true
                        font.pixelSize: root.wide ? AppFontSizes.s21 : AppFontSizes.s18
                        color: AppDesignTheme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: UiTexts.tr(root.subtitle)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: root.wide ? 4 : 6
                        lineHeight: 1.4
                        font.pixelSize: root.wide ? AppFontSizes.s13 : AppFontSizes.s12
                        color: AppDesignTheme.textSecondary
                    }
                    Loader {
                        visible: root.wide && root.menu !== null
                        sourceComponent: root.wide ? root.menu : null
                    }
                }
            }
            Loader {
                Layout.alignment: Qt.AlignRight
                visible: !root.wide && root.menu !== null
                sourceComponent: root.wide ? null : root.menu
            }
        }

        Loader {
            id: headerLoader
            Layout.fillWidth: true
            sourceComponent: root.tableHeader
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: root.limited
            Layout.preferredHeight: root.limited ? -1 : contentLoader.implicitHeight
            contentWidth: scroller.width
            contentHeight: contentLoader.implicitHeight
            interactive: root.limited
            clip: root.limited
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
            }
            Loader {
                id: contentLoader
                width: scroller.width
                sourceComponent: root.content
            }
        }
    }
}
