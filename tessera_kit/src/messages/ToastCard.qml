import QtQuick
import QtQuick.Controls.Basic
import Tessera

// One toast: a translucent card with the severity strip, icon, summary, repeat badge and detail.
Item {
    id: card

    property string toastId: ""
    property string summary: ""
    property string detail: ""
    property bool hasDetail: false
    property int severity: PSeverity.Info
    property int repeatCount: 1
    property bool expanded: false

    signal closeRequested()
    signal tapped()

    readonly property color accent: PFeedbackStyle.toastAccent(card.severity)
    readonly property real contentPadding: 14

    implicitHeight: content.implicitHeight + 2 * card.contentPadding

    PDropShadow {
        anchors.fill: surface
        source: surface
        verticalOffset: 4
        radius: 16
        samples: 33
        color: PFeedbackStyle.toastShadow()
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: 12
        color: PFeedbackStyle.toastBackground(TesseraThemeProvider.dark)
        border.width: 1
        border.color: PFeedbackStyle.toastBorder()
    }

    // The strip follows the card's rounded left corners and is square on the right.
    Item {
        objectName: "app-toast-strip-" + card.toastId
        width: 4
        height: parent.height
        clip: true
        Rectangle {
            width: 24
            height: parent.height
            radius: 12
            color: card.accent
        }
    }

    Row {
        id: content
        x: card.contentPadding
        y: card.contentPadding
        width: card.width - 2 * card.contentPadding
        spacing: 0

        Item {
            id: tapArea
            objectName: "app-toast-body-" + card.toastId
            width: content.width - closeButton.width
            implicitHeight: Math.max(icon.height, column.implicitHeight)
            height: implicitHeight

            TapHandler {
                enabled: card.hasDetail
                onTapped: card.tapped()
            }

            PIcon {
                id: icon
                glyph: PFeedbackStyle.toastIcon(card.severity)
                color: card.accent
                size: 20
            }

            Column {
                id: column
                x: icon.width + 10
                width: tapArea.width - x
                spacing: 3

                Row {
                    spacing: 6
                    width: column.width

                    PText {
                        id: summaryText
                        text: card.summary
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        width: Math.min(implicitWidth,
                                        column.width - (badge.visible ? badge.width + 6 : 0))
                    }

                    Rectangle {
                        id: badge
                        objectName: "app-toast-count-" + card.toastId
                        visible: card.repeatCount > 1
                        radius: 999
                        color: PFeedbackStyle.toastBadgeBackground(card.severity)
                        width: countText.implicitWidth + 12
                        height: countText.implicitHeight + 2
                        anchors.verticalCenter: parent.verticalCenter

                        PText {
                            id: countText
                            anchors.centerIn: parent
                            text: String(card.repeatCount)
                            font.pixelSize: TesseraThemeProvider.textScaler.px(12)
                            font.weight: Font.Bold
                            color: card.accent
                        }
                    }
                }

                PText {
                    objectName: "app-toast-detail-" + card.toastId
                    visible: card.hasDetail && !card.expanded
                    width: column.width
                    text: card.detail
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }

                Flickable {
                    objectName: "app-toast-detail-scroll-" + card.toastId
                    visible: card.hasDetail && card.expanded
                    width: column.width
                    height: visible ? Math.min(300, fullDetail.implicitHeight) : 0
                    contentHeight: fullDetail.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: PScrollBar {}

                    PText {
                        id: fullDetail
                        width: parent.width
                        text: card.detail
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        PButton {
            id: closeButton
            objectName: "app-toast-close-" + card.toastId
            label: "Close toast"
            icon: "close"
            iconOnly: true
            rounded: true
            text: true
            severity: PSeverity.Secondary
            size: PSize.Normal
            onPressed: card.closeRequested()
        }
    }
}
