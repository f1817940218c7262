import QtQuick
import QtQuick.Window
import Corvanta.DictationImages
import Corvanta.DictationPage

// The narrow desktop workspace in focus mode: the word's pictures as a grid at the top, or the
// glow placeholder over the upper half.
Item {
    id: root

    property DictationPageScope scope

    DictationImageLayerModel {
        id: layerModel
        scope: root.scope
    }
    Component {
        id: placeholderComponent
        Item {
            width: root.width
            height: (root.Window.height > 0 ? root.Window.height : root.height) / 2
            DictationDefaultImageBackground {
                anchors.fill: parent
                tapAction: function() { layerModel.defaultImageTap() }
            }
        }
    }
    DictationHalfPageBackground {
        visible: layerModel.shown && layerModel.sources.length === 0
        DictationDefaultImageBackground {
            anchors.fill: parent
            tapAction: function() { layerModel.defaultImageTap() }
        }
    }
    DictationImageGrid {
        objectName: "dictation-focus-compact-pane-image-layer"
        property string imageKey: layerModel.imageKey("dictation-compact-")
        visible: layerModel.shown && layerModel.sources.length > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: implicitHeight
        sources: visible ? layerModel.sources : []
        padding: 20
        spacing: 8
        borderRadius: 10
        placeholder: placeholderComponent
    }
}
