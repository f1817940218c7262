import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Login

// The help dialog for learners who receive no code: the support group's QR picture, with a
// toggle to the personal contact's. A bottom sheet on compact windows, a dialog otherwise.
Item {
    id: root

    property string title: ""
    property string description: ""
    property string groupImageUrl: ""
    property string personalImageAsset: ""
    property bool compact: false
    // The dialog or sheet that shows this; it hands itself in once built.
    property var dialog: null
    property color barrierColor: "transparent"

    readonly property bool softwareScene: GraphicsInfo.api === GraphicsInfo.Software
    readonly property real windowWidth: root.Window.width > 0 ? root.Window.width : 600
    readonly property real windowHeight: root.Window.height > 0 ? root.Window.height : 800

    function tr(key) { return UiTexts.tr(key) }
    function close() { if (root.dialog) root.dialog.done(undefined) }

    onDialogChanged: if (root.dialog && root.compact) root.dialog.barrierColor = root.barrierColor

    LoginHelpDialogState {
        id: helpState
        groupImageUrl: root.groupImageUrl
        personalImageAsset: root.personalImageAsset
    }

    implicitWidth: root.compact ? root.windowWidth
                                : Math.min(460, root.windowWidth - 32)
    implicitHeight: root.compact ? sheet.implicitHeight
                                 : Math.min(card.implicitHeight, root.windowHeight - 48)

    Component {
        id: helpContentComponent
    Column {
        id: content
        spacing: 0
        readonly property real pictureWidth: helpState.pictureWidth(content.width)

        Item {
            width: content.width
            height: Math.max(titleText.implicitHeight, closeButton.implicitHeight)
            Text {
                id: titleText
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: UiTexts.trText(root.title)
                color: LoginPalette.surfaceTitle
                font.pixelSize: AppFontSizes.s18
                font.weight: Font.Bold
            }
            PButton {
                id: closeButton
                objectName: "login-help-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                rounded: true
                text: true
                padding: 0
                tooltip: "common.close"
                semanticLabel: "common.close"
                child: Component {
                    Rectangle {
                        objectName: "login-help-close-circle"
                        implicitWidth: 24
                        implicitHeight: 24
                        radius: 12
                        color: LoginPalette.closeFill
                        border.width: 1
                        border.color: LoginPalette.closeBorder
                        PIcon {
                            anchors.centerIn: parent
                            glyph: "close"
                            size: 20
                            color: LoginPalette.closeIcon
                        }
                    }
                }
                onPressed: root.close()
            }
        }
        Item { width: 1; height: 8 }
        Text {
            width: content.width
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: UiTexts.trText(root.description)
            color: LoginPalette.surfaceText
            font.pixelSize: AppFontSizes.s14
            lineHeight: 1.5
        }
        Item { width: 1; height: 14 }
        PButton {
            objectName: "login-help-toggle-qr"
            label: helpState.toggleLabelKey
            size: PSize.Small
            rounded: true
            outlined: true
            severity: PSeverity.Warning
            onPressed: helpState.toggle()
        }
        Item { width: 1; height: 18 }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: content.pictureWidth
            height: content.pictureWidth * helpState.pictureRatio

            Rectangle {
                id: frameShape
                anchors.fill: parent
                radius: 16
                visible: false
            }
            PDropShadow {
                visible: !root.softwareScene
                anchors.fill: parent
                source: frameShape
                verticalOffset: 8
                radius: 18
                samples: 37
                color: Qt.rgba(0, 0, 0, 0.12)
            }
            Rectangle {
                objectName: "login-help-qr-frame"
                anchors.fill: parent
                radius: 16
                color: "white"
                border.width: 1
                border.color: LoginPalette.frameBorder
                clip: true
                WechatQrImage {
                    objectName: "login-help-qr-image"
                    anchors.fill: parent
                    source: helpState.currentPicture
                    size: parent.width
                    height: parent.height
                }
            }
        }
    }
    }

    // Compact: the sheet surface with a scrolling column.
    LoginBottomSheetSurface {
        id: sheet
        visible: root.compact
        width: root.width
        height: root.height
        implicitHeight: sheetContent.implicitHeight + 14 + 20
        Flickable {
            anchors.fill: parent
            contentWidth: width
            contentHeight: sheetContent.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Item {
                id: sheetContent
                objectName: root.compact ? "login-help-content-padding" : ""
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(460, parent.width)
                implicitHeight: sheetColumn.implicitHeight + 18 + 24
                height: implicitHeight
                Loader {
                    id: sheetColumn
                    active: root.compact
                    x: 24
                    y: 18
                    width: parent.width - 48
                    sourceComponent: helpContentComponent
                    onLoaded: item.width = Qt.binding(() => sheetColumn.width)
                }
            }
        }
    }

    // Wide: a white card with a deep shadow, corners clipped.
    Item {
        id: card
        visible: !root.compact
        width: root.width
        height: root.height
        implicitHeight: cardContent.implicitHeight

        Rectangle {
            id: cardShape
            anchors.fill: parent
            radius: 16
            visible: false
        }
        PDropShadow {
            visible: !root.softwareScene
            anchors.fill: parent
            source: cardShape
            verticalOffset: 8
            radius: 16
            samples: 33
            color: Qt.rgba(0, 0, 0, 0.26)
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: LoginPalette.surface
            clip: true
            Flickable {
                anchors.fill: parent
                contentWidth: width
                contentHeight: cardContent.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Item {
                    id: cardContent
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(460, parent.width)
                    implicitHeight: cardColumn.implicitHeight + 24 + 28
                    height: implicitHeight
                    Loader {
                        id: cardColumn
                        active: !root.compact
                        x: 32
                        y: 24
                        width: parent.width - 64
                        sourceComponent: helpContentComponent
                        onLoaded: item.width = Qt.binding(() => cardColumn.width)
                    }
                }
            }
        }
    }
}
