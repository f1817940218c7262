import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationPage

// The bar at the top of the dictation page: back, the progress (or the listening title) and
// the side actions, compact on phones and wide from 600.
Item {
    id: root

    property DictationPageScope scope
    property var enableDesktopPanelsAction: null

    readonly property string layout: root.scope ? root.scope.topBarLayout : "compact"
    readonly property bool listenOnly: root.scope ? root.scope.listenOnly : false

    implicitHeight: 44

    component BackButton: AppTopIconButton {
        objectName: "dictation-back-button"
        tooltip: UiTexts.tr("common.back.to.vocabulary")
        onPressed: if (root.scope) root.scope.exit()
    }

    component ListeningTitle: RowLayout {
        spacing: 8
        PText {
            objectName: "dictation-listening-title"
            text: root.scope ? root.scope.listeningTitle : ""
            textFormat: Text.PlainText
            font.pixelSize: TesseraThemeProvider.textScaler.px(17)
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }
        PText {
            objectName: "dictation-listening-elapsed-time"
            text: "· " + (root.scope ? root.scope.elapsedLabel : "")
            textFormat: Text.PlainText
            font.pixelSize: TesseraThemeProvider.textScaler.px(13)
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.layout === "compact" ? compactBar : wideBar
    }

    Component {
        id: compactBar
        RowLayout {
            objectName: "dictation-compact-top-bar"
            spacing: 0
            BackButton {}
            Item { Layout.preferredWidth: root.listenOnly ? 14 : 20 }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Loader {
                    anchors.fill: parent
                    active: root.listenOnly
                    sourceComponent: ListeningTitle {}
                }
                DictationPracticeProgressCard {
                    visible: !root.listenOnly && root.scope !== null && root.scope.showProgressTimer
                    anchors.centerIn: parent
                    scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
                    scope: root.scope
                    embedded: true
                    compact: true
                }
            }
            Item { Layout.preferredWidth: root.listenOnly ? 14 : 20 }
            DictationCollapsedMenu {
                scope: root.scope
                enableDesktopPanelsAction: root.enableDesktopPanelsAction
            }
        }
    }

    Component {
        id: wideBar
        RowLayout {
            objectName: "dictation-wide-top-bar"
            spacing: 0
            BackButton {}
            Item { Layout.preferredWidth: 14 }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Loader {
                    width: Math.min(parent.width, 800)
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: root.listenOnly ? listeningTitle : summary
                }
            }
            Item { Layout.preferredWidth: 20 }
            AppTopIconButton {
                objectName: "dictation-listening-word-list-button"
                visible: root.listenOnly
                glyph: "format_list_bulleted"
                tooltip: UiTexts.tr("common.thesaurus.list")
                onPressed: {
                    if (typeof root.enableDesktopPanelsAction === "function")
                        root.enableDesktopPanelsAction()
                    if (root.scope) root.scope.openWordListPanel()
                }
            }
            Item { visible: root.listenOnly; Layout.preferredWidth: 8 }
            Item { Layout.preferredWidth: 12 }
            DictationCollapsedMenu {
                visible: root.layout === "wideMenu"
                scope: root.scope
                enableDesktopPanelsAction: root.enableDesktopPanelsAction
            }
            Row {
                objectName: "dictation-wide-action-buttons"
                visible: root.layout === "wideButtons"
                spacing: 8
                PButton {
                    objectName: "dictation-wide-panel-action"
                    label: UiTexts.tr("common.panel")
                    severity: PSeverity.Info
                    soft: true
                    onPressed: if (root.scope) root.scope.openStudyPanel()
                }
                PButton {
                    objectName: "dictation-wide-display-action"
                    label: UiTexts.tr("common.show")
                    severity: PSeverity.Help
                    soft: true
                    onPressed: if (root.scope) root.scope.openSettingsTab(2, false)
                }
                PButton {
                    objectName: "dictation-wide-mode-action"
                    label: UiTexts.tr("common.model")
                    severity: PSeverity.Warning
                    soft: true
                    onPressed: if (root.scope) root.scope.openSettingsTab(1, false)
                }
                PButton {
                    objectName: "dictation-feedback-action"
                    label: UiTexts.tr("feedback.label")
                    severity: PSeverity.Danger
                    soft: true
                    onPressed: if (root.scope) root.scope.openWordErrorReport()
                }
            }
        }
    }

    Component {
        id: listeningTitle
        ListeningTitle {}
    }
    Component {
        id: summary
        DictationPracticeProgressSummary { scope: root.scope }
    }
}
