import QtQuick
import QtQuick.Controls.Basic
import Qt5Compat.GraphicalEffects
import Tessera

// A text input with a suggestion list in a non-modal anchored popup; one value, or with
// `multiple` a row of removable chips.
PAutoCompleteState {
    id: root
    readonly property Item field: root.multiple ? multipleField : singleField

    implicitWidth: 240
    implicitHeight: Math.max(40, inputRow.implicitHeight)
    inGroup: corners.inGroup

    onFocusRequested: root.field.forceActiveFocus()
    onRestoreFocusRequested: Qt.callLater(() => { if (root.field) root.field.forceActiveFocus() })
    onFocusReleaseRequested: root.field.focus = false
    Component.onDestruction: root.dispose()

    PGroupAwareCorners { id: corners; item: root; radius: 6 }

    AppAnchoredPopupMenu {
        id: menu
        anchors.fill: parent
        openOnTap: false
        openOnHover: false
        hoverInteractive: true
        arrowAlignment: AppPopupMenuArrowAlignment.Start
        matchAnchorWidth: true
        itemSpacing: 0
        maxHeight: 400
        gap: 6
        screenMargin: 0
        controller: root.effectivePopupController
        items: [
            AppPopupMenuContent {
                intrinsicWidth: false
                content: popupContent
            }
        ]
        onOpenChanged: open => { if (!open) root.popupClosed() }
        child: Item {
            id: anchorBox
            objectName: "p-auto-complete-box"
            implicitHeight: Math.max(40, inputRow.implicitHeight)

            RectangularGlow {
                objectName: "p-auto-complete-glow"
                visible: root.glowVisible
                anchors.fill: surface
                glowRadius: 4
                spread: 0.2
                cornerRadius: 6 + glowRadius
                color: root.glowColor
            }
            PButtonSurface {
                id: surface
                anchors.fill: parent
                fillColor: TesseraThemeProvider.data.surface0
                borderColor: root.borderColor
                borderWidth: 1
                borderLeft: corners.borderLeft
                radiusTopLeft: corners.topLeft
                radiusTopRight: corners.topRight
                radiusBottomRight: corners.bottomRight
                radiusBottomLeft: corners.bottomLeft
            }
            Item {
                id: inputRow
                anchors.fill: parent
                anchors.margins: 1
                implicitHeight: root.multiple ? chipFlow.implicitHeight + 8 : 40

                // The single input.
                PTextInputField {
                    id: singleField
                    objectName: "p-auto-complete-input"
                    visible: !root.multiple
                    enabled: !root.multiple
                    focus: !root.multiple
                    anchors.left: parent.left
                    anchors.right: dropdown.left
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 10
                    bottomPadding: 10
                    controller: root.textController
                    onEdited: text => root.textEdited(text)
                    onAccepted: { root.editingComplete(); root.submit() }
                    onActiveFocusChanged: if (!root.multiple) root.setInputFocus(activeFocus)
                    Keys.onPressed: event => { event.accepted = root.handleKey(event.key) }
                    TapHandler { onTapped: root.tapInput() }
                    HintText { visible: singleField.text === "" && !singleField.inputMethodComposing }
                }

                // The multiple input: chips, then the field.
                MouseArea {
                    visible: root.multiple
                    anchors.left: parent.left
                    anchors.right: dropdown.left
                    height: parent.height
                    onClicked: multipleField.forceActiveFocus()
                }
                Flow {
                    id: chipFlow
                    visible: root.multiple
                    anchors.left: parent.left
                    anchors.right: dropdown.left
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 8
                    rightPadding: 8
                    spacing: 6
                    Repeater {
                        model: root.multiple ? root.selectedItems : []
                        delegate: Rectangle {
                            id: chip
                            required property var modelData
                            required property int index
                            objectName: "p-auto-complete-chip-" + index
                            height: 26
                            width: chipRow.implicitWidth + 8
                            radius: 4
                            color: TesseraThemeProvider.data.surfaceHover
                            border.width: 1
                            border.color: "#E2E8F0"
                            Row {
                                id: chipRow
                                x: 4
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                PText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.labelOf(chip.modelData)
                                    color: "#374151"
                                    font.pixelSize: TesseraThemeProvider.textScaler.px(13)
                                    font.weight: Font.Medium
                                }
                                PIcon {
                                    objectName: "p-auto-complete-chip-remove-" + chip.index
                                    anchors.verticalCenter: parent.verticalCenter
                                    glyph: "cancel"
                                    size: 15
                                    color: "#64748B"
                                    Accessible.ignored: false
                                    Accessible.role: Accessible.Button
                                    Accessible.name: removeTip.text
                                    PToolTip {
                                        visible: removeArea.containsMouse
                                        text: removeTip.text
                                    }
                                    MouseArea {
                                        id: removeArea
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        onClicked: root.removeItem(chip.modelData)
                                    }
                                }
                            }
                        }
                    }
                    PTextInputField {
                        id: multipleField
                        objectName: "p-auto-complete-chip-input"
                        visible: root.multiple
                        enabled: root.multiple
                        focus: root.multiple
                        width: Math.max(40, Math.min(root.chipFieldMaxWidth,
                                                     chipFlow.width - 16))
                        height: 36
                        leftPadding: 4
                        rightPadding: 4
                        topPadding: 10
                        bottomPadding: 10
                        controller: root.textController
                        onEdited: text => root.textEdited(text)
                        onAccepted: { root.editingComplete(); root.submit() }
                        onActiveFocusChanged: if (root.multiple) root.setInputFocus(activeFocus)
                        Keys.onPressed: event => { event.accepted = root.handleKey(event.key) }
                        HintText { visible: multipleField.text === "" && !multipleField.inputMethodComposing }
                    }
                }

                // The dropdown button.
                Item {
                    id: dropdown
                    objectName: "p-auto-complete-dropdown"
                    anchors.right: parent.right
                    width: 38
                    height: parent.height
                    Accessible.role: Accessible.Button
                    Accessible.name: dropdownTip.text
                    Accessible.onPressAction: root.toggle()
                    PToolTip {
                        visible: dropdownArea.containsMouse
                        text: dropdownTip.text
                    }
                    PText { id: dropdownTip; visible: false; sourceText: "Show suggestions"; translate: true }
                    PButtonSurface {
                        anchors.fill: parent
                        fillColor: TesseraThemeProvider.data.primaryColor
                        radiusTopRight: 5
                        radiusBottomRight: 5
                    }
                    PIcon {
                        anchors.centerIn: parent
                        glyph: "arrow_drop_down"
                        size: 20
                        color: "white"
                    }
                    MouseArea {
                        id: dropdownArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.toggle()
                    }
                }
            }
        }
    }

    PText { id: removeTip; visible: false; sourceText: "Remove"; translate: true }

    component HintText: PText {
        anchors.fill: parent
        leftPadding: parent.leftPadding
        verticalAlignment: Text.AlignVCenter
        text: root.hintText
        color: TesseraThemeProvider.data.textSecondaryColor
        font.pixelSize: TesseraThemeProvider.textScaler.px(14)
        elide: Text.ElideRight
    }

    Component {
        id: popupContent
        Column {
            objectName: "p-auto-complete-suggestions"
            PProgressBar {
                visible: root.searching
                width: parent.width
                height: 3
            }
            Repeater {
                model: root.searching || root.shownSuggestions.length > 0
                       ? root.shownSuggestions : []
                delegate: Rectangle {
                    id: option
                    required property var modelData
                    required property int index
                    readonly property bool chosen: { root.selectedItems; root.value; return root.isSelected(option.modelData) }
                    objectName: "p-auto-complete-option-" + index
                    width: parent.width
                    height: optionLabel.implicitHeight + 20
                    color: optionArea.containsMouse ? TesseraThemeProvider.data.surfaceHover
                         : option.chosen ? Qt.rgba(TesseraThemeProvider.data.primaryColor.r,
                                                   TesseraThemeProvider.data.primaryColor.g,
                                                   TesseraThemeProvider.data.primaryColor.b, 0.1)
                         : "transparent"
                    PText {
                        id: optionLabel
                        x: 16
                        width: parent.width - 32
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.labelOf(option.modelData)
                        color: option.chosen ? TesseraThemeProvider.data.primaryColor
                                             : TesseraThemeProvider.data.textColor
                        font.weight: option.chosen ? Font.DemiBold : Font.Normal
                        font.pixelSize: TesseraThemeProvider.textScaler.px(14)
                        elide: Text.ElideRight
                    }
                    MouseArea {
                        id: optionArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.selectOption(option.modelData)
                    }
                }
            }
            PText {
                objectName: "p-auto-complete-no-results"
                visible: !root.searching && root.shownSuggestions.length === 0
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                sourceText: "No results found"
                translate: true
                color: TesseraThemeProvider.data.textSecondaryColor
                font.pixelSize: TesseraThemeProvider.textScaler.px(14)
            }
        }
    }
}
