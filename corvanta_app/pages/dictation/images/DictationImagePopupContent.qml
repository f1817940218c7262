import QtQuick
import Corvanta.DictationImages
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Corvanta.Shell
import Corvanta.SecureImage

// The image popup's content: one picture in a box fitted to its own size (the content box
// while that is unknown), or a grid of the pictures.
Item {
    id: root
    objectName: "dictation-image-popup-content"

    property string firstSource: ""
    property var sources: []
    property real contentWidth: 0
    property real contentHeight: 0
    // The fitted display size; invalid until the picture's size is known.
    property size displaySize: Qt.size(-1, -1)

    readonly property bool single: (root.sources || []).length === 1
    readonly property bool secure: root.firstSource !== "" && DictationImages.isSecure(root.firstSource)
    readonly property bool sized: root.displaySize.width >= 0 && root.displaySize.height >= 0

    width: root.single && root.sized ? root.displaySize.width : root.contentWidth
    height: root.single && root.sized ? root.displaySize.height : root.contentHeight

    function fit(size) {
        if (!size || size.width <= 0 || size.height <= 0) return
        const fitted = DictationImages.calculateImageSize(size, root.contentWidth, root.contentHeight)
        if (fitted.width !== root.displaySize.width || fitted.height !== root.displaySize.height)
            root.displaySize = Qt.size(fitted.width, fitted.height)
    }
    onContentWidthChanged: root.refit()
    onContentHeightChanged: root.refit()
    function refit() {
        if (root.secure && secureSize.known) root.fit(secureSize.size)
        else if (plain.status === Image.Ready) root.fit(Qt.size(plain.implicitWidth, plain.implicitHeight))
    }

    DictationSecureImageSize {
        id: secureSize
        imageId: root.single && root.secure ? DictationImages.secureImageId(root.firstSource) : ""
        onSizeChanged: if (known) root.fit(size)
    }

    Item {
        id: frame
        objectName: "dictation-image-popup-single"
        visible: root.single
        anchors.fill: parent
        layer.enabled: root.single && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: frame.width; height: frame.height; radius: 8 }
        }

        // A plain picture at its own size: the one stream both shows it and tells its size.
        Image {
            id: plain
            objectName: "dictation-image-popup-picture"
            anchors.fill: parent
            visible: status === Image.Ready
            source: root.single && !root.secure ? DictationImages.imageUrl(root.firstSource, 0) : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            onStatusChanged: if (status === Image.Ready) root.fit(Qt.size(implicitWidth, implicitHeight))
        }
        AppImageLoadingIndicator {
            anchors.centerIn: parent
            visible: root.single && !root.secure && plain.status === Image.Loading
            size: 28
            strokeWidth: 2.5
        }
        Loader {
            anchors.fill: parent
            active: root.single && root.secure
            sourceComponent: SecureImage {
                objectName: "dictation-image-popup-secure-picture"
                imageId: DictationImages.secureImageId(root.firstSource)
                fillMode: Image.PreserveAspectFit
                placeholder: Component {
                    AppImageLoadingIndicator { size: 28; strokeWidth: 2.5 }
                }
                errorDelegate: Component { Item {} }
            }
        }
    }

    DictationImageGrid {
        objectName: "dictation-image-popup-grid"
        visible: !root.single && root.sources.length > 1
        anchors.centerIn: parent
        width: root.contentWidth
        height: implicitHeight
        sources: root.single ? [] : root.sources
        padding: 8
        spacing: 8
        borderRadius: 8
        singleMaxHeight: root.contentHeight - 16
        singleFillMode: Image.PreserveAspectFit
        cellFillMode: Image.PreserveAspectCrop
        maxWidth: root.contentWidth
        maxHeight: root.contentHeight
    }
}
