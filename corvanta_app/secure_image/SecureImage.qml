import QtQuick
import Corvanta.SecureImage

// Shows a secure image: the placeholder while it loads and between retries, the caller's error
// view after the last retry. Retries and their timing live in SecureImageState.
Item {
    id: root

    property alias imageId: imageState.imageId
    property alias decodeWidth: imageState.decodeWidth
    // Null: SecureImageService's repository.
    property alias repository: imageState.repository
    property int fillMode: Image.PreserveAspectFit
    property Component placeholder: null
    // Built after the last retry; it gets `errorText` when it declares one.
    required property Component errorDelegate

    readonly property alias status: imageState.status
    readonly property alias retryCount: imageState.retryCount
    readonly property alias errorText: imageState.errorText

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight

    SecureImageState {
        id: imageState
    }

    Image {
        id: image
        objectName: "secure-image-picture"
        anchors.fill: parent
        source: imageState.source
        fillMode: root.fillMode
        asynchronous: true
        // The provider's own cache holds the decoded image; the pixmap cache would keep a copy
        // nothing could count or clear.
        cache: false
        visible: imageState.status === SecureImageState.Shown
                 || (imageState.status === SecureImageState.Loading && root.placeholder === null)
    }

    Loader {
        objectName: "secure-image-placeholder"
        anchors.fill: parent
        active: root.placeholder !== null && (imageState.status === SecureImageState.Loading
                                              || imageState.status === SecureImageState.Retrying)
        sourceComponent: root.placeholder
    }

    Loader {
        id: errorLoader
        objectName: "secure-image-error"
        anchors.fill: parent
        active: imageState.status === SecureImageState.Failed
        sourceComponent: root.errorDelegate
    }

    Binding {
        target: errorLoader.item
        property: "errorText"
        value: imageState.errorText
        when: errorLoader.item !== null && errorLoader.item.errorText !== undefined
    }
}
