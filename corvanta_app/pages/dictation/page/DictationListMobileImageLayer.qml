import QtQuick
import QtQuick.Window
import Corvanta.DictationImages
import Corvanta.DictationPage

// List mode on phones and in the narrow desktop workspace: the word's pictures pinned to the
// bottom, or the glow placeholder over the lower half.
Item {
    id: root

    property DictationPageScope scope
    readonly property bool phone: root.scope ? root.scope.isPhone : false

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
                phone: root.phone
                tapAction: root.phone ? null : function() { layerModel.defaultImageTap() }
            }
        }
    }
    DictationHalfPageBackground {
        alignBottom: true
        visible: layerModel.shown && layerModel.sources.length === 0
        DictationDefaultImageBackground {
            anchors.fill: parent
            phone: root.phone
            layer.enabled: true
        }
    }
    Item {
        anchors.fill: parent
        visible: layerModel.shown && layerModel.sources.length > 0
        DictationImageGrid {
            objectName: "dictation-list-mobile-image-layer"
            property string imageKey: layerModel.imageKey("dictation-list-mobile-")
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: implicitHeight
            sources: parent.visible ? layerModel.sources : []
            padding: 20
            spacing: 8
            borderRadius: 10
            placeholder: placeholderComponent
            layer.enabled: true
        }
    }
}
