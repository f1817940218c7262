import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Corvanta.Shell
import Corvanta.DictationSurfaces
import Corvanta.DictationVoice

// The one-word-at-a-time practice view: the desktop layout (prompt 6 : input 3, voice slot) or
// the compact one (bottom-anchored, docked pill, controls bar, swipes between words), chosen by
// the compact rule. One input region lives for the view and moves between the layouts.
Item {
    id: root
    objectName: "dictation-focus-view"

    // The DictationSessionController.
    property var session: null
    // The page scope's flag: the on-screen keyboard covers part of the window.
    property bool keyboardVisible: false
    // The voice input module (the word's audio strip alone here) and the compact controls bar.
    property Component voiceInput: Component {
        DictationVoiceInputModule {
            session: root.session
            showInputControls: false
        }
    }
    property Component compactControls: null
    readonly property alias model: viewModel

    FocusLayoutScope.width: width

    FocusViewModel {
        id: viewModel
        session: root.session
        windowWidth: root.Window.width > 0 ? root.Window.width : root.width
        scopeWidth: root.width
        keyboardVisible: root.keyboardVisible
        darkTheme: AppDesignTheme.isDark
        themeSuccess: AppDesignTheme.success
        themeDanger: AppDesignTheme.danger
    }


    // Desktop: page padding 28 / 6 / 28 / 0, content centred and at most 840 wide.
    Item {
        id: desktop
        objectName: "dictation-focus-desktop-layout"
        visible: !viewModel.compact
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.topMargin: 6

        Item {
            id: desktopColumn
            width: Math.min(parent.width, viewModel.contentMaxWidth)
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            readonly property bool promptShown: !viewModel.useLongSentenceInput
            readonly property real voiceHeight: voiceSlot.visible ? voiceSlot.implicitHeight + 40 : 0
            readonly property real free: Math.max(0, height - voiceHeight - (promptShown ? 40 : 0))

            Item {
                objectName: "dictation-focus-top-gap"
                visible: desktopColumn.promptShown
                width: parent.width
                height: 20
            }
            // The card, the compact column's parts and the input region are loaders of their
            // own: made behind a loading page they are each a step of its incubation, not one
            // long step with the view; on a shown page they are made at once.
            Loader {
                id: promptSlot
                visible: desktopColumn.promptShown && viewModel.promptVisible
                y: 20
                width: parent.width
                height: desktopColumn.free * 6 / 9
                sourceComponent: FocusPromptCard {
                    objectName: "dictation-focus-prompt-slot"
                    model: viewModel
                }
            }
            Item {
                objectName: "dictation-focus-input-example-gap"
                visible: desktopColumn.promptShown
                y: promptSlot.y + promptSlot.height
                width: parent.width
                height: 20
            }
            Flickable {
                id: desktopInputScroll
                objectName: "dictation-focus-input-slot"
                y: desktopColumn.promptShown ? promptSlot.y + promptSlot.height + 20 : 0
                width: parent.width
                height: desktopColumn.promptShown ? desktopColumn.free * 3 / 9 : desktopColumn.free
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: Math.max(height, inputRegion.implicitHeight)
                clip: true
                Item {
                    id: desktopInputSlot
                    width: desktopInputScroll.width
                    height: desktopInputScroll.contentHeight
                }
            }
            // Hidden while the keyboard is up; it keeps its state.
            Item {
                id: voiceSlot
                objectName: "dictation-focus-waveform-slot"
                visible: viewModel.voiceSlotVisible
                y: desktopInputScroll.y + desktopInputScroll.height + 10
                width: parent.width
                implicitHeight: voiceLoader.item ? voiceLoader.item.implicitHeight : 0
                height: implicitHeight
                Loader {
                    id: voiceLoader
                    width: parent.width
                    sourceComponent: root.voiceInput
                }
            }
        }
    }

    // Compact: the practice area anchored to the bottom, then the controls bar.
    FocusSwipeArea {
        id: compactLayout
        objectName: "dictation-focus-compact-layout"
        visible: viewModel.compact
        enabledSwipe: viewModel.compact
        anchors.fill: parent
        onPreviousWordRequested: viewModel.swipe(-1)
        onNextWordRequested: viewModel.swipe(1)

        Item {
            id: practiceArea
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: controlsBar.top
            anchors.leftMargin: 20
            anchors.rightMargin: 20

            Column {
                id: compactContent
                width: Math.min(parent.width, viewModel.contentMaxWidth)
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                spacing: 0

                // Made only in this layout: in the wide one the hidden card would hold a wide
                // form of its own, pictures and example included.
                Loader {
                    visible: !viewModel.useLongSentenceInput && viewModel.promptVisible
                    active: viewModel.compact
                    width: parent.width
                    sourceComponent: FocusPromptCard { model: viewModel }
                }
                Loader {
                    visible: !viewModel.useLongSentenceInput
                    active: viewModel.compact
                    width: parent.width
                    sourceComponent: FocusExampleSlot {
                        model: viewModel
                        compactForm: true
                    }
                }
                Item {
                    objectName: "dictation-focus-input-example-gap"
                    visible: !viewModel.useLongSentenceInput
                    width: parent.width
                    height: 20
                }
                // The input keeps its space and state while hidden.
                Item {
                    id: compactInputSlot
                    objectName: "dictation-focus-input-visibility"
                    width: parent.width
                    height: inputRegion.implicitHeight + (viewModel.useLongSentenceInput ? 16 : 0)
                    opacity: viewModel.showMobileInlineInput ? 1 : 0
                }
            }
        }
        Loader {
            id: controlsBar
            objectName: "dictation-focus-controls-bar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: visible && item ? item.implicitHeight : 0
            visible: viewModel.controlsBarVisible
            // Built only while shown, so the page's own controls are the only ones in the tree.
            active: viewModel.compact && viewModel.controlsBarVisible
            sourceComponent: root.compactControls
        }
    }

    // The visible part of the shown layout's input area. The region is clipped to it, so that a
    // long answer scrolls in the slot instead of spilling over the page.
    Item {
        id: inputViewport
        readonly property Item frame: viewModel.compact ? practiceArea : desktopInputScroll
        clip: true

        // Placed over the slot of the layout shown, never inside it: hiding a layout would take
        // the focus (and a composition) from the field.
        Loader {
            id: inputRegion
            readonly property Item slot: viewModel.compact ? compactInputSlot : desktopInputSlot
            // Where the region sits in its slot: centred in the desktop slot while it fits.
            readonly property real offsetInSlot: viewModel.compact
                                                 ? 0 : Math.max(0, (slot.height - implicitHeight) / 2)
            visible: viewModel.compact ? viewModel.showMobileInlineInput || viewModel.useLongSentenceInput
                                       : viewModel.showDesktopInput
            sourceComponent: FocusInputRegion {
                model: viewModel
                compactStyle: viewModel.compact
            }

            function place() {
                const f = inputViewport.frame.mapToItem(root, 0, 0)
                inputViewport.x = f.x
                inputViewport.y = f.y
                inputViewport.width = inputViewport.frame.width
                inputViewport.height = inputViewport.frame.height
                const p = slot.mapToItem(inputViewport, 0, 0)
                x = p.x
                y = p.y + offsetInSlot
                width = slot.width
            }
            onSlotChanged: Qt.callLater(place)
            onImplicitHeightChanged: Qt.callLater(place)
            Component.onCompleted: Qt.callLater(place)
        }
    }
    // The caret of an answer taller than the desktop slot stays in sight as the learner types.
    function keepCaretInSight() {
        const field = inputRegion.item ? inputRegion.item.wordField : null
        if (viewModel.compact || !field || !field.visible)
            return
        const editor = field.editor
        const top = inputRegion.offsetInSlot + editor.mapToItem(inputRegion, 0, editor.cursorRectangle.y).y
        const bottom = top + editor.cursorRectangle.height
        if (bottom > desktopInputScroll.contentY + desktopInputScroll.height)
            desktopInputScroll.contentY = bottom - desktopInputScroll.height
        else if (top < desktopInputScroll.contentY)
            desktopInputScroll.contentY = Math.max(0, top)
    }
    Connections {
        target: inputRegion.item ? inputRegion.item.wordField.editor : null
        function onCursorRectangleChanged() { Qt.callLater(root.keepCaretInSight) }
    }
    Connections {
        target: inputRegion.slot
        function onWidthChanged() { Qt.callLater(inputRegion.place) }
        function onHeightChanged() { Qt.callLater(inputRegion.place) }
        function onYChanged() { Qt.callLater(inputRegion.place) }
    }
    Connections {
        target: compactContent
        function onYChanged() { Qt.callLater(inputRegion.place) }
        function onWidthChanged() { Qt.callLater(inputRegion.place) }
    }
    Connections {
        target: practiceArea
        function onHeightChanged() { Qt.callLater(inputRegion.place) }
    }
    Connections {
        target: desktopInputScroll
        function onContentYChanged() { inputRegion.place() }
        function onYChanged() { Qt.callLater(inputRegion.place) }
        function onWidthChanged() { Qt.callLater(inputRegion.place) }
        function onHeightChanged() { Qt.callLater(inputRegion.place) }
    }
}
