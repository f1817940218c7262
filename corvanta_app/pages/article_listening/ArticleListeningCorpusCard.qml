import QtQuick
import QtQuick.Controls
import Tessera
import Corvanta.Shell
import Corvanta.SecureImage

// One book: cover, title, tags and progress; a tap opens its chapters, a section there starts
// it. A started book also offers to delete its practice record.
Item {
    id: root
    property var book: ({})
    property var controller: null
    property real measuredHeight: 0
    property bool classic: false
    property bool canDelete: true
    readonly property string name: root.book.corpusName || ""
    readonly property real cardWidth: Math.min(root.width, 400)
    readonly property real coverHeight: Math.max(112, root.cardWidth / 2.28)
    readonly property real popupWidth: Math.max(280, Math.min(560, (Window.window ? Window.window.width : 600) - 32))

    objectName: "article-listening-card-" + root.name
    implicitHeight: surface.implicitHeight
    height: root.measuredHeight > 0 ? root.measuredHeight : implicitHeight

    Connections {
        target: root.controller
        function onSectionPicked() { menuController.close() }
    }

    // The popup's chapter list, made once for this card and gone with it, so that a closing
    // popup never outlives the rows it shows.
    property var chapterList: null
    function chapterObjects() {
        if (!root.chapterList && root.controller)
            root.chapterList = root.controller.chapterCards(root.name, root)
        return root.chapterList || []
    }

    AppAnchoredPopupMenu {
        id: menu
        objectName: "article-listening-card-menu-" + root.name
        x: (root.width - root.cardWidth) / 2
        width: root.cardWidth
        height: root.height
        plainLabel: root.book.corpusLabel || ""
        gap: 8
        maxHeight: 640
        screenMargin: 20
        controller: AppAnchoredPopupMenuController { id: menuController }
        child: Surface { id: surface; width: root.cardWidth; height: root.height }
        items: [
            AppPopupMenuContent {
                objectName: "article-listening-chapter-popup-content-" + root.name
                content: root.classic ? bookCard : articleCard
            }
        ]
    }

    Component {
        id: articleCard
        PArticleCard {
            width: root.popupWidth
            maxWidth: root.popupWidth
            sectionPadding: 10
            title: root.book.corpusLabel || ""
            countText: root.book.countText || ""
            countTagBackground: root.book.background
            countTagForeground: root.book.foreground
            leading: Component { CategoryIcon {} }
            image: root.book.image ? bookImage : null
            Component.onCompleted: chapters = root.chapterObjects()
        }
    }
    Component {
        id: bookCard
        PBookCard {
            width: root.popupWidth
            maxWidth: root.popupWidth
            sectionPadding: 10
            title: root.book.corpusLabel || ""
            tags: root.book.tags || []
            description: root.book.abstract ? root.book.abstract : undefined
            countText: root.book.countText || ""
            countTagBackground: root.book.background
            countTagForeground: root.book.foreground
            tagBackground: root.book.background
            tagForeground: root.book.foreground
            image: root.book.image ? bookImage : null
            Component.onCompleted: chapters = root.chapterObjects()
        }
    }

    component CategoryIcon: Rectangle {
        width: 40
        height: 40
        radius: 12
        color: root.book.background
        PIcon { anchors.centerIn: parent; glyph: root.book.icon || "headphones"; size: 21; color: root.book.foreground }
    }

    // Only a secure image or a web address reaches a loading image.
    Component {
        id: bookImage
        Item {
            width: 86
            height: 86
            readonly property string reference: root.book.image || ""
            readonly property bool secure: reference.indexOf("secure-image:") === 0
            Loader {
                anchors.fill: parent
                sourceComponent: parent.secure ? secureImage : webImage
            }
            Component {
                id: webImage
                Image {
                    id: picture
                    objectName: "article-listening-book-web-image"
                    source: parent && parent.parent ? parent.parent.reference : ""
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    asynchronous: true
                    AppImageLoadingIndicator {
                        objectName: "article-listening-book-image-loading"
                        anchors.centerIn: parent
                        visible: picture.status === Image.Loading
                        size: 22
                        strokeWidth: 2
                    }
                    PIcon {
                        objectName: "article-listening-book-image-failure"
                        anchors.centerIn: parent
                        visible: picture.status === Image.Error
                        glyph: "image_not_supported"
                        size: 30
                        color: "#42000000"
                    }
                }
            }
            Component {
                id: secureImage
                SecureImage {
                    imageId: root.book.image.substring("secure-image:".length)
                    fillMode: Image.PreserveAspectFit
                    placeholder: Component { AppImageLoadingIndicator { size: 22; strokeWidth: 2 } }
                    errorDelegate: Component { PIcon { glyph: "image_not_supported"; size: 30; color: "#42000000" } }
                }
            }
        }
    }

    component Surface: Rectangle {
        objectName: "article-listening-book-card-surface-" + root.name
        // The natural height leaves out what a measured height adds to the flexible gap.
        implicitHeight: cover.height + body.naturalHeight
        radius: 16
        clip: true
        color: AppDesignTheme.surface
        Accessible.role: Accessible.Button
        Accessible.name: root.book.corpusLabel || ""

        Item {
            id: cover
            objectName: "article-listening-cover-" + root.name
            width: parent.width
            height: root.coverHeight
            Image {
                id: coverImage
                anchors.fill: parent
                source: root.book.cover ? AppAssetPaths.assetUrl(root.book.cover) : ""
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            // The drawn cover when the picture cannot be shown: a gradient from the top left to
            // the bottom right.
            AppDiagonalGradient {
                objectName: "article-listening-cover-fallback-" + root.name
                anchors.fill: parent
                visible: coverImage.status === Image.Error || coverImage.source == ""
                startColor: root.book.background || "white"
                endColor: Qt.rgba(root.book.background.r, root.book.background.g, root.book.background.b, 0.45)
                PIcon {
                    anchors.centerIn: parent
                    glyph: root.book.icon || "headphones"
                    size: 54
                    color: Qt.rgba(root.book.foreground.r, root.book.foreground.g, root.book.foreground.b, 0.75)
                }
            }
        }
        Column {
            id: body
            objectName: "article-listening-book-card-body-" + root.name
            y: cover.height
            width: parent.width
            height: parent.height - cover.height
            padding: 15
            readonly property real minimumGap: tagFlow.visible ? 16 : 22
            readonly property real naturalHeight: padding * 2 + title.implicitHeight
                                                  + tagGap.height + (tagFlow.visible ? tagFlow.implicitHeight : 0)
                                                  + minimumGap + bottomRow.implicitHeight
            Text {
                id: title
                width: parent.width - 30
                textFormat: Text.PlainText
                text: root.book.corpusLabel || ""
                wrapMode: Text.Wrap
                font.pixelSize: AppFontSizes.s17
                font.weight: Font.Bold
                lineHeight: 1.2
                color: AppDesignTheme.textPrimary
            }
            Item { id: tagGap; width: 1; height: tagFlow.visible ? 9 : 0 }
            Flow {
                id: tagFlow
                width: parent.width - 30
                visible: (root.book.tags || []).length > 0
                spacing: 6
                Repeater {
                    model: root.book.tags || []
                    delegate: PTag {
                        required property string modelData
                        text: modelData
                        severity: PSeverity.Primary
                        variant: PTagVariant.Tonal
                        rounded: true
                        backgroundColor: root.book.background
                        foregroundColor: root.book.foreground
                        horizontalPadding: 7
                        verticalPadding: 3
                    }
                }
            }
            Item {
                width: 1
                height: body.minimumGap + Math.max(0, body.height - body.naturalHeight)
            }
            Row {
                id: bottomRow
                width: parent.width - 30
                spacing: 0
                Text {
                    objectName: "article-listening-progress-" + root.name
                    width: Math.min(implicitWidth, (bottomRow.width - 60) / 2)
                    textFormat: Text.PlainText
                    text: root.book.progress || ""
                    elide: Text.ElideRight
                    font.pixelSize: AppFontSizes.s14
                    font.weight: Font.Bold
                    color: AppDesignTheme.textPrimary
                }
                Item { width: 7; height: 1 }
                Text {
                    width: Math.min(implicitWidth, (bottomRow.width - 60) / 2)
                    textFormat: Text.PlainText
                    text: root.book.countText || ""
                    elide: Text.ElideRight
                    font.pixelSize: AppFontSizes.s13
                    font.weight: Font.Medium
                    color: AppDesignTheme.textMuted
                }
                Item { width: 5; height: 1 }
                Text {
                    textFormat: Text.PlainText
                    text: root.book.percent || ""
                    font.pixelSize: AppFontSizes.s13
                    font.weight: Font.DemiBold
                    color: AppDesignTheme.primary
                }
                Item { width: 1; height: 1 }
                PIcon { glyph: "chevron_right"; size: 21; color: AppDesignTheme.textMuted }
            }
        }
    }

    PButton {
        objectName: "article-listening-delete"
        visible: root.book.practiced === true && root.canDelete
        x: (root.width - root.cardWidth) / 2 + root.cardWidth - width - 8
        y: 8
        z: 5
        width: 32
        height: 32
        text: true
        iconOnly: true
        icon: "delete_outline"
        tooltip: "common.delete"
        Accessible.name: UiTexts.tr("common.delete")
        onPressed: if (root.controller) root.controller.requestDelete(root.name)
    }
}
