import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.Startup

// What the start-up is doing and its last error, with a way back to the login. Shown by the
// loading page after 30 s of start-up.
Rectangle {
    id: root
    objectName: "app-startup-diagnostic-banner"

    property var signInAgainAction: null

    function tr(key, args) { return UiTexts.tr(key, args) }

    readonly property color textColor: AppDesignTheme.isDark ? "#FFDAD6" : "#410002"
    width: 360
    height: Math.min(360, content.implicitHeight + 28)
    radius: 14
    color: AppDesignTheme.isDark ? "#93000A" : "#FFDAD6"
    border.color: Qt.rgba(0, 0, 0, 0.08)

    Flickable {
        anchors.fill: parent
        anchors.margins: 14
        contentHeight: content.implicitHeight
        clip: true

        Column {
            id: content
            width: parent.width
            spacing: 4

            TextEdit {
                width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.Wrap
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                selectionColor: TesseraThemeProvider.components.selectionColor
                font.bold: true; color: root.textColor
                text: root.tr("startup.loading.diagnostic.title")
            }
            TextEdit {
                width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.Wrap
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                selectionColor: TesseraThemeProvider.components.selectionColor
                color: root.textColor
                textFormat: TextEdit.PlainText
                text: root.tr("startup.loading.diagnostic.stage", [AppStartupProgress.message])
            }
            TextEdit {
                visible: AppStartupProgress.stageKey !== ""
                width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.Wrap
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                selectionColor: TesseraThemeProvider.components.selectionColor
                color: root.textColor
                textFormat: TextEdit.PlainText
                text: root.tr("startup.loading.diagnostic.stageKey", [AppStartupProgress.stageKey])
            }
            TextEdit {
                width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.Wrap
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                selectionColor: TesseraThemeProvider.components.selectionColor
                color: root.textColor
                textFormat: TextEdit.PlainText
                text: root.tr("startup.loading.diagnostic.stageElapsed", [AppStartupProgress.stageElapsedText])
            }
            TextEdit {
                width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.Wrap
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                selectionColor: TesseraThemeProvider.components.selectionColor
                color: root.textColor
                textFormat: TextEdit.PlainText
                text: root.tr("startup.loading.diagnostic.totalElapsed", [AppStartupProgress.totalElapsedText])
            }
            TextEdit {
                width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.Wrap
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                selectionColor: TesseraThemeProvider.components.selectionColor
                color: root.textColor
                text: root.tr("startup.loading.diagnostic.lastError")
            }
            TextEdit {
                objectName: "app-startup-diagnostic-text"
                width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.WrapAnywhere
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                selectionColor: TesseraThemeProvider.components.selectionColor
                color: root.textColor
                font.family: "monospace"
                textFormat: TextEdit.PlainText
                text: AppStartupProgress.diagnosticText !== "" ? AppStartupProgress.diagnosticText
                                                              : root.tr("startup.loading.diagnostic.noError")
            }
            Item {
                width: parent.width
                height: signIn.implicitHeight
                PButton {
                    id: signIn
                    objectName: "app-startup-diagnostic-sign-in-again"
                    anchors.right: parent.right
                    text: true
                    icon: "login"
                    label: root.tr("startup.loading.diagnostic.signInAgain")
                    foregroundColor: root.textColor
                    onPressed: if (typeof root.signInAgainAction === "function") root.signInAgainAction()
                }
            }
        }
    }
}
