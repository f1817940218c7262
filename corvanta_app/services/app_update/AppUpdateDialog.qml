import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.AppUpdate

// The body of the update dialog over the whole window: a card on a window of at least 600 × 500,
// else the page itself. Its state comes from showAppUpdateDialog.
Item {
    id: root

    property var dialog: null
    property AppUpdateDialogState dialogState:
        typeof appUpdateDialogState !== "undefined" ? appUpdateDialogState : null
    readonly property Item window: root.dialog && root.dialog.parent ? root.dialog.parent : null
    readonly property bool card: root.window
                                 && AppUpdateRules.useCardLayout(root.window.width, root.window.height)
    readonly property bool dark: AppDesignTheme.isDark

    objectName: "app-update-fullscreen-page"
    width: root.window ? root.window.width : 800
    height: root.window ? root.window.height : 600

    Connections {
        target: root.dialogState
        function onCloseRequested() { if (root.dialog) root.dialog.done(true) }
    }
    Connections {
        target: root.dialog
        ignoreUnknownSignals: true
        function onClosed() { if (root.dialogState) root.dialogState.dismissed() }
    }

    Rectangle {
        objectName: "app-update-fullscreen-background"
        anchors.fill: parent
        color: root.card ? Qt.rgba(0, 0, 0, 0.35) : AppDesignTheme.surface
        // Soft glows behind the content; they take no input.
        Rectangle {
            width: 240; height: 240; radius: 120
            x: -60; y: -60
            color: "#7cc4ff"
            opacity: root.dark ? 0.12 : 0.25
        }
        Rectangle {
            width: 240; height: 240; radius: 120
            x: parent.width - 180; y: parent.height - 180
            color: "#8ee6c4"
            opacity: root.dark ? 0.12 : 0.25
        }
    }

    Rectangle {
        id: frame
        anchors.centerIn: parent
        width: root.card ? Math.min(480, root.width - 48) : root.width
        height: root.card ? Math.min(column.implicitHeight + 48, root.height - 48) : root.height
        radius: root.card ? 24 : 0
        color: root.card ? AppDesignTheme.surface : "transparent"

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: root.card ? 24 : 0
            contentWidth: width
            contentHeight: column.implicitHeight
            // Centred when it fits, scrolling when the window is too low.
            topMargin: Math.max(0, (height - column.implicitHeight) / 2)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: column
                width: Math.min(420, scroller.width - 32)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 72
                    implicitHeight: 72
                    Image {
                        id: illustration
                        anchors.fill: parent
                        source: AppUpdateRules.illustrationUrl()
                        fillMode: Image.PreserveAspectFit
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: illustration.status !== Image.Ready
                        radius: 18
                        gradient: Gradient {
                            GradientStop { position: 0; color: "#3b82f6" }
                            GradientStop { position: 1; color: "#14b8a6" }
                        }
                        PIcon { anchors.centerIn: parent; glyph: "rocket_launch"; size: 36; color: "white" }
                    }
                }
                Text {
                    objectName: "app-update-title"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: UiTexts.tr("common.discover.new.version")
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: AppFontSizes.s20
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: badge.implicitWidth + 20
                    implicitHeight: badge.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(0.23, 0.51, 0.96, 0.14)
                    Text {
                        id: badge
                        objectName: "app-update-version-badge"
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.dialogState ? root.dialogState.versionLabel : ""
                        color: "#2563eb"
                        font.pixelSize: AppFontSizes.s14
                        font.bold: true
                    }
                }
                Text {
                    objectName: "app-update-notes"
                    Layout.fillWidth: true
                    Layout.maximumWidth: 340
                    Layout.alignment: Qt.AlignHCenter
                    textFormat: Text.PlainText
                    text: root.dialogState ? root.dialogState.notesText : ""
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s14
                    wrapMode: Text.Wrap
                }
                PButton {
                    objectName: "app-update-primary-btn"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: root.card ? 280 : 250
                    Layout.preferredHeight: 46
                    label: UiTexts.tr("common.download.immediately")
                    loading: root.dialogState ? root.dialogState.installing : false
                    disabled: !root.dialogState || !root.dialogState.primaryEnabled
                    onPressed: root.dialogState.install()
                }
                PButton {
                    objectName: "app-update-download-package-btn"
                    Layout.alignment: Qt.AlignHCenter
                    severity: PSeverity.Info
                    text: true
                    label: UiTexts.tr("common.download.package")
                    onPressed: root.dialogState.openDownloadPage()
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    visible: root.dialogState && !root.dialogState.mandatory
                    spacing: 12
                    PButton {
                        objectName: "app-update-never-show-btn"
                        severity: PSeverity.Secondary
                        outlined: true
                        label: UiTexts.tr("common.do.not.remind")
                        disabled: root.dialogState && root.dialogState.installing
                        onPressed: root.dialogState.neverShowAgain()
                    }
                    PButton {
                        objectName: "app-update-later-btn"
                        severity: PSeverity.Secondary
                        outlined: true
                        label: UiTexts.tr("common.later")
                        disabled: root.dialogState && root.dialogState.installing
                        onPressed: root.dialogState.later()
                    }
                }
                Text {
                    objectName: "app-update-message"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: root.dialogState ? root.dialogState.message : ""
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s13
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
