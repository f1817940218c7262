import QtQuick
import Corvanta.DictationImages
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Corvanta.Shell
import Corvanta.SecureImage

// One word picture at a decode width fitted to its box, from the image cache. While a new
// picture loads the previous one stays on screen; a failure or a refused reference shows the
// placeholder.
Item {
    id: root

    property string source
    property int fillMode: Image.PreserveAspectFit
    property Component placeholder: null
    property real borderRadius: 0

    readonly property string resolved: DictationImages.resolveSource(root.source)
    readonly property bool secure: root.resolved !== "" && DictationImages.isSecure(root.resolved)
    readonly property int decodeWidth: DictationImages.decodeWidth(
        Screen.devicePixelRatio, root.width > 0 ? root.width : (root.Window.width || 0))
    readonly property url imageUrl: root.resolved === "" || root.secure
                                    ? "" : DictationImages.imageUrl(root.resolved, root.decodeWidth)
    // A reference that names no picture we may load shows the placeholder, as a failure does.
    readonly property bool refused: root.source.trim() !== "" && root.resolved === ""
    readonly property bool failed: root.refused ? true
                                 : root.secure ? secureLoader.item !== null
                                                 && secureLoader.item.status === SecureImageState.Failed
                                               : next.status === Image.Error
    // A picture is on screen.
    readonly property bool ready: root.secure ? secureLoader.item !== null
                                                && secureLoader.item.status === SecureImageState.Shown
                                              : shown.status === Image.Ready
                                                || next.status === Image.Ready
    // The last provider handed to precaching.
    property string precachedKey: ""

    implicitWidth: root.resolved === "" ? 0 : Math.max(next.implicitWidth, shown.implicitWidth)
    implicitHeight: root.resolved === "" ? 0 : (root.fillMode === Image.PreserveAspectFit
        && shown.implicitWidth > 0 ? root.width * shown.implicitHeight / shown.implicitWidth
                                   : Math.max(next.implicitHeight, shown.implicitHeight))

    function precache() {
        const key = root.resolved + "@" + root.decodeWidth
        if (root.resolved === "" || key === root.precachedKey) return
        root.precachedKey = key
        // A view removed before the frame ends (a grid cell of the last word) precaches nothing.
        Qt.callLater(function() {
            if (root && root.precachedKey === key)
                DictationImages.precache(root.resolved, root.decodeWidth)
        })
    }
    onResolvedChanged: root.precache()
    onDecodeWidthChanged: root.precache()
    Component.onCompleted: root.precache()

    Item {
        id: frame
        anchors.fill: parent
        visible: !root.failed
        layer.enabled: root.borderRadius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: frame.width; height: frame.height; radius: root.borderRadius }
        }

        // The picture on screen: the last one that arrived.
        Image {
            id: shown
            anchors.fill: parent
            visible: next.status !== Image.Ready
            fillMode: root.fillMode
            asynchronous: true
            cache: false
        }
        Image {
            id: next
            objectName: "focus-word-image"
            anchors.fill: parent
            source: root.imageUrl
            fillMode: root.fillMode
            asynchronous: true
            cache: false
            onStatusChanged: if (status === Image.Ready) shown.source = source
        }
        Loader {
            id: secureLoader
            anchors.fill: parent
            active: root.secure
            sourceComponent: SecureImage {
                imageId: DictationImages.secureImageId(root.resolved)
                decodeWidth: root.decodeWidth
                fillMode: root.fillMode
                placeholder: Component {
                    AppImageLoadingIndicator { size: 24; strokeWidth: 2 }
                }
                errorDelegate: Component { Item {} }
            }
        }
        AppImageLoadingIndicator {
            anchors.centerIn: parent
            visible: !root.secure && next.status === Image.Loading
            size: 24
            strokeWidth: 2
        }
    }
    Loader {
        anchors.fill: parent
        active: root.failed && root.placeholder !== null
        sourceComponent: root.placeholder
    }
}
