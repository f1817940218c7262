import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Profile

// One legal document in an embedded web view under the tool bar, with a thin loading bar, an
// error view with reload, and the system browser always one press away.
Rectangle {
    id: root

    // A LegalDocumentType: 0 the user agreement, 1 the privacy policy.
    property int documentType: 0

    objectName: pageState.pageKey
    color: AppDesignTheme.surface

    function tr(key, args) { return UiTexts.tr(key, args) }

    LegalDocumentPageState {
        id: pageState
        documentType: root.documentType
    }
    Component.onDestruction: pageState.dispose()

    ToolPageAppBar {
        id: bar
        width: parent.width
        title: "online.agreement"
        backButtonKey: "legal-document-back"
        onBack: if (AppNavigation.router) AppNavigation.router.popAppPage()
        actions: [
            PButton {
                objectName: "legal-document-external-browser"
                icon: "open_in_new"
                iconOnly: true
                text: true
                severity: PSeverity.Secondary
                tooltip: "common.open.in.system.browser"
                semanticLabel: "common.open.in.system.browser"
                onPressed: pageState.openInExternalBrowser()
            },
            Item { implicitWidth: 8; implicitHeight: 1 }
        ]
    }

    Item {
        id: body
        objectName: "legal-document-body"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Rectangle {
            anchors.fill: parent
            color: AppDesignTheme.surface
        }

        // A reload builds a new view, which loads the address afresh.
        Repeater {
            model: [pageState.reloadCount]
            delegate: LegalDocumentView {
                objectName: "legal-doc-view-" + modelData
                width: body.width
                height: body.height
                address: pageState.address
                onLoadStart: pageState.onLoadStart()
                onLoadStop: pageState.onLoadStop()
                onError: text => pageState.onError(text)
            }
        }

        Rectangle {
            id: errorView
            objectName: "legal-document-error-view"
            visible: pageState.hasError
            anchors.fill: parent
            color: AppDesignTheme.surface

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12

                PIcon {
                    Layout.alignment: Qt.AlignHCenter
                    glyph: "warning_amber"
                    size: 48
                    color: "#F59E0B"
                }
                Text {
                    objectName: "legal-document-error-title"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s16
                    font.weight: Font.DemiBold
                    color: AppDesignTheme.textPrimary
                    text: root.tr("legal.page.load.incomplete")
                }
                Text {
                    objectName: "legal-document-error-text"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s13
                    color: "#64748B"
                    text: root.tr("legal.page.load.limited", [pageState.errorText])
                }
                Row {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    spacing: 12
                    PButton {
                        objectName: "legal-document-reload"
                        outlined: true
                        icon: "refresh"
                        label: "common.reload"
                        onPressed: pageState.reload()
                    }
                    PButton {
                        objectName: "legal-document-open-in-browser"
                        icon: "open_in_new"
                        label: "common.open.in.browser"
                        onPressed: pageState.openInExternalBrowser()
                    }
                }
            }
        }

        Item {
            objectName: "legal-document-loading-bar"
            visible: pageState.loadingBarShown
            anchors.top: parent.top
            width: parent.width
            height: 2.5
            clip: true

            Rectangle {
                anchors.fill: parent
                color: AppDesignTheme.surface
                opacity: 0.3
            }
            PIndeterminateFill {
                anchors.fill: parent
                color: "#2D73F3"
            }
        }
    }
}
