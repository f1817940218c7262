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

    // The tag sits after the name while the name keeps some room; else it goes on a line of its
    // own below, so that it never runs into the count.
    readonly property real countsWidth: countText.Layout.preferredWidth
                                        + accuracyText.Layout.preferredWidth
    readonly property bool tagInline: !tag.visible
                                      || tag.implicitWidth + 6 + 48 <= body.width - 18
                                                                       - root.countsWidth
    readonly property bool tagBelow: tag.visible && !root.tagInline

    implicitWidth: body.implicitWidth + 2 * root.rowPadding
    implicitHeight: 32 + 2 * root.rowPadding + (root.tagBelow ? tag.height + 4 : 0)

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
            id: nameText
            objectName: "p-card-section-name"
            text: root.section.name
            elide: Text.ElideRight
            // Its own width while it fits, else the room the other columns leave it.
            Layout.preferredWidth: Math.max(0, Math.min(implicitWidth,
                                                        body.width - 18 - root.countsWidth
                                                        - (tagRoom.visible ? tagRoom.Layout.preferredWidth : 0)))
        }
        Item {
            id: tagRoom
            visible: tag.visible && root.tagInline
            Layout.preferredWidth: tag.width + 6
            Layout.minimumWidth: tag.width + 6
        }
        Item { Layout.fillWidth: true }
        // A count wider than its column takes the room it needs rather than spill leftwards.
        RowText {
            id: countText
            objectName: "p-card-section-count"
            text: root.section.wordCountText
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: Math.max(68, implicitWidth)
            Layout.minimumWidth: implicitWidth
        }
        RowText {
            id: accuracyText
            objectName: "p-card-section-accuracy"
            text: root.section.accuracyText
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: Math.max(40, implicitWidth + 8)
            Layout.minimumWidth: implicitWidth + 8
        }
    }

    PTag {
        id: tag
        objectName: "p-card-section-tag"
        x: root.rowPadding + (root.tagInline ? tagRoom.x + 6 : nameText.x)
        y: root.rowPadding + (root.tagInline ? (32 - height) / 2 : 32)
        visible: PCardRules.tagVisible(root.section.tag)
        text: visible ? String(root.section.tag) : ""
        textMaximumWidth: Math.max(0, body.width - 18 - leftPadding - rightPadding)
        severity: PSeverity.Primary
        backgroundColor: PCardRules.withAlpha(root.theme.primaryColor, 0.08)
        foregroundColor: root.theme.primaryColor
        rounded: false
        variant: PTagVariant.Tonal
        horizontalPadding: 6
        verticalPadding: 1
    }

    component RowText: PText {
        color: root.theme.textSecondaryColor
        font.pixelSize: TesseraThemeProvider.textScaler.px(13)
        lineHeight: 1.2
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
