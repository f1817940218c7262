import QtQuick
import Corvanta.Shell

// The processing overlay's card with its entrance. The overlay loads it by URL when a task
// first shows it.
AppProcessingCard {
    id: card
    required property Item overlay

    objectName: "global-processing-card"
    visible: AppProcessingController.showsCard
    maxWidth: AppProcessingController.cardMaxWidth(card.overlay.width)
    message: AppProcessingController.message
    progressText: AppProcessingController.progressText
    closeVisible: AppProcessingController.closeVisible
    surfaceColor: card.overlay.surfaceColor
    shadowColor: card.overlay.shadowColor
    borderColor: card.overlay.primaryBorderColor
    primaryColor: card.overlay.primaryColor
    textColor: card.overlay.textPrimaryColor
    mutedColor: card.overlay.textMutedColor
    onCloseRequested: AppProcessingController.cancelActive()

    onVisibleChanged: if (visible) appear.restart()
    Component.onCompleted: if (visible) appear.restart()
    ParallelAnimation {
        id: appear
        NumberAnimation {
            target: card; property: "opacity"; from: 0; to: 1
            duration: 180; easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: card; property: "scale"; from: 0.96; to: 1
            duration: 180; easing.type: Easing.OutCubic
        }
    }
}
