import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.Home

// The announcement banners: a slim strip in the desktop header (with a hover popup of the
// banner's texts), or the whole banner header of the mobile layout. Which banner shows, when it
// turns and what a tap opens are the state's; this file pages, animates and falls back from
// one image source to the next.
Item {
    id: root
    objectName: "tools-home-announcement-carousel"

    property bool compact: false
    readonly property alias carouselState: carousel

    readonly property real boxWidth: root.compact ? root.width : Math.max(0, Math.min(root.width, 700))
    implicitHeight: root.compact ? (root.width >= 600 ? 300 : 200) : 70

    ToolsOverviewHeaderCarouselState {
        id: carousel
        compact: root.compact
        // Hidden shell branches, inactive windows and minimised applications stop the turns.
        active: root.visible && Qt.application.state === Qt.ApplicationActive
        languageRevision: UiI18n.catalogRevision
        Component.onCompleted: start()
        onPageAnimationRequested: (index, generation) => {
            pageAnimation.stop()
            pageAnimation.generation = generation
            pageAnimation.to = index * pager.width
            pageAnimation.start()
        }
        onPageJumpRequested: index => {
            pageAnimation.stop()
            pager.positionViewAtIndex(index, ListView.Beginning)
        }
    }

    NumberAnimation {
        id: pageAnimation
        property int generation: 0
        target: pager
        property: "contentX"
        duration: 420
        easing.type: Easing.OutCubic
        onFinished: carousel.pageAnimationFinished(pageAnimation.generation)
    }

    Item {
        id: box
        width: root.boxWidth
        height: root.implicitHeight
        clip: true

        ListView {
            id: pager
            objectName: "tools-home-announcement-carousel-page-view"
            anchors.fill: parent
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            model: carousel.banners
            onMovementEnded: carousel.pageSettled(pager.indexAt(pager.contentX + pager.width / 2, 0))
            delegate: Item {
                id: page
                required property var modelData
                required property int index
                width: pager.width
                height: pager.height
                Accessible.role: Accessible.Button
                Accessible.name: page.modelData.title !== "" ? page.modelData.title
                                                              : UiTexts.tr("common.open.round")

                Image {
                    id: picture
                    objectName: "tools-home-announcement-carousel-image-" + page.index
                    property int sourceIndex: 0
                    anchors.fill: parent
                    source: page.modelData.sources[picture.sourceIndex] || ""
                    fillMode: Image.PreserveAspectCrop
                    horizontalAlignment: Image.AlignLeft
                    verticalAlignment: Image.AlignVCenter
                    smooth: true
                    asynchronous: true
                    // The next source in the chain when this one cannot be shown.
                    onStatusChanged: if (picture.status === Image.Error
                                         && picture.sourceIndex + 1 < page.modelData.sources.length)
                        picture.sourceIndex += 1
                }
                AppImageLoadingIndicator {
                    anchors.centerIn: parent
                    // Only on a page in view: the ring of a cached neighbour page otherwise spun
                    // beside the header's controls.
                    visible: picture.status === Image.Loading
                             && page.x + page.width > pager.contentX
                             && page.x < pager.contentX + pager.width
                    size: 24
                    strokeWidth: 2
                }
                // The banner's own tap; the dots and the next button above it take theirs.
                TapHandler {
                    onTapped: carousel.openCurrentBanner()
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            visible: AppDesignTheme.isDark
            color: "#33000000"
        }


        Row {
            objectName: "tools-home-announcement-carousel-indicators"
            visible: carousel.count > 1
            spacing: 6
            anchors.horizontalCenter: root.compact ? parent.horizontalCenter : undefined
            anchors.bottom: root.compact ? parent.bottom : undefined
            anchors.bottomMargin: 6
            anchors.right: root.compact ? undefined : nextButton.left
            anchors.rightMargin: 18
            anchors.verticalCenter: root.compact ? undefined : parent.verticalCenter

            Repeater {
                model: carousel.count
                delegate: Rectangle {
                    id: dot
                    required property int index
                    readonly property bool current: dot.index === carousel.currentIndex
                    objectName: "tools-home-announcement-carousel-dot-" + dot.index
                    width: dot.current ? 16 : 6
                    height: 6
                    radius: 3
                    color: dot.current ? "#FFFFFF" : "#80FFFFFF"
                    Behavior on width { NumberAnimation { duration: 180 } }
                    Behavior on color { ColorAnimation { duration: 180 } }
                    Accessible.role: Accessible.Button
                    Accessible.selected: dot.current
                    Accessible.name: UiTexts.tr("common.switch.to.announcement", [dot.index + 1])
                    TapHandler {
                        margin: 6
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: carousel.goTo(dot.index)
                    }
                }
            }
        }

        Rectangle {
            id: nextButton
            objectName: "tools-home-announcement-carousel-next"
            visible: !root.compact && carousel.count > 1
            width: 28
            height: 28
            radius: 14
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            color: "#66000000"
            Accessible.role: Accessible.Button
            Accessible.name: UiTexts.tr("common.next.direction")
            PIcon {
                anchors.centerIn: parent
                glyph: "arrow_forward"
                size: 16
                color: "#FFFFFF"
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: carousel.nextPage()
            }
        }
    }

    // The desktop strip's texts on hover, with the details button when the link opens. A
    // passive hover keeps the strip's taps its own.
    readonly property var currentBanner: carousel.banners[carousel.currentIndex] || ({})
    readonly property bool hasTexts: (root.currentBanner.title || "") !== ""
                                     || (root.currentBanner.subtitle || "") !== ""
    HoverHandler {
        id: stripHover
        enabled: !root.compact
    }
    Popup {
        id: detailsPopup
        objectName: "tools-home-announcement-carousel-popup"
        readonly property bool wanted: stripHover.hovered || detailsHover.hovered
        y: box.height + 8
        width: Math.min(360, Math.max(240, box.width))
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onWantedChanged: {
            if (detailsPopup.wanted && !root.compact && root.hasTexts)
                detailsPopup.open()
            else if (!detailsPopup.wanted)
                closeDelay.restart()
        }
        Timer { id: closeDelay; interval: 250; onTriggered: if (!detailsPopup.wanted) detailsPopup.close() }
        background: Rectangle {
            radius: 12
            color: AppDesignTheme.isDark ? "#1F2937" : "#FFFFFF"
            border.color: AppDesignTheme.isDark ? "#374151" : "#E5E7EB"
        }
        contentItem: Column {
            HoverHandler { id: detailsHover }
            leftPadding: 16
            topPadding: 12
            rightPadding: 12
            bottomPadding: 10
            spacing: 0
            Text {
                visible: text !== ""
                width: detailsPopup.width - 28
                text: root.currentBanner.title || ""
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 16
                lineHeight: 1.25
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                color: AppDesignTheme.isDark ? "#F9FAFB" : "#111827"
            }
            Item {
                width: 1
                height: (root.currentBanner.title || "") !== "" && (root.currentBanner.subtitle || "") !== "" ? 6 : 0
            }
            Text {
                visible: text !== ""
                width: detailsPopup.width - 28
                text: root.currentBanner.subtitle || ""
                textFormat: Text.PlainText
                font.pixelSize: 13
                lineHeight: 1.45
                maximumLineCount: 4
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                color: AppDesignTheme.isDark ? "#D1D5DB" : "#4B5563"
            }
            Item { width: 1; height: root.currentBanner.hasLink && root.hasTexts ? 10 : 0 }
            Item {
                visible: root.currentBanner.hasLink === true
                width: detailsPopup.width - 28
                height: details.implicitHeight
                PButton {
                    id: details
                    objectName: "tools-home-announcement-carousel-details"
                    anchors.right: parent.right
                    label: UiTexts.tr("common.view.details")
                    icon: "arrow_forward"
                    iconPos: PIconPos.Right
                    severity: PSeverity.Success
                    size: PSize.Small
                    onPressed: {
                        detailsPopup.close()
                        carousel.openCurrentBanner()
                    }
                }
            }
        }
    }
}
