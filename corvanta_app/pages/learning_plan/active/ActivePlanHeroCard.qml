import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// The hero card: tags, title, position, progress and the main actions of the plan book, on the
// drawn background under a translucent blue gradient.
Item {
    id: hero
    objectName: "active-plan-hero-card"

    property var model: null
    property var pageController: null
    property bool wide: false
    property real availableWidth: width
    property string startLabel: ""

    readonly property bool large: wide && availableWidth >= 1000
    readonly property real sidePadding: wide ? Math.max(36, Math.min(58, availableWidth * 0.035)) : 22
    readonly property real cornerRadius: wide ? 20 : 18
    readonly property real settingsSize: wide && !large ? 36 : 48
    readonly property real titleSize: !wide ? 25 : large ? 32 : 30
    readonly property real chevronSize: wide && !large ? 36 : 42
    readonly property real positionSize: wide && !large ? 13 : 15
    readonly property real percentSize: wide && !large ? 27 : 31
    readonly property real gap: !wide ? 16 : large ? 30 : 18

    implicitHeight: content.height + 2 * 26

    Rectangle {
        id: banner
        objectName: "active-plan-book-detail-card"
        anchors.fill: parent
        radius: hero.cornerRadius
        clip: true
        color: "#5867E8"

        Image {
            anchors.fill: parent
            source: AppAssetPaths.assetUrl("assets/app_images/learning_plan/active_plan_hero_background.png")
            fillMode: Image.PreserveAspectCrop
            asynchronous: false
        }
        Rectangle {
            anchors.fill: parent
            radius: hero.cornerRadius
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#CC7B8BF2" }
                GradientStop { position: 0.56; color: "#996A78EF" }
                GradientStop { position: 1; color: "#664A5DE9" }
            }
        }
    }

    Column {
        id: content
        x: hero.sidePadding
        y: 26
        width: hero.width - 2 * hero.sidePadding
        spacing: 10

        Text {
            visible: hero.model && hero.model.tagsLine !== ""
            width: parent.width - hero.settingsSize - 8
            textFormat: Text.PlainText
            text: hero.model ? hero.model.tagsLine : ""
            color: "white"
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: AppFontSizes.s13
        }

        Row {
            spacing: 8
            width: parent.width - hero.settingsSize - 8
            Text {
                id: titleText
                objectName: "book-detail-hero-title"
                width: Math.min(implicitWidth, parent.width - hero.chevronSize - 8)
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: hero.model ? hero.model.title : ""
                color: "white"
                font.bold: true
                font.pixelSize: hero.titleSize
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.Button
                Accessible.name: UiTexts.tr("learningPlan.active.viewDetails")
                TapHandler { onTapped: if (hero.model) hero.model.viewBook(hero) }
            }
            Rectangle {
                objectName: "book-detail-hero-arrow"
                anchors.verticalCenter: parent.verticalCenter
                width: hero.chevronSize
                height: width
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.2)
                Accessible.role: Accessible.Button
                Accessible.name: UiTexts.tr("learningPlan.active.viewDetails")
                PIcon {
                    anchors.centerIn: parent
                    glyph: "chevron_right"
                    size: 22
                    color: "white"
                }
                TapHandler { onTapped: if (hero.model) hero.model.viewBook(hero) }
            }
        }

        Text {
            objectName: "active-plan-position"
            width: parent.width
            textFormat: Text.PlainText
            text: hero.model ? UiTexts.trText(hero.model.positionText) : ""
            color: Qt.rgba(1, 1, 1, 0.9)
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: hero.positionSize
        }

        Item { width: 1; height: 4 }

        Flow {
            width: parent.width
            spacing: hero.gap
            flow: Flow.LeftToRight

            // The progress block.
            Column {
                width: hero.wide ? Math.min(400, content.width * 0.5) : content.width
                spacing: 8
                Row {
                    width: parent.width
                    spacing: 12
                    Text {
                        id: percent
                        objectName: "active-plan-progress-percent"
                        textFormat: Text.PlainText
                        text: hero.model ? hero.model.percentText : ""
                        color: "white"
                        font.bold: true
                        font.pixelSize: hero.percentSize
                    }
                    Text {
                        objectName: "active-plan-learned-words"
                        anchors.baseline: percent.baseline
                        width: parent.width - percent.width - 12
                        horizontalAlignment: Text.AlignRight
                        textFormat: Text.PlainText
                        text: hero.model ? hero.model.learnedText : ""
                        color: Qt.rgba(1, 1, 1, 0.9)
                        elide: Text.ElideRight
                        font.pixelSize: AppFontSizes.s13
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 12
                    radius: 6
                    color: Qt.rgba(1, 1, 1, 0.3)
                    Rectangle {
                        width: parent.width * (hero.model ? hero.model.progress : 0)
                        height: parent.height
                        radius: 6
                        color: "white"
                    }
                }
            }

            // The action row.
            Row {
                spacing: 18
                Rectangle {
                    objectName: "active-plan-start-button"
                    height: 44
                    width: startRow.implicitWidth + 36
                    radius: height / 2
                    color: "white"
                    Row {
                        id: startRow
                        anchors.centerIn: parent
                        spacing: 6
                        PIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: "play_arrow"
                            size: 20
                            color: "#5867E8"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: hero.startLabel
                            color: "#5867E8"
                            font.bold: true
                            font.pixelSize: AppFontSizes.s15
                        }
                    }
                    TapHandler { onTapped: if (hero.model) hero.model.start(hero) }
                }
                // Hands the plan page's section actions on to the book's section panel.
                ActivePlanOtherSectionsButton {
                    bookId: hero.model ? hero.model.bookId : ""
                    pageController: hero.pageController
                }
            }
        }
    }

    Rectangle {
        objectName: "book-detail-hero-settings-2"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: hero.settingsSize
        height: width
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.2)
        Accessible.role: Accessible.Button
        Accessible.name: UiTexts.tr("learningPlan.active.settings")
        PIcon {
            anchors.centerIn: parent
            glyph: "settings"
            size: hero.settingsSize * 0.5
            color: "white"
        }
        TapHandler { onTapped: if (hero.model) hero.model.openSettings(hero) }
    }
}
