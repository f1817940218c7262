import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Login

// The agreement row: a round check box, the read-and-agree text and the two document links,
// wrapping and centred.
Item {
    id: root

    property var metrics
    property bool accepted: false

    signal changed(bool accepted)
    // 0 for the user agreement, 1 for the privacy policy.
    signal openDocument(int type)

    function tr(key) { return UiTexts.tr(key) }

    implicitWidth: flow.naturalWidth
    implicitHeight: flow.implicitHeight

    FontMetrics {
        id: separatorMetrics
        font: agreeText.font
    }

    Flow {
        id: flow
        readonly property real naturalWidth: {
            let total = 0
            for (let i = 0; i < children.length; ++i)
                total += children[i].implicitWidth
            return total + Math.max(0, children.length - 1) * spacing
        }
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width, naturalWidth)
        // The pieces stand apart as the language's words do: no gap in Chinese, a space in English.
        spacing: separatorMetrics.advanceWidth(UiTexts.wordSeparator())
        flow: Flow.LeftToRight

        Item {
            objectName: "login-agreement-checkbox"
            implicitWidth: 24
            implicitHeight: Math.max(24, agreeText.implicitHeight)
            width: implicitWidth
            height: implicitHeight
            Accessible.role: Accessible.CheckBox
            Accessible.checked: root.accepted
            Accessible.name: agreeText.text
            LoginCheckMark {
                anchors.centerIn: parent
                checked: root.accepted
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.changed(!root.accepted)
            }
        }
        Item {
            implicitWidth: agreeText.implicitWidth
            implicitHeight: 24
            width: implicitWidth
            height: implicitHeight
            Text {
                id: agreeText
                objectName: "login-agreement-text"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: root.tr("common.i.read.agree")
                color: LoginPalette.muted
                font.weight: Font.DemiBold
                font.pixelSize: root.metrics && root.metrics.compact ? AppFontSizes.s12 : AppFontSizes.s13
            }
        }
        Item {
            implicitWidth: userLink.implicitWidth
            implicitHeight: 24
            width: implicitWidth
            height: implicitHeight
            PButton {
                id: userLink
                objectName: "login-user-agreement"
                anchors.verticalCenter: parent.verticalCenter
                label: "user.agreement"
                size: PSize.Small
                severity: PSeverity.Primary
                text: true
                padding: 0
                onPressed: root.openDocument(0)
            }
        }
        Item {
            implicitWidth: privacyLink.implicitWidth
            implicitHeight: 24
            width: implicitWidth
            height: implicitHeight
            PButton {
                id: privacyLink
                objectName: "login-privacy-policy"
                anchors.verticalCenter: parent.verticalCenter
                label: "privacy.policy"
                size: PSize.Small
                severity: PSeverity.Primary
                text: true
                padding: 0
                onPressed: root.openDocument(1)
            }
        }
    }
}
