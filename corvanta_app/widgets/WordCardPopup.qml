import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// One word shown large: its picture, the word, its translation and its pronunciation button.
Item {
    id: root

    required property WordCardPopupState popupState
    property color barrierColor: "transparent"
    // The dialog that shows the card; it hands itself in once the card is built.
    property var dialog: null

    readonly property var design: ThemeController.design
    readonly property bool dark: root.design.isDark
    readonly property real windowWidth: Window.width
    readonly property real windowHeight: Window.height
    readonly property bool compact: root.popupState.isCompactWidth(root.windowWidth)
    readonly property real insetH: root.compact ? 14 : 42
    readonly property real insetV: root.compact ? 24 : 48
    readonly property real padH: root.compact ? 16 : 30
    readonly property real padV: root.compact ? 20 : 32
    readonly property real cardWidth: Math.max(0, Math.min(860, root.windowWidth - 2 * root.insetH))
    readonly property real maxCardHeight: Math.max(0, root.windowHeight - 2 * root.insetV)
    readonly property color accent: "#F47762"

    objectName: "word-card-popup"
    implicitWidth: root.cardWidth
    implicitHeight: Math.min(root.maxCardHeight, content.implicitHeight + 2 * root.padV)

    onDialogChanged: if (root.dialog) root.dialog.barrierColor = root.barrierColor

    PDropShadow {
        anchors.fill: card
        source: card
        verticalOffset: 16
        radius: 32
        samples: 65
        color: Qt.rgba(0, 0, 0, root.dark ? 0.28 : 0.12)
    }

    Rectangle {
        id: card
        objectName: "word-card-surface"
        anchors.fill: parent
        radius: 16
        color: root.dark ? root.design.surface : "#FFFBF8"
        border.width: 1
        border.color: root.dark ? Qt.rgba(root.design.border.r, root.design.border.g,
                                          root.design.border.b, 0.86)
                                : "#FFF0E9"
        clip: true

        RowLayout {
            id: content
            x: root.padH
            y: root.padV
            width: card.width - 2 * root.padH
            spacing: 0

            readonly property real flexTotal: root.compact ? 10 : 12
            readonly property real gap: root.compact ? 14 : 30
            readonly property real share: (width - gap) / flexTotal

            // The square picture on its own background.
            Rectangle {
                id: picture
                objectName: "word-card-picture"
                Layout.preferredWidth: content.share * (root.compact ? 4 : 5)
                Layout.preferredHeight: Layout.preferredWidth
                Layout.alignment: Qt.AlignTop
                radius: 16
                color: root.dark ? root.design.surfaceMuted : "#FFE9DF"
                clip: true

                Image {
                    id: image
                    objectName: "word-card-image"
                    anchors.fill: parent
                    source: root.popupState.imageUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                    Accessible.name: root.popupState.word
                }
                AppImageLoadingIndicator {
                    anchors.centerIn: parent
                    visible: image.status === Image.Loading
                    size: 24
                    strokeWidth: 2
                }
                PIcon {
                    objectName: "word-card-image-fallback"
                    anchors.centerIn: parent
                    visible: image.status === Image.Null || image.status === Image.Error
                    glyph: "auto_awesome"
                    size: 52
                    color: Qt.rgba(0xF4 / 255, 0x77 / 255, 0x62 / 255, 0.72)
                    Accessible.ignored: false
                    Accessible.name: root.popupState.word
                }
            }

            Item { Layout.preferredWidth: content.gap }

            ColumnLayout {
                Layout.preferredWidth: content.share * (root.compact ? 6 : 7)
                Layout.alignment: Qt.AlignTop
                Layout.rightMargin: root.compact ? 34 : 44
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "word-card-word"
                        text: root.popupState.word
                        textFormat: Text.PlainText
                        color: root.design.textPrimary
                        font.pixelSize: root.compact ? AppFontSizes.s25 : AppFontSizes.s46
                        font.weight: Font.Bold
                        font.letterSpacing: -0.7
                        lineHeight: 1.05
                        wrapMode: Text.Wrap
                        maximumLineCount: root.compact ? 4 : 2
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                        Layout.maximumWidth: implicitWidth + 1
                    }
                    PButton {
                        id: playButton
                        objectName: "word-card-play"
                        readonly property real glyphSize: root.compact ? 24 : 32
                        readonly property color tint: root.popupState.hasAudio ? root.accent
                                                                               : "#B7A8A2"
                        rounded: true
                        text: true
                        disabled: !root.popupState.audioButtonEnabled
                        tooltip: root.popupState.audioButtonLabel
                        semanticLabel: root.popupState.audioButtonLabel
                        foregroundColor: tint
                        style: PButtonStyle {
                            backgroundColor: root.popupState.hasAudio ? "#FFE1D7" : "#F1E8E4"
                            disabledBackgroundColor: root.popupState.hasAudio ? "#FFE1D7"
                                                                              : "#F1E8E4"
                            foregroundColor: playButton.tint
                            disabledForegroundColor: playButton.tint
                            shape: PButtonStyle.Circle
                            padding: ({left: 0, right: 0, top: 0, bottom: 0})
                            fixedSize: Qt.size(playButton.glyphSize + 12, playButton.glyphSize + 12)
                        }
                        child: Component {
                            AnimatedAudioPlaybackIcon {
                                playing: root.popupState.audioActive
                                icon: root.popupState.playing ? "pause" : "play_arrow"
                                size: playButton.glyphSize * 0.9
                                color: playButton.tint
                            }
                        }
                        onPressed: root.popupState.toggleAudio()
                    }
                    Item { Layout.fillWidth: true }
                }

                Item { implicitHeight: root.compact ? 18 : 24 }

                Text {
                    objectName: "word-card-translation"
                    text: root.popupState.translationText
                    textFormat: Text.PlainText
                    color: root.design.textMuted
                    font.pixelSize: root.compact ? AppFontSizes.s21 : AppFontSizes.s32
                    font.weight: Font.DemiBold
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                    maximumLineCount: root.compact ? 6 : 4
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }

                Text {
                    objectName: "word-card-audio-error"
                    visible: text !== ""
                    text: root.popupState.audioError
                    textFormat: Text.PlainText
                    color: root.design.danger
                    font.pixelSize: AppFontSizes.s14
                    wrapMode: Text.Wrap
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                }
            }
        }

        PButton {
            objectName: "word-card-close"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: root.compact ? 12 : 18
            anchors.rightMargin: root.compact ? 12 : 18
            text: true
            iconOnly: true
            icon: "close"
            iconSize: root.compact ? 20 : 24
            foregroundColor: root.accent
            tooltip: "common.close"
            semanticLabel: "common.close"
            style: PButtonStyle {
                backgroundColor: "#FFE8E0"
                shape: PButtonStyle.RoundedRectangle
                shapeRadius: 12
                padding: ({left: 0, right: 0, top: 0, bottom: 0})
            }
            onPressed: if (root.dialog) root.dialog.done(undefined)
        }
    }
}
