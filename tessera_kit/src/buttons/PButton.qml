import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tessera

// The kit's button. Settings, state and every resolved value live in PButtonBase; this file
// lays out the surface, the content and the input wiring.
PButtonBase {
    id: root

    contentWidth: root.horizontalContent ? row.implicitWidth : column.implicitWidth
    contentHeight: root.horizontalContent ? row.implicitHeight : column.implicitHeight
    Layout.fillWidth: root.fullWidth

    readonly property bool horizontalContent: root.effectiveIconOnly
                                              || root.effectiveIconPos === PIconPos.Left
                                              || root.effectiveIconPos === PIconPos.Right

    Accessible.role: Accessible.Button
    Accessible.name: root.accessibleName
    Accessible.onPressAction: root.activate()

    // Made only for a button that has a tooltip, once the pointer is first over it: a page of
    // buttons does not make (and destroy) a popup for each. It fills the button so that the tip
    // sits where it would over the button itself.
    Loader {
        id: tooltipLoader
        property bool made: false
        anchors.fill: parent
        active: root.tooltipText !== "" && tooltipLoader.made
        sourceComponent: PToolTip {
            visible: mouseArea.containsMouse
            text: root.tooltipText
        }
    }

    Item {
        id: body
        anchors.fill: parent
        opacity: root.contentOpacity

        PButtonSurface {
            id: focusRing
            objectName: "p-button-focus-ring"
            visible: root.focusRingVisible
            anchors.fill: parent
            anchors.margins: -root.focusRingWidth
            fillColor: root.focusRingColor
            radiusTopLeft: root.radiusTopLeft > 0 ? root.radiusTopLeft + root.focusRingWidth : 0
            radiusTopRight: root.radiusTopRight > 0 ? root.radiusTopRight + root.focusRingWidth : 0
            radiusBottomRight: root.radiusBottomRight > 0
                               ? root.radiusBottomRight + root.focusRingWidth : 0
            radiusBottomLeft: root.radiusBottomLeft > 0
                              ? root.radiusBottomLeft + root.focusRingWidth : 0
        }

        PDropShadow {
            objectName: "p-button-shadow"
            visible: root.shadowVisible
            anchors.fill: surface
            source: surface
            verticalOffset: root.shadowOffsetY
            radius: root.shadowBlur
            samples: 25
            color: root.shadowColor
            Behavior on color { ColorAnimation { duration: root.animationDuration; easing.type: Easing.OutCubic } }
        }

        Loader {
            anchors.fill: parent
            active: root.backgroundBuilder !== null
            sourceComponent: root.backgroundBuilder
        }

        PButtonSurface {
            id: surface
            objectName: "p-button-surface"
            anchors.fill: parent
            fillColor: root.fillColor
            gradientVisible: root.gradientVisible
            gradientTop: root.gradientTop
            gradientBottom: root.gradientBottom
            borderColor: root.borderColor
            borderWidth: root.borderWidth
            borderLeft: root.borderLeft
            radiusTopLeft: root.radiusTopLeft
            radiusTopRight: root.radiusTopRight
            radiusBottomRight: root.radiusBottomRight
            radiusBottomLeft: root.radiusBottomLeft
            Behavior on fillColor { ColorAnimation { duration: root.animationDuration; easing.type: Easing.OutCubic } }
            Behavior on borderColor { ColorAnimation { duration: root.animationDuration; easing.type: Easing.OutCubic } }
        }

        // The ink layer: press splash over hover tint, in the same outline as the surface.
        PButtonSurface {
            anchors.fill: parent
            fillColor: root.isPressed ? root.splashColor
                                      : (root.isHovered ? root.inkHoverColor : "transparent")
            radiusTopLeft: root.radiusTopLeft
            radiusTopRight: root.radiusTopRight
            radiusBottomRight: root.radiusBottomRight
            radiusBottomLeft: root.radiusBottomLeft
        }

        Item {
            id: contentArea
            x: root.paddingLeft
            y: root.paddingTop
            width: Math.max(0, root.width - root.paddingLeft - root.paddingRight)
            height: Math.max(0, root.height - root.paddingTop - root.paddingBottom)

            // Only the layout the icon's position asks for is made, and in it only the parts
            // the button shows: most buttons are a label alone, and every part made costs its
            // bindings while the page lives.
            Loader {
                id: row
                active: root.horizontalContent
                width: Math.min(implicitWidth, contentArea.width)
                height: Math.min(implicitHeight, contentArea.height)
                x: root.contentX(contentArea.width, width)
                y: root.contentY(contentArea.height, height)
                sourceComponent: RowLayout {
                    spacing: root.gap

                    Part {
                        active: root.hasCheckbox && !root.effectiveIconOnly
                        sourceComponent: Checkbox {}
                    }
                    Part {
                        active: (root.hasIcon || root.loading)
                                && (root.effectiveIconOnly || root.effectiveIconPos === PIconPos.Left)
                        sourceComponent: IconSlot {}
                    }
                    Part {
                        active: !root.effectiveIconOnly && root.child === null && root.hasLabel
                        Layout.fillWidth: root.fullWidth
                        sourceComponent: Label {}
                    }
                    Part {
                        active: !root.effectiveIconOnly && root.child !== null
                        sourceComponent: root.child
                    }
                    Part {
                        active: (root.hasIcon || root.loading) && !root.effectiveIconOnly
                                && root.effectiveIconPos === PIconPos.Right
                        sourceComponent: IconSlot {}
                    }
                }
            }

            Loader {
                id: column
                active: !root.horizontalContent
                width: Math.min(implicitWidth, contentArea.width)
                height: Math.min(implicitHeight, contentArea.height)
                x: root.contentX(contentArea.width, width)
                y: root.contentY(contentArea.height, height)
                sourceComponent: ColumnLayout {
                    spacing: 6

                    Part {
                        active: (root.hasIcon || root.loading) && root.effectiveIconPos === PIconPos.Top
                        Layout.alignment: Qt.AlignHCenter
                        sourceComponent: IconSlot {}
                    }
                    Part {
                        active: root.child === null && root.hasLabel
                        Layout.alignment: Qt.AlignHCenter
                        sourceComponent: Label {}
                    }
                    Part {
                        active: root.child !== null
                        Layout.alignment: Qt.AlignHCenter
                        sourceComponent: root.child
                    }
                    Part {
                        active: (root.hasIcon || root.loading)
                                && root.effectiveIconPos === PIconPos.Bottom
                        Layout.alignment: Qt.AlignHCenter
                        sourceComponent: IconSlot {}
                    }
                }
            }
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onEntered: {
            tooltipLoader.made = true
            root.pointerEntered()
        }
        onExited: root.pointerExited()
        onPressed: root.setPressedState(true)
        onReleased: root.setPressedState(false)
        onCanceled: root.setPressedState(false)
        onClicked: root.activate()
    }

    // A part of the content made only while shown; a layout leaves out what it hides.
    component Part: Loader {
        visible: active
    }

    component Label: PText {
        text: root.translatedLabel
        color: root.labelColor
        font.pixelSize: TesseraThemeProvider.textScaler.px(root.fontSize)
        font.weight: root.fontWeight
        font.italic: root.italic
        font.letterSpacing: root.letterSpacing
        lineHeight: 1.0
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideNone
    }

    component Checkbox: PIcon {
        glyph: root.checkedValue ? "check_box" : "check_box_outline_blank"
        size: root.iconPixelSize
        color: root.iconColor
    }

    // The icon, or the turning sync glyph while loading; created only while needed.
    component IconSlot: Item {
        implicitWidth: root.iconPixelSize
        implicitHeight: root.iconPixelSize

        Loader {
            anchors.centerIn: parent
            active: root.loading
            sourceComponent: PIcon {
                id: loadingIcon
                objectName: "p-button-loading-icon"
                glyph: "sync"
                size: root.iconPixelSize
                color: root.iconColor
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                    running: loadingIcon.visible
                }
            }
        }
        PIcon {
            anchors.centerIn: parent
            visible: !root.loading && (typeof root.icon === "string" || root.iconCodePoint > 0)
            glyph: typeof root.icon === "string" ? root.icon : ""
            codePoint: root.iconCodePoint
            size: root.iconPixelSize
            color: root.iconColor
        }
        Loader {
            anchors.centerIn: parent
            active: !root.loading && root.icon instanceof Component
            sourceComponent: active ? root.icon : null
        }
    }
}
