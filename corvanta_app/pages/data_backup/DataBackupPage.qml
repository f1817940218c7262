import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Startup
import Corvanta.DataBackup

// The data backup tool page ("/home/data-backup"): the account's cloud files and its local
// backups, side by side from 900 pixels and as two tabs below. Every action runs one at a time
// through the page state.
Rectangle {
    id: page
    objectName: "data-backup-page"

    property var router: null
    property var routeState: null
    // A state made elsewhere (the view tests); else the page's own.
    property var givenState: null
    readonly property var pageState: page.givenState ? page.givenState : ownState
    // The wide profile hub's: back clears its selection instead of leaving the page.
    property var backAction: null

    color: AppDesignTheme.canvas

    DataBackupPageState {
        id: ownState
        view: page
        router: page.givenState ? null : page.router
    }

    AppResponsiveContext {
        id: responsive
        width: page.Window.width > 0 ? page.Window.width : page.width
    }

    function handleBack() {
        if (page.backAction)
            page.backAction()
        else if (page.router && page.router.canPopAppPage())
            page.router.popAppPage()
        else if (page.router)
            page.router.go(ToolDestination.route(ToolDestination.Overview))
    }

    AppStartupLoadingPage {
        anchors.fill: parent
        visible: !page.pageState.initialized
        message: "loading.page.data"
        backAction: () => page.handleBack()
    }

    Component {
        id: loadingState
        DataBackupFeatureHistoryLoading { text: UiTexts.tr("loading.page.data") }
    }
    Component {
        id: cloudContent
        Column {
            width: parent ? parent.width : 0
            Loader {
                width: parent.width
                active: page.pageState.loadingUser || page.pageState.loadingCloud
                visible: active
                sourceComponent: loadingState
            }
            DataBackupFeatureToolEmptyText {
                width: parent.width
                visible: !page.pageState.loadingUser && !page.pageState.hasUser
                text: UiTexts.tr("common.please.login.cloudData")
            }
            DataBackupFeatureHistoryErrorText {
                width: parent.width
                visible: page.pageState.hasUser && !page.pageState.loadingUser
                         && !page.pageState.loadingCloud && page.pageState.cloudError !== ""
                retry: () => page.pageState.reloadCloud()
            }
            DataBackupFeatureToolEmptyText {
                objectName: "data-backup-cloud-empty"
                width: parent.width
                visible: page.pageState.hasUser && !page.pageState.loadingUser
                         && !page.pageState.loadingCloud && page.pageState.cloudError === ""
                         && page.pageState.cloudRows.length === 0
                text: UiTexts.tr("backup.files.currently.availableCloud")
            }
            Column {
                width: parent.width
                visible: page.pageState.hasUser && !page.pageState.loadingUser
                         && !page.pageState.loadingCloud && page.pageState.cloudError === ""
                         && page.pageState.cloudRows.length > 0
                Repeater {
                    model: page.pageState.cloudRows
                    // Each row is made over the frames after the list arrives, in its place.
                    delegate: Loader {
                        id: cloudSlot
                        required property var modelData
                        required property int index
                        width: parent ? parent.width : 0
                        asynchronous: true
                        sourceComponent: DataBackupFeatureBackupFileRow {
                            id: cloudRow
                            readonly property int index: cloudSlot.index
                            readonly property var modelData: cloudSlot.modelData
                            objectName: "data-backup-cloud-row-" + index
                            width: cloudSlot.width
                            title: modelData.title
                            sizeText: modelData.sizeText
                            tags: modelData.tags
                            compactTags: modelData.compactTags
                            actionWidth: 100
                            action: Component {
                                DataBackupFeatureBackupIconAction {
                                    objectName: "data-backup-cloud-download-" + cloudRow.index
                                    label: UiTexts.tr("common.go.download")
                                    icon: "download"
                                    tooltip: UiTexts.tr("common.download.and.use")
                                    severity: PSeverity.Info
                                    action: () => page.pageState.downloadCloud(cloudRow.index)
                                }
                            }
                        }
                    }
                }
                DataBackupFeaturePanelLimitHint {
                    width: parent.width
                    text: UiTexts.tr("common.showing.up.n10Pieces")
                }
            }
        }
    }
    Component {
        id: localContent
        Column {
            width: parent ? parent.width : 0
            Loader {
                width: parent.width
                active: page.pageState.loadingLocal && page.pageState.localRows.length === 0
                visible: active
                sourceComponent: loadingState
            }
            DataBackupFeatureHistoryErrorText {
                width: parent.width
                visible: page.pageState.localError !== ""
                text: UiTexts.tr("common.no.local.backupFiles")
                retry: () => page.pageState.reloadLocal()
            }
            DataBackupFeatureToolEmptyText {
                objectName: "data-backup-local-empty"
                width: parent.width
                visible: !page.pageState.loadingLocal && page.pageState.localError === ""
                         && page.pageState.localRows.length === 0
                text: UiTexts.tr("current.account.data.localBackupFile")
            }
            Column {
                width: parent.width
                visible: page.pageState.localError === "" && page.pageState.localRows.length > 0
                Repeater {
                    model: page.pageState.localRows
                    delegate: Loader {
                        id: localSlot
                        required property var modelData
                        required property int index
                        width: parent ? parent.width : 0
                        asynchronous: true
                        sourceComponent: DataBackupFeatureBackupFileRow {
                            id: localRow
                            readonly property int index: localSlot.index
                            readonly property var modelData: localSlot.modelData
                            objectName: "data-backup-local-row-" + index
                            width: localSlot.width
                            title: modelData.title
                            sizeText: modelData.sizeText
                            tags: modelData.tags
                            compactTags: modelData.compactTags
                            actionWidth: page.pageState.localActionWidth
                            readonly property bool labels: localRow.wide || localRow.width >= 380
                            action: modelData.isCurrent ? backupAction : rowActions
                            Component {
                                id: backupAction
                                DataBackupFeatureBackupIconAction {
                                    objectName: "data-backup-current-backup"
                                    label: UiTexts.tr("backup.label")
                                    icon: "backup"
                                    tooltip: UiTexts.tr("backup.current.data")
                                    severity: PSeverity.Info
                                    action: () => page.pageState.backupCurrentData()
                                }
                            }
                            Component {
                                id: rowActions
                                Row {
                                    spacing: 4
                                    DataBackupFeatureBackupIconAction {
                                        objectName: "data-backup-local-use-" + localRow.index
                                        label: localRow.labels ? UiTexts.tr("common.use") : ""
                                        icon: "restore"
                                        tooltip: UiTexts.tr("common.use.this.backupWarning")
                                        severity: PSeverity.Info
                                        action: () => page.pageState.restoreLocal(localRow.index)
                                    }
                                    DataBackupFeatureBackupIconAction {
                                        objectName: "data-backup-local-export-" + localRow.index
                                        label: localRow.labels ? UiTexts.tr("export.label") : ""
                                        icon: "file_download"
                                        tooltip: UiTexts.tr("local.export")
                                        severity: PSeverity.Info
                                        action: () => page.pageState.exportLocal(localRow.index)
                                    }
                                    DataBackupFeatureBackupIconAction {
                                        objectName: "data-backup-local-delete-" + localRow.index
                                        icon: "delete"
                                        tooltip: UiTexts.tr("common.remove.backup")
                                        severity: PSeverity.Danger
                                        action: () => page.pageState.deleteLocal(localRow.index)
                                    }
                                }
                            }
                        }
                    }
                }
                DataBackupFeaturePanelLimitHint {
                    width: parent.width
                    text: UiTexts.tr("common.daily.retain.recentDays")
                }
            }
        }
    }

    Component {
        id: cloudPanel
        DataBackupFeatureBackupFilesPanel {
            objectName: "data-backup-cloud-panel"
            title: "cloud.historical.files"
            subtitle: "common.download.will.overwriteAccountData"
            illustration: "assets/app_images/data_backup/cloud_backup_illustration.webp"
            illustrationKey: "data-backup-cloud-illustration"
            tableHeader: Component { DataBackupFeatureBackupTableHeader { actionWidth: 100 } }
            content: cloudContent
        }
    }
    Component {
        id: localPanel
        DataBackupFeatureBackupFilesPanel {
            objectName: "data-backup-local-panel"
            title: "local.backup.documents"
            subtitle: "common.exported.local.backupImportedFiles"
            illustration: "assets/app_images/data_backup/local_backup_illustration.webp"
            illustrationKey: "data-backup-local-illustration"
            menu: Component {
                PButton {
                    objectName: "data-backup-import"
                    label: UiTexts.tr("local.import")
                    icon: "upload"
                    severity: PSeverity.Help
                    size: PSize.Medium
                    disabled: page.pageState.operationRunning
                    onPressed: page.pageState.importFile()
                }
            }
            tableHeader: Component {
                DataBackupFeatureBackupTableHeader { actionWidth: page.pageState.localActionWidth }
            }
            content: localContent
        }
    }

    ToolNavigationShell {
        anchors.fill: parent
        visible: page.pageState.initialized
        destination: ToolDestination.DataBackup

        Item {
            anchors.fill: parent

            ToolPageAppBar {
                id: appBar
                objectName: "data-backup-primary-toolbar"
                width: parent.width
                title: "data.backup"
                backButtonKey: "data-backup-back-button"
                onBack: page.handleBack()
                showRefresh: true
                refreshing: page.pageState.anyLoading
                refreshTooltip: "common.refresh.backup.list"
                onRefresh: if (!page.pageState.anyLoading) page.pageState.load()
            }

            ProgressBar {
                id: userBar
                anchors.top: appBar.bottom
                width: parent.width
                height: 3
                visible: page.pageState.loadingUser
                indeterminate: true
            }

            Item {
                objectName: "data-backup-desktop-body"
                visible: !responsive.isMobileNav
                anchors.top: userBar.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 20
                // The two panels are made over the frames after the page's.
                RowLayout {
                    anchors.fill: parent
                    spacing: 30
                    Loader {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        active: !responsive.isMobileNav
                        asynchronous: true
                        sourceComponent: cloudPanel
                        onLoaded: item.maxHeight = Qt.binding(() => height)
                    }
                    Loader {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        active: !responsive.isMobileNav
                        asynchronous: true
                        sourceComponent: localPanel
                        onLoaded: item.maxHeight = Qt.binding(() => height)
                    }
                }
            }

            Flickable {
                id: mobileBody
                objectName: "data-backup-mobile-body"
                visible: responsive.isMobileNav
                anchors.top: userBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                contentWidth: mobileBody.width
                contentHeight: mobileColumn.implicitHeight + 24
                clip: true
                Column {
                    id: mobileColumn
                    x: 12
                    y: 12
                    width: mobileBody.width - 24
                    spacing: 12
                    PTabMenu {
                        objectName: "data-backup-mobile-tab-menu"
                        width: parent.width
                        height: 50
                        activeIndex: page.pageState.mobileTab
                        items: [
                            PMenuNode { key: "cloud-files"; label: UiTexts.tr("cloud.files") },
                            PMenuNode { key: "local-files"; label: UiTexts.tr("local.files") }
                        ]
                        onChange: index => page.pageState.mobileTab = index
                    }
                    Loader {
                        width: parent.width
                        active: responsive.isMobileNav
                        sourceComponent: page.pageState.mobileTab === 0 ? cloudPanel : localPanel
                    }
                }
            }
        }
    }
}
