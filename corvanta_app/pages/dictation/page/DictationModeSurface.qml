import QtQuick
import Corvanta.DictationPage
import Corvanta.DictationSurfaces

// The practice surface of the mode: the article view for an article, the list surface in list
// mode, the focus view otherwise; list and focus sit in a double-tap area that toggles playback.
Item {
    id: root
    objectName: "dictation-mode-surface"

    property DictationPageScope scope
    readonly property string surface: root.scope ? root.scope.practiceSurface : "focus"
    readonly property Item view: surfaceLoader.item

    TapHandler {
        objectName: "dictation-practice-flow-double-tap-area"
        enabled: root.surface !== "article"
        grabPermissions: PointerHandler.TakeOverForbidden
        gesturePolicy: TapHandler.DragThreshold
        onDoubleTapped: if (root.scope) root.scope.togglePlayback(false)
    }

    Loader {
        id: surfaceLoader
        anchors.fill: parent
        sourceComponent: root.surface === "article" ? articleView
                       : root.surface === "list" ? listSurface : focusView
    }

    Component {
        id: focusView
        DictationFocusView {
            session: root.scope ? root.scope.session : null
            keyboardVisible: root.scope ? root.scope.keyboardVisible : false
            compactControls: Component {
                DictationControlsView {
                    objectName: "dictation-focus-embedded-controls"
                    scope: root.scope
                    embeddedInFocusLayout: true
                    compact: true
                }
            }
        }
    }
    Component {
        id: listSurface
        DictationListSurface {
            session: root.scope ? root.scope.session : null
            keyboardVisible: root.scope ? root.scope.keyboardVisible : false
        }
    }
    Component {
        id: articleView
        DictationArticleView {
            session: root.scope ? root.scope.session : null
        }
    }

    // The views read the session through their models; a new page build refreshes them.
    Connections {
        target: root.scope
        function onPageChanged() {
            if (surfaceLoader.item && surfaceLoader.item.model)
                surfaceLoader.item.model.refresh()
        }
    }
}
