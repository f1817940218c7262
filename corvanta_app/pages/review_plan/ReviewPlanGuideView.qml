import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.ReviewPlan

// The guide tab: the forgetting curve, the three principles of the fixed plan and the rules.
Item {
    id: root
    objectName: "review-plan-guide-view"

    property var controller: null
    property bool wide: true
    property real masterPaneWidth: 375
    property Component appBar: null

    ReviewPlanGuideController { id: guide }
    readonly property var principles: [
        { number: "1", color: "#6366F1", title: "words.small.parts.doubleDimensionPlanning", description: "common.first.word.errorFirstFirst" },
        { number: "2", color: "#6366F1", title: "common.interlingual.intelligent.meeting", description: "common.errors.language.materialsGatheredSection" },
        { number: "3", color: "#10B981", title: "common.review.thirtyDayCycle", description: "reviewPlan.guide.thirtyDay.recordOnce" }
    ]

    Component {
        id: guideCard
        ReviewPlanTabCard {
            width: parent ? parent.width : 0
            selectedIndex: root.controller ? root.controller.tabIndex : 0
            onSelectTab: index => root.controller.selectTab(index)

            Column {
                width: parent.width
                padding: 16
                spacing: 24

                Row {
                    id: guideHeader
                    width: parent.width - 32
                    spacing: 12
                    Rectangle {
                        width: 40; height: 40; radius: 10
                        color: Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g, AppDesignTheme.primary.b, 0.1)
                        PIcon { anchors.centerIn: parent; glyph: "trending_down"; size: 22; color: AppDesignTheme.primary }
                    }
                    Column {
                        width: guideHeader.width - 40 - 12
                        Text { width: parent.width; wrapMode: Text.WordWrap; textFormat: Text.PlainText; text: UiTexts.tr("common.forgetting.curve.trend"); font.bold: true; font.pixelSize: AppFontSizes.s16; color: AppDesignTheme.textPrimary }
                        Text { width: parent.width; wrapMode: Text.WordWrap; textFormat: Text.PlainText; text: UiTexts.tr("common.following.proportions.showForgottenResults"); font.pixelSize: AppFontSizes.s13; color: AppDesignTheme.textMuted }
                    }
                }

                ReviewPlanFeatureForgettingCurvePainter {
                    objectName: "review-plan-forgetting-curve"
                    // The chart, the labels below it and the last ones past its right edge, in
                    // the card's padding.
                    width: parent.width - 32 + sideOverhang
                    height: (width - sideOverhang >= 700 ? 380 : 320) + 56
                    primary: AppDesignTheme.primary
                    surface: AppDesignTheme.surface
                    border: AppDesignTheme.border
                    strongBorder: AppDesignTheme.textMuted
                    muted: AppDesignTheme.textMuted
                }

                Row {
                    spacing: 12
                    Rectangle {
                        width: 32; height: 32; radius: 16
                        color: Qt.rgba(0.976, 0.451, 0.086, 0.15)
                        PIcon { anchors.centerIn: parent; glyph: "bolt"; size: 18; color: "#F97316" }
                    }
                    Text { anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: UiTexts.tr("common.based.curve.intervene"); font.bold: true; font.pixelSize: AppFontSizes.s15; color: AppDesignTheme.textPrimary }
                }

                Item {
                    width: parent.width - 32
                    height: principleColumn.height
                    ReviewPlanFeatureVerticalDottedLinePainter {
                        x: 27; y: 28
                        width: 2
                        height: Math.max(0, parent.height - 56)
                        color: AppDesignTheme.textMuted
                    }
                    Column {
                        id: principleColumn
                        width: parent.width
                        spacing: 15
                        Repeater {
                            model: root.principles
                            delegate: Rectangle {
                                required property var modelData
                                width: principleColumn.width
                                height: principleRow.height + 24
                                radius: 10
                                color: AppDesignTheme.isDark ? AppDesignTheme.surface : "#F8FAFC"
                                border.color: AppDesignTheme.isDark ? AppDesignTheme.border : "#F1F5F9"
                                Row {
                                    id: principleRow
                                    x: 12; y: 12
                                    spacing: 12
                                    Rectangle {
                                        width: 32; height: 32; radius: 16
                                        color: modelData.color
                                        Text { anchors.centerIn: parent; textFormat: Text.PlainText; text: modelData.number; font.bold: true; color: "white" }
                                    }
                                    Column {
                                        width: principleColumn.width - 80
                                        Text { width: parent.width; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: UiTexts.tr(modelData.title); font.bold: true; font.pixelSize: AppFontSizes.s14; color: AppDesignTheme.textPrimary }
                                        Text { width: parent.width; wrapMode: Text.Wrap; lineHeight: 1.4; textFormat: Text.PlainText; text: UiTexts.tr(modelData.description); font.pixelSize: AppFontSizes.s13; color: AppDesignTheme.textMuted }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    component RuleCard: Rectangle {
        id: card
        property var rule: ({})
        implicitHeight: cardColumn.height + 32
        radius: 12
        color: AppDesignTheme.surface
        border.width: 1
        border.color: AppDesignTheme.border
        Column {
            id: cardColumn
            x: 16; y: 16
            width: card.width - 32
            spacing: 10
            Row {
                spacing: 10
                Rectangle {
                    width: 36; height: 36; radius: 8
                    color: Qt.rgba(card.rule.color.r, card.rule.color.g, card.rule.color.b, 0.1)
                    PIcon { anchors.centerIn: parent; glyph: card.rule.icon; size: 20; color: card.rule.color }
                }
                Text { anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: card.rule.title; font.bold: true; font.pixelSize: AppFontSizes.s15; color: AppDesignTheme.textPrimary }
            }
            Text { width: parent.width; wrapMode: Text.Wrap; lineHeight: 1.5; textFormat: Text.PlainText; text: card.rule.description; font.pixelSize: AppFontSizes.s13; color: AppDesignTheme.textMuted }
        }
    }

    Component {
        id: ruleGrid
        // A grid layout: the two cards of a row are as tall as the taller one.
        GridLayout {
            id: grid
            objectName: "review-plan-guide-rules"
            readonly property bool twoColumns: width >= 700
            width: parent ? parent.width : 0
            columns: grid.twoColumns ? 2 : 1
            rowSpacing: 20
            columnSpacing: 20
            Repeater {
                model: guide.rules
                delegate: RuleCard {
                    required property var modelData
                    required property int index
                    objectName: "review-plan-guide-rule-" + index
                    rule: modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: grid.twoColumns ? (grid.width - 20) / 2 : grid.width
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.wide
        sourceComponent: ReviewPlanWorkspaceView {
            tabCard: guideCard
            masterPaneWidth: root.masterPaneWidth
            appBar: root.appBar
            detail: Component {
                Flickable {
                    contentHeight: rules.height + 40
                    clip: true
                    Loader { id: rules; x: 20; y: 20; width: parent.width - 40; sourceComponent: ruleGrid }
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: !root.wide
        sourceComponent: ReviewPlanFeatureResponsiveScrollView {
            Loader { width: parent.width; sourceComponent: guideCard }
            Loader { width: parent.width; sourceComponent: ruleGrid }
        }
    }
}
