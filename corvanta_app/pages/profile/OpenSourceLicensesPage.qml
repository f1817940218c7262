import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Profile

// The licences of the components bundled in the application, headed by its name, version and
// copyright lines.
Rectangle {
    id: page
    objectName: "open-source-licenses-page"

    property var router: null
    property var routeState: null
    // The version row's text; a page opened on its own reads the version itself.
    property string versionText: about.versionText

    color: AppDesignTheme.canvas

    AboutAgreementsContentState { id: about }
    Component.onCompleted: about.start()

    // The component whose licence text is open, or -1 for the list.
    property int openIndex: -1
    readonly property var openComponent: page.openIndex >= 0 ? about.components[page.openIndex] : null

    ToolPageAppBar {
        id: bar
        width: parent.width
        title: "common.openSourceLicenses"
        // A component's name is data: shown as it is.
        plainTitle: page.openComponent ? page.openComponent.name : ""
        backButtonKey: "open-source-licenses-back"
        onBack: {
            if (page.openIndex >= 0)
                page.openIndex = -1
            else if (page.router)
                page.router.maybePopAppPage()
        }
    }

    ListView {
        id: licenceText
        objectName: "open-source-license-text"
        visible: page.openIndex >= 0
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(760, parent.width - 40)
        anchors.horizontalCenter: parent.horizontalCenter
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: 10
        model: page.openIndex >= 0 ? about.licenceParagraphs(page.openIndex) : []
        header: Item { width: 1; height: 16 }
        footer: Item { width: 1; height: 24 }
        delegate: Text {
            required property string modelData
            width: licenceText.width
            textFormat: Text.PlainText
            text: modelData
            wrapMode: Text.Wrap
            color: AppDesignTheme.textSecondary
            font.pixelSize: AppFontSizes.s13
            font.family: "monospace"
        }
    }

    ListView {
        id: list
        objectName: "open-source-licenses-list"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(640, parent.width - 40)
        anchors.horizontalCenter: parent.horizontalCenter
        clip: true
        visible: page.openIndex < 0
        boundsBehavior: Flickable.StopAtBounds
        model: about.components
        header: ColumnLayout {
            width: list.width
            spacing: 6
            Item { implicitHeight: 18 }
            Text {
                Layout.alignment: Qt.AlignHCenter
                textFormat: Text.PlainText
                text: about.applicationName
                color: AppDesignTheme.textPrimary
                font.pixelSize: AppFontSizes.s22
                font.bold: true
            }
            Text {
                objectName: "open-source-licenses-version"
                Layout.alignment: Qt.AlignHCenter
                textFormat: Text.PlainText
                text: page.versionText
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s14
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: about.legalese
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppDesignTheme.textMuted
                font.pixelSize: AppFontSizes.s13
                lineHeight: 1.4
            }
            Item { implicitHeight: 12 }
        }
        delegate: Item {
            id: component
            required property var modelData
            required property int index
            objectName: "open-source-license-" + component.index
            width: list.width
            implicitHeight: info.implicitHeight + 24
            Rectangle {
                visible: component.index > 0
                width: parent.width
                height: 1
                color: AppDesignTheme.border
                opacity: 0.6
            }
            ColumnLayout {
                id: info
                y: 12
                width: parent.width
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: component.modelData.name
                    color: AppDesignTheme.textPrimary
                    font.pixelSize: AppFontSizes.s15
                    font.weight: Font.Medium
                }
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: component.modelData.licence
                    color: AppDesignTheme.textSecondary
                    font.pixelSize: AppFontSizes.s13
                    elide: Text.ElideRight
                }
            }
            TapHandler { onTapped: page.openIndex = component.index }
        }
    }
}
