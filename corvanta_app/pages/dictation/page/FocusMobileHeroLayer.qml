import QtQuick
import QtQuick.Window
import Corvanta.DictationImages
import Corvanta.DictationPage

// Phones in focus mode: the current word's picture across the top of the screen, or its grid
// under the top bar, or the glow placeholder over the upper half.
Item {
    id: root

    property DictationPageScope scope
    property real topInset: 0

    readonly property bool phone: root.scope ? root.scope.isPhone : false
    readonly property var sources: layerModel.sources
    readonly property real gridTop: layerModel.heroTop(
        root.topInset, root.scope ? root.scope.keyboardVisible : false)
    readonly property real gridHeight: layerModel.heroHeight(
        root.Window.height > 0 ? root.Window.height : root.height, root.gridTop)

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

    Loader {
        anchors.fill: parent
        active: root.phone && layerModel.shown
        sourceComponent: root.sources.length === 0 ? emptyHero
                        : root.sources.length === 1 ? singleHero : gridHero
    }
    Component {
        id: emptyHero
        DictationHalfPageBackground {
            objectName: "dictation-focus-mobile-hero-placeholder"
            DictationDefaultImageBackground {
                anchors.fill: parent
                phone: true
                layer.enabled: true
            }
        }
    }
    Component {
        id: singleHero
        Item {
            FocusWordImage {
                objectName: "dictation-focus-mobile-hero-image-layer"
                property string imageKey: layerModel.imageKey("dictation-hero-")
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: implicitHeight
                source: root.sources[0]
                fillMode: Image.PreserveAspectFit
                placeholder: placeholderComponent
                layer.enabled: true
            }
        }
    }
    Component {
        id: gridHero
        Item {
            Item {
                objectName: "dictation-focus-mobile-hero-image-layer"
                x: 0
                y: root.gridTop
                width: parent.width
                height: root.gridHeight
                layer.enabled: true
                DictationImageGrid {
                    property string imageKey: layerModel.imageKey("dictation-hero-")
                    anchors.centerIn: parent
                    width: parent.width
                    height: implicitHeight
                    sources: root.sources
                    padding: 20
                    spacing: 8
                    borderRadius: 10
                    singleFillMode: Image.PreserveAspectFit
                    cellFillMode: Image.PreserveAspectCrop
                    placeholder: placeholderComponent
                    maxHeight: Math.max(0, root.gridHeight - 40)
                }
            }
        }
    }
}
