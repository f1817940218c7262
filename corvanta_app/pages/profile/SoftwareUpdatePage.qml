import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.AppUpdate
import Corvanta.Profile

// The software update page: the running version, the check and its result. Embedded in the
// profile hub it has no bar of its own; pushed as a page it has the tool bar.
Rectangle {
    id: page
    objectName: "software-update-page"

    property var router: null
    property var routeState: null
    property bool embedded: false

    color: AppDesignTheme.canvas

    SoftwareUpdatePageState {
        id: pageState
        contextItem: page
    }
    Component.onCompleted: pageState.start()

    ToolPageAppBar {
        id: bar
        visible: !page.embedded
        width: parent.width
        height: visible ? implicitHeight : 0
        title: UiTexts.tr("common.software.update")
        backButtonKey: "software-update-back"
        onBack: if (page.router) page.router.maybePopAppPage()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            readonly property real margin: page.width >= 900 ? 32 : 20
            width: Math.min(760, page.width - 2 * margin)
            x: (page.width - width) / 2
            y: 20
            spacing: 16

            SettingsPageHeaderCard {
                Layout.fillWidth: true
                icon: "system_update"
                title: UiTexts.tr("common.check.updates")
                subtitle: UiTexts.tr("common.get.latest.versionExperienceFeatures")
            }
            Soft3DCard {
                objectName: "software-update-version-card"
                Layout.fillWidth: true
                implicitHeight: versionColumn.implicitHeight + 40
                ColumnLayout {
                    id: versionColumn
                    x: 20; y: 20
                    width: parent.width - 40
                    spacing: 8
                    RowLayout {
                        spacing: 8
                        PIcon { glyph: "info_outline"; size: 20; color: AppDesignTheme.primary }
                        Text {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: UiTexts.tr("current.version")
                            color: AppDesignTheme.textPrimary
                            font.pixelSize: AppFontSizes.s15
                            font.bold: true
                        }
                        PProgressSpinner { visible: pageState.loadingVersion; size: 16 }
                    }
                    Text {
                        objectName: "software-update-current-version"
                        textFormat: Text.PlainText
                        text: pageState.versionText
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s22
                        font.bold: true
                    }
                }
            }
            PButton {
                objectName: "software-update-check"
                Layout.fillWidth: true
                size: 2
                icon: pageState.checking ? undefined : "refresh"
                loading: pageState.checking
                label: pageState.checking ? UiTexts.tr("common.checked") : UiTexts.tr("common.check.updates")
                disabled: !pageState.canCheck
                onPressed: pageState.checkForUpdates()
            }
            Soft3DCard {
                objectName: "software-update-error"
                visible: pageState.errorText !== ""
                Layout.fillWidth: true
                implicitHeight: errorRow.implicitHeight + 32
                RowLayout {
                    id: errorRow
                    x: 16; y: 16
                    width: parent.width - 32
                    PIcon { glyph: "error_outline"; size: 20; color: AppDesignTheme.danger }
                    Text {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: pageState.errorText
                        color: AppDesignTheme.danger
                        font.pixelSize: AppFontSizes.s14
                        wrapMode: Text.Wrap
                    }
                }
            }
            Soft3DCard {
                objectName: pageState.resultIsNewer ? "software-update-available" : "software-update-latest"
                visible: pageState.hasResult
                Layout.fillWidth: true
                implicitHeight: resultColumn.implicitHeight + 40
                ColumnLayout {
                    id: resultColumn
                    x: 20; y: 20
                    width: parent.width - 40
                    spacing: 8
                    RowLayout {
                        spacing: 8
                        PIcon {
                            glyph: pageState.resultIsNewer ? "new_releases" : "check_circle"
                            size: 22
                            color: pageState.resultIsNewer ? AppDesignTheme.primary : AppDesignTheme.success
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: pageState.resultIsNewer ? UiTexts.tr("common.discover.new.version")
                                                          : UiTexts.tr("common.latest.version")
                            color: AppDesignTheme.textPrimary
                            font.pixelSize: AppFontSizes.s16
                            font.bold: true
                        }
                    }
                    Text {
                        objectName: "software-update-result-subtitle"
                        textFormat: Text.PlainText
                        // The version found, under either title: the title alone says whether it is newer.
                        text: pageState.latestLabel
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s14
                    }
                    Text {
                        visible: pageState.resultIsNewer && pageState.releaseNotes !== ""
                        textFormat: Text.PlainText
                        text: UiTexts.tr("common.updated.description")
                        color: AppDesignTheme.textPrimary
                        font.pixelSize: AppFontSizes.s14
                        font.bold: true
                    }
                    Text {
                        objectName: "software-update-notes"
                        visible: pageState.resultIsNewer && pageState.releaseNotes !== ""
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: pageState.releaseNotes
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s14
                        wrapMode: Text.Wrap
                    }
                    Text {
                        visible: pageState.resultIsNewer && pageState.publishedText !== ""
                        textFormat: Text.PlainText
                        text: pageState.publishedText
                        color: AppDesignTheme.textMuted
                        font.pixelSize: AppFontSizes.s13
                    }
                    PButton {
                        objectName: "software-update-download"
                        visible: pageState.resultIsNewer
                        Layout.fillWidth: true
                        icon: pageState.launching ? undefined : "download"
                        loading: pageState.launching
                        label: UiTexts.tr("common.download.immediately")
                        disabled: pageState.launching || !pageState.hasDownloadTarget
                        onPressed: pageState.launchUpdate()
                    }
                    Text {
                        visible: pageState.resultIsNewer && !pageState.hasDownloadTarget
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: UiTexts.tr("common.publication.list.yetConfiguredContact")
                        color: AppDesignTheme.textMuted
                        font.pixelSize: AppFontSizes.s13
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
