import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The cloud file chooser's content and its decline action; the dialog builds them once it opens.
// A row's button closes the dialog with the row's index, the decline button with nothing.
QtObject {
    id: host

    property var rows: []
    property int fileCount: 0

    readonly property Component content: Component {
        Item {
            id: column
            objectName: "practice-data-cloud-import-dialog"
            property var dialog: null
            readonly property real screenWidth: column.Window.width > 0 ? column.Window.width : 800
            readonly property real screenHeight: column.Window.height > 0 ? column.Window.height : 600
            implicitWidth: Math.max(280, Math.min(620, column.screenWidth - 48))
            implicitHeight: Math.max(220, Math.min(560, column.screenHeight * 0.62))

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                Text {
                    Layout.fillWidth: true
                    text: UiTexts.tr("common.sync.cloud.dataDevicePrompt")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: AppFontSizes.s14
                }
                Text {
                    objectName: "practice-data-cloud-import-count"
                    Layout.fillWidth: true
                    text: UiTexts.tr("select.cloud.backup.filesPrompt", [host.fileCount])
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s13
                }
                ListView {
                    objectName: "practice-data-cloud-import-list"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: host.rows
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Item {
                        required property var modelData
                        required property int index
                        width: ListView.view.width
                        height: 56
                        ColumnLayout {
                            anchors.left: parent.left
                            anchors.right: importButton.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: AppDesignTheme.textPrimary
                                font.pixelSize: AppFontSizes.s14
                            }
                            Text {
                                Layout.fillWidth: true
                                text: modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: AppDesignTheme.textSecondary
                                font.pixelSize: AppFontSizes.s12
                            }
                        }
                        PButton {
                            id: importButton
                            objectName: "practice-data-cloud-import-row-" + index
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            label: UiTexts.tr("import.and.use")
                            severity: PSeverity.Info
                            size: PSize.Small
                            onPressed: if (column.dialog) column.dialog.done(index)
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: AppDesignTheme.border
                        }
                    }
                }
            }
        }
    }

    readonly property Component actions: Component {
        Item {
            id: actionsRow
            property var dialog: null
            implicitWidth: decline.implicitWidth
            implicitHeight: decline.implicitHeight
            PButton {
                id: decline
                objectName: "practice-data-cloud-import-decline"
                anchors.right: parent.right
                label: UiTexts.tr("common.do.not.syncNow")
                text: true
                onPressed: if (actionsRow.dialog) actionsRow.dialog.done(null)
            }
        }
    }
}
