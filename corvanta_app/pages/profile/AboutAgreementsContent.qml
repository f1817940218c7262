import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.Profile

// The about view: the two legal documents, the intellectual-property notice, the licences of
// the bundled components and the running version, one card of rows.
Flickable {
    id: root
    objectName: "about-agreements-content"

    clip: true
    contentWidth: width
    contentHeight: card.height + 48
    boundsBehavior: Flickable.StopAtBounds

    AboutAgreementsContentState {
        id: about
        contextItem: root
    }
    Component.onCompleted: about.start()

    function push(builder, pageId) {
        if (AppNavigation.router)
            AppNavigation.router.pushAppPage(builder, pageId)
    }

    readonly property var rows: [
        { key: "about-row-privacy-policy", title: "privacy.policy.text",
          action: () => root.push(privacyPolicyPage, "legal-privacyPolicy") },
        { key: "about-row-user-agreement", title: "user.agreement.text",
          action: () => root.push(userAgreementPage, "legal-userAgreement") },
        { key: "about-row-ip-statement", title: "common.intellectual.property.statement",
          action: () => about.showIntellectualPropertyDialog(noticeBody) },
        { key: "about-row-open-source-licenses", title: "common.openSourceLicenses",
          action: () => root.push(licencesPage, "open-source-licenses") },
        { key: "about-row-version-info", title: "common.version.info", trailing: true,
          action: () => root.push(softwareUpdatePage, "profile-software-update") }
    ]

    Rectangle {
        id: card
        width: Math.min(640, root.width - 40)
        x: (root.width - width) / 2
        y: 24
        height: column.implicitHeight
        radius: 16
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        clip: true

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            Repeater {
                model: root.rows
                delegate: ColumnLayout {
                    id: entry
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    Rectangle {
                        visible: entry.index > 0
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: AppDesignTheme.border
                        opacity: 0.6
                    }
                    Rectangle {
                        objectName: entry.modelData.key
                        Layout.fillWidth: true
                        implicitHeight: line.implicitHeight + 34
                        color: tap.pressed ? Qt.alpha(AppDesignTheme.primary, 0.08)
                             : tap.containsMouse ? Qt.alpha(AppDesignTheme.primary, 0.04) : "transparent"
                        Accessible.role: Accessible.Button
                        Accessible.name: UiTexts.tr(entry.modelData.title)
                        RowLayout {
                            id: line
                            x: 22
                            width: parent.width - 44
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Text {
                                Layout.fillWidth: true
                                textFormat: Text.PlainText
                                text: UiTexts.tr(entry.modelData.title)
                                color: AppDesignTheme.textPrimary
                                font.pixelSize: AppFontSizes.s15
                                font.weight: Font.Medium
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: entry.modelData.key + "-trailing"
                                visible: entry.modelData.trailing === true
                                textFormat: Text.PlainText
                                text: about.versionText
                                color: AppDesignTheme.textMuted
                                font.pixelSize: AppFontSizes.s14
                            }
                            PIcon {
                                glyph: "chevron_right"
                                size: 20
                                color: AppDesignTheme.textMuted
                                opacity: 0.6
                            }
                        }
                        MouseArea {
                            id: tap
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: entry.modelData.action()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: privacyPolicyPage
        LegalDocumentPage { documentType: 1 }
    }
    Component {
        id: userAgreementPage
        LegalDocumentPage { documentType: 0 }
    }
    Component {
        id: softwareUpdatePage
        SoftwareUpdatePage { router: AppNavigation.router }
    }
    Component {
        id: licencesPage
        OpenSourceLicensesPage {
            router: AppNavigation.router
            versionText: about.versionText
        }
    }
    Component {
        id: noticeBody
        Flickable {
            objectName: "about-ip-notice"
            implicitWidth: 560
            implicitHeight: Math.min(460, notice.implicitHeight + 16)
            contentWidth: width
            contentHeight: notice.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            TextEdit {
                id: notice
                objectName: "about-ip-notice-text"
                y: 8
                width: parent.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: about.intellectualPropertyNotice
                color: AppDesignTheme.textSecondary
                font.pixelSize: AppFontSizes.s14
            }
        }
    }
}
