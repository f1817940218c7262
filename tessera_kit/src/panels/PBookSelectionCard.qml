import QtQuick
import QtQuick.Layouts
import Tessera

// A selectable book: cover, texts and tag, an animated border and a round check indicator.
// Without an onTap handler the card does not react.
PTapItem {
    id: root
    property Component cover: null
    property string title: ""
    property string subtitle: ""
    property string tagLabel: ""
    property color tagBackground: "transparent"
    property color tagForeground: TesseraThemeProvider.data.textSecondaryColor
    property bool selected: false
    property bool showSelectionIndicator: false
    property color accentColor: TesseraThemeProvider.data.primaryColor
    property real borderRadius: 12
    property Component badge: null

    readonly property var theme: TesseraThemeProvider.data

    implicitWidth: row.implicitWidth + 30
    implicitHeight: row.implicitHeight + 20

    PDropShadow {
        anchors.fill: box
        source: box
        color: Qt.rgba(0, 0, 0, 0.05)
        verticalOffset: 3
        radius: 8
        samples: 17
    }

    Rectangle {
        id: box
        objectName: "p-book-selection-card-box"
        anchors.fill: parent
        radius: root.borderRadius
        color: root.theme.surfaceCard
        border.width: PCardRules.selectionBorderWidth(root.selected)
        border.color: PCardRules.selectionBorderColor(root.selected, root.accentColor,
                                                      root.theme.surfaceBorder)
        Behavior on border.width { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.borderRadius
        color: tapArea.pressed ? PCardRules.withAlpha(root.theme.textColor, 0.06) : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    RowLayout {
        id: row
        x: 15
        y: 10
        width: Math.max(0, root.width - 30)
        height: Math.max(0, root.height - 20)
        spacing: 0

        Loader {
            sourceComponent: root.cover
            Layout.alignment: Qt.AlignVCenter
        }
        Item { Layout.preferredWidth: 12 }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 0

            PText {
                objectName: "p-book-selection-card-title"
                text: root.title
                color: root.theme.textColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(15)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Item { Layout.preferredHeight: 7 }
            RowLayout {
                spacing: 0
                Layout.maximumWidth: parent.width
                PText {
                    text: root.subtitle
                    color: root.theme.textSecondaryColor
                    font.pixelSize: TesseraThemeProvider.textScaler.px(12)
                    lineHeight: 1.0
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                }
                Item { Layout.preferredWidth: 6 }
                Rectangle {
                    objectName: "p-book-selection-card-tag"
                    radius: 4
                    color: root.tagBackground
                    implicitWidth: tagText.implicitWidth + 8
                    implicitHeight: tagText.implicitHeight + 4
                    PText {
                        id: tagText
                        x: 4
                        y: 2
                        text: root.tagLabel
                        color: root.tagForeground
                        font.pixelSize: TesseraThemeProvider.textScaler.px(10)
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
        Item { Layout.preferredWidth: 34 }
    }

    Loader {
        objectName: "p-book-selection-card-badge"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.rightMargin: 15
        sourceComponent: root.badge
    }

    Item {
        objectName: "p-book-selection-card-indicator"
        visible: root.showSelectionIndicator
        width: 22
        height: 22
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 8 + 15
        anchors.bottomMargin: 8 + 10

        PDropShadow {
            anchors.fill: indicator
            source: indicator
            color: Qt.rgba(0, 0, 0, 0.05)
            verticalOffset: 2
            radius: 5
            samples: 11
        }
        Rectangle {
            id: indicator
            anchors.fill: parent
            radius: 11
            color: PCardRules.indicatorFill(root.selected, root.accentColor, root.theme.surfaceCard)
            border.width: PCardRules.indicatorBorderWidth(root.selected)
            border.color: PCardRules.indicatorBorderColor(root.selected, root.accentColor,
                                                          root.theme.surfaceBorder)
            Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
            Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }

            PIcon {
                objectName: "p-book-selection-card-check"
                anchors.centerIn: parent
                visible: root.selected
                glyph: "check"
                size: 15
                color: "white"
            }
        }
    }

    MouseArea {
        id: tapArea
        objectName: "p-book-selection-card-tap"
        anchors.fill: parent
        enabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tap()
    }
}
