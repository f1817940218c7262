import QtQuick
import QtQuick.Layouts
import Tessera

// One section of a literature card: dot, name (with its tag chip), count and accuracy. A tap
// runs the section's `onTap`; a description opens on hover.
Item {
    id: root
    required property PArticleSectionData section
    property real maxWidth: 1
    property real rowPadding: 10

    readonly property var theme: TesseraThemeProvider.data
    readonly property bool hasDescription: PCardRules.isPresent(root.section.description)

    implicitWidth: body.implicitWidth + 2 * root.rowPadding
    implicitHeight: 32 + 2 * root.rowPadding

    // Under the tap area: the popup only needs the hover, which passes through it.
    Loader {
        anchors.fill: parent
        active: root.hasDescription
        sourceComponent: PCardDescriptionPopup {
            description: root.hasDescription ? String(root.section.description) : ""
            maxWidth: root.maxWidth
            contentKey: PCardRules.articleDescriptionKey(root.section.name)
            child: Item {}
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: tapArea.pressed ? PCardRules.withAlpha(root.theme.textColor, 0.08)
                               : "transparent"
    }

    MouseArea {
        id: tapArea
        objectName: "p-card-section-row-tap"
        anchors.fill: parent
        z: 2
        onClicked: root.section.tap()
    }

    RowLayout {
        id: body
        x: root.rowPadding
        y: root.rowPadding
        width: Math.max(0, root.width - 2 * root.rowPadding)
        height: 32
        spacing: 0

        Item {
            Layout.preferredWidth: 14
            Layout.fillHeight: true
            Rectangle {
                anchors.centerIn: parent
                width: 4
                height: 4
                radius: 2
                color: PCardRules.withAlpha(root.theme.textSecondaryColor, 0.5)
            }
        }
        Item { Layout.preferredWidth: 4 }
        RowText {
            objectName: "p-card-section-name"
            text: root.section.name
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Item {
            visible: tag.visible
            Layout.preferredWidth: 6
        }
        PTag {
            id: tag
            objectName: "p-card-section-tag"
            visible: PCardRules.tagVisible(root.section.tag)
            text: visible ? String(root.section.tag) : ""
            severity: PSeverity.Primary
            backgroundColor: PCardRules.withAlpha(root.theme.primaryColor, 0.08)
            foregroundColor: root.theme.primaryColor
            rounded: false
            variant: PTagVariant.Tonal
            horizontalPadding: 6
            verticalPadding: 1
        }
        RowText {
            text: root.section.wordCountText
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 68
        }
        RowText {
            text: root.section.accuracyText
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 40
        }
    }

    component RowText: PText {
        color: root.theme.textSecondaryColor
        font.pixelSize: TesseraThemeProvider.textScaler.px(13)
        lineHeight: 1.2
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
