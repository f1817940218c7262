import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The standard alert dialog of showAppDialog.
AppDialogFrame {
    id: root

    property var title: undefined
    property Component contentComponent: null
    property Component actionsComponent: null
    property var maxWidth: undefined

    readonly property real contentLimit: AppDialogLayout.contentMaxWidth(root.maxWidth)
    readonly property real dialogLimit: AppDialogLayout.dialogMaxWidth(root.maxWidth)
    readonly property bool titleIsText: typeof root.title === "string"

    contentItem: AppOverlayPointerInterceptor {
        Rectangle {
            id: surface
            objectName: "app-dialog-surface"
            width: Math.min(column.implicitWidth + 48, root.dialogLimit,
                            Math.max(0, (root.parent ? root.parent.width : 0) - 80))
            height: column.implicitHeight + 44
            implicitWidth: width
            implicitHeight: height
            radius: 12
            color: TesseraThemeProvider.data.surface0
            border.width: 1
            border.color: TesseraThemeProvider.data.surfaceBorder

            ColumnLayout {
                id: column
                x: 24
                y: 20
                width: surface.width - 48
                spacing: 16

                PText {
                    objectName: "app-dialog-title"
                    visible: root.titleIsText
                    text: root.titleIsText ? root.title : ""
                    textFormat: Text.PlainText
                    font.pixelSize: TesseraThemeProvider.textScaler.px(20)
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Loader {
                    active: !root.titleIsText && root.title !== undefined && root.title !== null
                    sourceComponent: active ? root.title : null
                    Layout.fillWidth: true
                }
                Loader {
                    id: contentLoader
                    objectName: "app-dialog-content"
                    sourceComponent: root.contentComponent
                    Layout.fillWidth: true
                    Layout.maximumWidth: root.contentLimit
                    onLoaded: if (item.hasOwnProperty("dialog")) item.dialog = root
                }
                Loader {
                    objectName: "app-dialog-actions"
                    active: root.actionsComponent !== null
                    sourceComponent: root.actionsComponent
                    Layout.alignment: Qt.AlignRight
                    onLoaded: if (item.hasOwnProperty("dialog")) item.dialog = root
                }
            }
        }
    }
}
