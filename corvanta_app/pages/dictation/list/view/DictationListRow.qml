import QtQuick
import Corvanta.Shell
import Corvanta.AnswerInput
import Corvanta.DictationSurfaces

// One row of the list: index, word, translation, answer area and status, joined as one bar.
Item {
    id: row

    required property int rowIndex
    required property string word
    required property string translation
    required property string answer
    required property bool active
    required property bool live
    required property bool playing
    required property int statusIcon
    required property int statusTone
    required property bool statusPlaying
    required property bool showWrongAnswer
    required property real rowHeight
    required property bool referenceDimmed
    property Item surface: null
    property DictationListSurfaceModel model: null

    objectName: active ? "dictationListActiveRow" : "dictation-list-row-" + rowIndex
    height: rowHeight

    readonly property color referenceBackground: AppDesignTheme.isDark
        ? AppDesignTheme.resolveAlpha(AppDesignTheme.surface, 0.82, 0.82) : "#0D3D4B7A"

    Row {
        anchors.fill: parent
        spacing: 0

        DictationIndexCell {
            objectName: "dictation-list-index-" + row.rowIndex
            rowIndex: row.rowIndex
            fixedHeight: row.height
            height: row.height
            tappable: true
            onTapped: row.model.referenceTapped()
        }
        readonly property real flexWidth: width - 42 - (row.model.showOriginal ? 8 : 0)
                                          - (row.model.showTranslation ? 8 : 0)
                                          - (row.model.showErrorCompare ? 44 : 0)
        readonly property real units: (row.model.showOriginal ? 3 : 0) + (row.model.showTranslation ? 3 : 0) + 5
        DictationReferenceCell {
            visible: row.model.showOriginal
            width: visible ? parent.flexWidth * 3 / parent.units : 0
            height: row.height
            fixedHeight: row.height
            text: row.word
            maximumLines: 1
            opacity: 0.92
            backgroundColour: row.referenceBackground
            tappable: true
            onTapped: row.model.referenceTapped()
        }
        Item { visible: row.model.showOriginal; width: 8; height: 1 }
        DictationReferenceCell {
            visible: row.model.showTranslation
            width: visible ? parent.flexWidth * 3 / parent.units : 0
            height: row.height
            fixedHeight: row.height
            text: row.translation
            maximumLines: 1
            opacity: row.referenceDimmed ? 0.3 : 0.92
            backgroundColour: row.referenceBackground
            tappable: true
            onTapped: row.model.referenceTapped()
        }
        Item { visible: row.model.showTranslation; width: 8; height: 1 }

        Item {
            id: answerArea
            objectName: "list-answer-area-" + row.rowIndex
            width: parent.flexWidth * 5 / parent.units
            height: row.height

            DictationInputShell {
                id: shell
                width: row.showWrongAnswer ? parent.width - wrongCell.width : parent.width
                height: parent.height
                borderColour: row.active || row.playing ? AppDesignTheme.primary : AppDesignTheme.border
                emphasised: !row.model.listenOnly && (row.active || row.playing)
                readOnly: row.model.listenOnly
                Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }

                DictationSavedInputCell {
                    objectName: "list-saved-input-" + row.rowIndex
                    visible: !row.active
                    anchors.fill: parent
                    fixedHeight: row.height
                    answerText: row.answer
                    targetText: row.word
                    compare: row.model.showErrorCompare
                    readOnly: row.model.listenOnly
                    onTapped: row.model.savedInputTapped(row.rowIndex)
                }
                Item {
                    id: anchorBox
                    objectName: "list-input-" + row.rowIndex
                    visible: row.active
                    anchors.fill: parent
                    property Item rowItem: row
                    onWidthChanged: report()
                    onHeightChanged: report()
                    function report() {
                        if (row.active && width > 0 && height > 0)
                            row.model.setActiveInputSize(width, height)
                    }
                    TapHandler {
                        objectName: "list-active-input-tap-target-" + row.rowIndex
                        enabled: row.live
                        onTapped: row.model.activeCellTapped(row.rowIndex)
                    }
                }
            }
            DictationReferenceCell {
                id: wrongCell
                objectName: "list-wrong-answer-" + row.rowIndex
                anchors.right: parent.right
                width: row.showWrongAnswer ? Math.min(parent.width / 2, wrongMetrics.advanceWidth + 26) : 0
                opacity: row.showWrongAnswer ? 1 : 0
                visible: opacity > 0
                height: row.height
                fixedHeight: row.height
                text: row.word
                tappable: true
                onTapped: row.model.referenceTapped()
                Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }
                TextMetrics { id: wrongMetrics; font.pixelSize: row.model.cellFontSize; font.weight: Font.DemiBold; text: row.word }
            }
            // Presses while the learner types move the field here without losing its focus.
            PointHandler {
                acceptedButtons: Qt.AllButtons
                grabPermissions: PointerHandler.ApprovesTakeOverByAnything
                onActiveChanged: {
                    if (active)
                        row.model.pointerDown(row.rowIndex, point.id, true)
                    else
                        row.model.pointerReleased(point.id)
                }
            }
        }

        DictationPlaybackIndicator {
            objectName: "dictation-list-status-" + row.rowIndex
            visible: row.model.showErrorCompare
            height: row.height
            fixedHeight: row.height
            icon: row.statusIcon === DictationListSurfaceModel.IconCorrect ? "check_circle"
                : row.statusIcon === DictationListSurfaceModel.IconWrong ? "cancel" : "volume_up"
            iconColour: row.statusTone === DictationListSurfaceModel.ToneWrong ? AppDesignTheme.danger
                      : row.statusTone === DictationListSurfaceModel.ToneNeutral ? AppDesignTheme.textMuted
                      : AppDesignTheme.primary
            playing: row.statusPlaying
            onTapped: row.model.statusTapped(row.rowIndex)
        }
    }

    function claimAnchor() {
        if (row.active && row.surface)
            row.surface.activeAnchor = anchorBox
        else if (row.surface && row.surface.activeAnchor === anchorBox)
            row.surface.activeAnchor = null
    }
    onActiveChanged: { claimAnchor(); anchorBox.report() }
    onYChanged: if (row.active && row.surface) row.surface.followAnchor()
    onHeightChanged: if (row.active && row.surface) row.surface.followAnchor()
    Component.onCompleted: { claimAnchor(); anchorBox.report() }
    Component.onDestruction: if (row.surface && row.surface.activeAnchor === anchorBox) row.surface.activeAnchor = null
}
