import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Tessera
import Corvanta.Shell
import Corvanta.AnswerInput
import Corvanta.DictationSurfaces

// List mode: a table of the words reached so far, one row per word, and one live answer field
// floated over the active row's anchor. The field is never rebuilt when the active row moves,
// so focus, caret and composition stay.
Item {
    id: root
    objectName: "list-mode-surface"

    property var session: null
    property bool keyboardVisible: false
    readonly property alias model: rows
    readonly property alias listView: list
    property Item activeAnchor: null

    FocusLayoutScope.width: width

    DictationListSurfaceModel {
        id: rows
        session: root.session
        screenWidth: root.Window.width > 0 ? root.Window.width : root.width
        maxWidth: root.width
        keyboardVisible: root.keyboardVisible
        onScrollRequested: scrollCheck.schedule()
        onFocusRequested: editor.editor.forceActiveFocus()
        onFocusReleased: editor.editor.focus = false
    }

    // At most one check per frame: the frame driver runs only while a check is waiting and
    // stops at the first frame, which does the check.
    FrameAnimation {
        id: scrollCheck
        running: false
        onTriggered: run()
        function schedule() {
            running = true
        }
        function run() {
            running = false
            const anchorRow = root.activeAnchor ? root.activeAnchor.rowItem : null
            let measured = false, top = 0, bottom = 0
            if (anchorRow) {
                const p = anchorRow.mapToItem(viewport, 0, 0)
                measured = true
                top = p.y
                bottom = p.y + anchorRow.height
            }
            const maxExtent = Math.max(0, list.contentHeight + list.topMargin + list.bottomMargin - list.height)
            const target = rows.scrollCheck(list.contentY + list.topMargin, list.height, maxExtent,
                                            scrollAnimation.running, measured, top, bottom)
            if (isNaN(target))
                return
            scrollAnimation.stop()
            scrollAnimation.to = target - list.topMargin
            scrollAnimation.duration = rows.compact ? 220 : 300
            scrollAnimation.start()
        }
    }

    Item {
        id: viewport
        objectName: "dictationListViewport"
        width: Math.min(parent.width, 1600)
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter

        // A press on the list (another row, held or not) is inside the field's tap region: the
        // rows decide whether it moves the field.
        QtObject { id: tapRegion }
        PTapOutsideWatcher {
            item: list
            active: false
            group: tapRegion
        }

        ListView {
            id: list
            objectName: "list-mode-word-list"
            anchors.fill: parent
            model: rows
            cacheBuffer: 0
            reuseItems: false
            spacing: 8
            topMargin: rows.compact ? 20 : 30
            bottomMargin: rows.compact ? 0 : 20
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            onContentYChanged: overlay.follow()
            onHeightChanged: scrollCheck.schedule()

            NumberAnimation on contentY {
                id: scrollAnimation
                running: false
                easing.type: Easing.InOutCubic
                onStopped: rows.scrollAnimationFinished()
            }

            delegate: DictationListRow {
                surface: root
                model: rows
                width: Math.min(rows.rowWidth, list.width)
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            }

            footer: Item {
                width: list.width
                height: rows.hasWords && list.count > 0 ? (rows.compact ? 200 + 8 : 350 + 8) : 0
                visible: height > 0
                FocusViewModel {
                    id: footerModel
                    session: root.session
                    inListSurface: true
                    windowWidth: rows.screenWidth
                    scopeWidth: root.width
                    keyboardVisible: root.keyboardVisible
                    darkTheme: AppDesignTheme.isDark
                }
                Item {
                    objectName: rows.compact ? "dictation-list-compact-example-footer" : "dictation-list-prompt-footer"
                    y: 8
                    width: Math.min(parent.width, rows.compact ? 520 : 840)
                    height: rows.compact ? 200 : 350
                    anchors.horizontalCenter: parent.horizontalCenter
                    FocusExampleSlot {
                        visible: rows.compact
                        model: footerModel
                        compactForm: true
                        width: parent.width
                        anchors.bottom: parent.bottom
                    }
                    FocusPromptCard {
                        visible: !rows.compact && footerModel.promptVisible
                        model: footerModel
                        anchors.fill: parent
                    }
                }
            }
        }

        // The one live field, over the active row's anchor.
        Item {
            id: overlay
            objectName: "list-mode-active-input-overlay"
            readonly property size boxSize: rows.activeInputSize
            visible: rows.hasWords && boxSize.width > 0 && boxSize.height > 0 && root.activeAnchor !== null
            width: boxSize.width
            height: boxSize.height

            function follow() {
                if (!root.activeAnchor)
                    return
                const p = root.activeAnchor.mapToItem(viewport, 0, 0)
                x = p.x
                y = p.y
            }

            Rectangle {
                id: badge
                objectName: "list-phonetic-" + rows.editorIndex
                visible: rows.hintText !== ""
                x: -13 + 12
                y: -height - 1
                width: Math.min(hintLabel.implicitWidth + 10,
                                rows.estimatedInputAreaWidth > 0 ? rows.estimatedInputAreaWidth : 200)
                height: hintLabel.implicitHeight + 4
                radius: 4
                color: AppDesignTheme.primary
                Text {
                    id: hintLabel
                    x: 5
                    y: 2
                    width: parent.width - 10
                    text: rows.hintText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "white"
                    font.pixelSize: AppFontSizes.s12
                    font.weight: Font.Bold
                    lineHeight: 1.2
                }
            }

            DoubleLayerInput {
                id: editor
                objectName: "list-mode-active-editor"
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                enabled: !rows.listenOnly
                targetText: rows.editorWord
                showComparison: rows.showErrorCompare
                fontSize: rows.cellFontSize
                minWidth: Math.max(0, parent.width - 24)
                maxUnderlineWidth: 0
                letterSpacing: 0.5
                showUnderline: false
                leftAligned: true
                hideHintWhileFocused: true
                submitOnEditingComplete: true
                tapRegionGroup: tapRegion
                tapOutsideAction: function() {
                    if (!rows.pointerHeld())
                        editor.editor.focus = false
                }
                matchColour: AppDesignTheme.primary
                textColour: AppDesignTheme.textPrimary
                onChanged: text => rows.fieldEdited(text)
                onSubmitted: rows.fieldSubmitted()
                TapHandler { onTapped: rows.fieldTapped() }
                Connections {
                    target: editor.editor
                    function onActiveFocusChanged() {
                        rows.setFieldFocused(editor.editor.activeFocus)
                        if (editor.editor.activeFocus)
                            rows.focusInteraction()
                    }
                }
                Connections {
                    target: rows
                    function onFieldTextChanged() { editor.setTextQuietly(rows.fieldText) }
                }
                Component.onCompleted: setTextQuietly(rows.fieldText)
            }
        }
    }

    function followAnchor() { overlay.follow() }
    onActiveAnchorChanged: Qt.callLater(overlay.follow)
}
