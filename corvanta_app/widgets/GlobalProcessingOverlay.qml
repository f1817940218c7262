import QtQuick
import Tessera
import Corvanta.Shell

// Draws the processing controller's state above the routed page: the full-screen loading page,
// the input barrier, the processing card and the diagnostic banner.
Item {
    id: root

    property Item content: null
    // The application supplies its start-up loading page; the plain splash serves without one.
    property Component fullScreenPage: defaultFullScreenPage
    // Supplied with the session controller in scope; shown while `diagnosticsVisible` holds.
    property Component diagnosticBanner: null
    property bool diagnosticsVisible: false

    readonly property color surfaceColor: AppDesignTheme.surface
    readonly property color shadowColor: AppDesignTheme.shadow
    readonly property color primaryBorderColor: AppDesignTheme.primaryBorder
    readonly property color primaryColor: AppDesignTheme.primary
    readonly property color textPrimaryColor: AppDesignTheme.textPrimary
    readonly property color textMutedColor: AppDesignTheme.textMuted
    property real topPadding: 0

    readonly property var controller: AppProcessingController
    // A QtObject, not a Window: the host creates its window in C++, not from QML.
    readonly property QtObject hostWindow: Window.window

    onHostWindowChanged: AppProcessingController.attachWindow(root.hostWindow)
    Component.onCompleted: {
        AppProcessingController.attachWindow(root.hostWindow)
        root.loadCard()
    }

    Item {
        id: contentSlot
        anchors.fill: parent
        children: root.content ? [root.content] : []
    }
    Binding {
        target: root.content
        property: "anchors.fill"
        value: contentSlot
        when: root.content !== null
    }

    Component {
        id: defaultFullScreenPage
        Rectangle {
            color: root.surfaceColor
            PSplashAnimated {
                anchors.centerIn: parent
                messages: [AppProcessingController.message]
                progress: AppProcessingController.progress
                showProgress: AppProcessingController.progress !== undefined
                showSubtitle: false
                logoFirst: "Corv"
                logoSecond: "anta"
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onWheel: (wheel) => wheel.accepted = true
            }
        }
    }

    AppOverlayPointerInterceptor {
        anchors.fill: parent
        visible: AppProcessingController.showsFullScreenPage
        Loader {
            objectName: "global-startup-loading-page"
            anchors.fill: parent
            active: AppProcessingController.showsFullScreenPage
            sourceComponent: root.fullScreenPage
        }
    }

    AppOverlayPointerInterceptor {
        anchors.fill: parent
        visible: AppProcessingController.showsBarrier
        Rectangle {
            objectName: "global-processing-barrier"
            anchors.fill: parent
            color: Qt.rgba(root.shadowColor.r, root.shadowColor.g, root.shadowColor.b, 0.22)
            Accessible.role: Accessible.Pane
            Accessible.name: AppProcessingController.message
            MouseArea {
                anchors.fill: parent
                enabled: AppProcessingController.showsBarrier
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: (wheel) => wheel.accepted = true
            }
        }
    }

    Item {
        id: cardSlot
        x: 16
        width: Math.max(0, root.width - 32)
        y: root.topPadding + AppProcessingController.cardTopOffset(root.width)
        height: cardLoader.item ? cardLoader.item.height : 0

        Item {
            objectName: "global-processing-hidden"
            visible: !AppProcessingController.showsCard
        }

        // Loaded by its URL the first time a task shows it: its imports (layouts, shadows,
        // shapes) stay off the first frame, and it is kept from then on.
        Loader {
            id: cardLoader
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
    readonly property bool cardWanted: AppProcessingController.showsCard
    onCardWantedChanged: root.loadCard()
    function loadCard() {
        if (root.cardWanted && cardLoader.status === Loader.Null)
            cardLoader.setSource(Qt.resolvedUrl("GlobalProcessingCard.qml"), { overlay: root })
    }

    AppOverlayPointerInterceptor {
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: root.topPadding + 8
        visible: AppProcessingController.showsCard && root.diagnosticsVisible
        Loader {
            active: parent.visible && root.diagnosticBanner !== null
            sourceComponent: root.diagnosticBanner
        }
    }
}
