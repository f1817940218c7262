import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.Home

// The learner's progress at a glance: the practised and personal words, today's plan ring and
// the three bars that lead to their tools. It holds no state; every figure comes in.
Item {
    id: root
    objectName: "tools-learning-data-card"

    property var learningData: ({})
    property int completedSections: 0
    property int targetSections: 0
    property real progress: 0
    property bool compact: false
    signal open()
    signal practise()
    signal practisedWords()
    signal vocabulary()
    signal tool(int destination)

    readonly property color textColor: AppDesignTheme.isDark ? "#F9FAFB" : "#111827"
    readonly property color mutedColor: AppDesignTheme.isDark ? "#9CA3AF" : "#6B7280"
    readonly property color trackColor: AppDesignTheme.isDark ? "#374151" : "#E5E7EB"
    readonly property real innerWidth: Math.max(0, root.width - 40)

    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: UiTexts.tr("learning.data")

    TapHandler {
        objectName: "tools-learning-data-card-tap"
        onTapped: root.open()
    }

    Column {
        id: column
        width: root.width
        spacing: 12

        Loader {
            width: parent.width
            active: root.compact
            visible: active
            sourceComponent: header
        }

        Rectangle {
            objectName: "tools-learning-data-content-card"
            width: parent.width
            height: content.implicitHeight + 40
            radius: 20
            color: AppDesignTheme.isDark ? "#111827" : "#FFFFFF"
            border.color: AppDesignTheme.isDark ? "#1F2937" : "#EEF2F7"
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.open() }

            Column {
                id: content
                x: 20
                y: 20
                width: root.innerWidth
                spacing: 18

                Loader {
                    width: parent.width
                    active: !root.compact
                    visible: active
                    sourceComponent: header
                }

                Row {
                    id: summaryRow
                    width: parent.width
                    spacing: 16
                    readonly property bool sideBySide: ToolsOverviewCards.statsSideBySide(root.innerWidth)
                    readonly property real statsWidth: Math.max(0, width - 140 - spacing)

                    Grid {
                        id: stats
                        width: summaryRow.statsWidth
                        anchors.verticalCenter: parent.verticalCenter
                        columns: summaryRow.sideBySide ? 2 : 1
                        columnSpacing: 8
                        rowSpacing: 16
                        StatPair {
                            objectName: "tools-learning-data-stat-practiced-words"
                            width: summaryRow.sideBySide ? (stats.width - 8) / 2 : stats.width
                            accent: "#3B82F6"
                            glyph: "spellcheck"
                            label: UiTexts.tr("common.exercised.word")
                            value: String(root.learningData.allPracticedWordCount || 0)
                            onTapped: root.practisedWords()
                        }
                        StatPair {
                            objectName: "tools-learning-data-stat-personal-vocabulary"
                            width: summaryRow.sideBySide ? (stats.width - 8) / 2 : stats.width
                            accent: "#EC4899"
                            glyph: "library_books"
                            label: UiTexts.tr("common.my.vocabulary")
                            value: String(root.learningData.personalWordCount || 0)
                            onTapped: root.vocabulary()
                        }
                    }

                    Item {
                        objectName: "tools-learning-data-progress-ring"
                        width: 140
                        height: 140
                        ToolsOverviewLearningDataRing {
                            anchors.fill: parent
                            fraction: root.progress
                            trackColor: root.trackColor
                            barColor: "#3B82F6"
                            endColor: "#8B5CF6"
                        }
                        Column {
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                objectName: "tools-learning-data-ring-sections"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: root.completedSections + "/" + root.targetSections
                                textFormat: Text.PlainText
                                font.pixelSize: AppFontSizes.s22
                                font.bold: true
                                color: AppDesignTheme.primary
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: UiTexts.tr("common.today.s.plan")
                                textFormat: Text.PlainText
                                font.pixelSize: AppFontSizes.s12
                                color: root.mutedColor
                            }
                        }
                    }
                }

                Rectangle { width: parent.width; height: 1; color: root.trackColor }

                Row {
                    id: metrics
                    width: parent.width
                    spacing: ToolsOverviewCards.metricGap(root.innerWidth)
                    readonly property real share: Math.max(0, (width - 2 * spacing) / 3)
                    readonly property string historyText: ToolsOverviewCards.historyValueText(root.learningData)
                    Metric {
                        objectName: "tools-learning-data-metric-history"
                        width: metrics.share
                        label: UiTexts.tr("common.listen.history")
                        value: metrics.historyText
                        fraction: root.learningData.historyProgress || 0
                        barColor: "#6366F1"
                        onTapped: root.tool(ToolDestination.History)
                    }
                    Metric {
                        objectName: "tools-learning-data-metric-wrong-words"
                        width: metrics.share
                        label: UiTexts.tr("study.wrong.words.summary")
                        value: String(root.learningData.wrongWordCount || 0)
                        fraction: root.learningData.wrongWordsProgress || 0
                        barColor: "#F43F5E"
                        onTapped: root.tool(ToolDestination.WrongWords)
                    }
                    Metric {
                        objectName: "tools-learning-data-metric-review-plan"
                        width: metrics.share
                        label: UiTexts.tr("reviewPlan.label")
                        value: String(root.learningData.reviewSectionCount || 0)
                        fraction: root.learningData.reviewProgress || 0
                        barColor: "#F59E0B"
                        onTapped: root.tool(ToolDestination.ReviewManager)
                    }
                }
            }
        }
    }

    Component {
        id: header
        Item {
            implicitHeight: 32
            Text {
                objectName: "tools-learning-data-title"
                anchors.left: parent.left
                anchors.right: practiseButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: UiTexts.tr("learning.data")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppFontSizes.s18
                font.bold: true
                color: root.textColor
            }
            Row {
                id: practiseButton
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Accessible.role: Accessible.Button
                Accessible.name: UiTexts.tr("common.go.exercise")
                Text {
                    objectName: "tools-learning-data-practice-label"
                    text: UiTexts.tr("common.go.exercise")
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s13
                    color: AppDesignTheme.primary
                }
                PIcon { glyph: "arrow_forward"; size: 14; color: AppDesignTheme.primary; anchors.verticalCenter: parent.verticalCenter }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.practise() }
            }
        }
    }

    component StatPair: Item {
        id: pair
        property color accent: "#3B82F6"
        property string glyph: ""
        property string label: ""
        property string value: "0"
        signal tapped()
        implicitHeight: 44
        Accessible.role: Accessible.Button
        Accessible.name: pair.label
        Rectangle {
            id: badge
            objectName: "tools-learning-data-stat-icon-" + pair.label
            width: 40
            height: 40
            radius: 12
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(pair.accent.r, pair.accent.g, pair.accent.b, 0.12)
            PIcon { anchors.centerIn: parent; glyph: pair.glyph; size: 20; color: pair.accent }
        }
        Column {
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: pair.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: AppFontSizes.s12
                color: root.mutedColor
            }
            Row {
                spacing: 4
                Text {
                    id: valueText
                    objectName: pair.objectName + "-value"
                    text: pair.value
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s20
                    font.bold: true
                    color: root.textColor
                }
                Text {
                    anchors.baseline: valueText.baseline
                    text: UiTexts.tr("purchase.unit.words")
                    textFormat: Text.PlainText
                    font.pixelSize: AppFontSizes.s12
                    color: root.mutedColor
                }
            }
        }
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: pair.tapped() }
    }

    component Metric: Column {
        id: metric
        property string label: ""
        property string value: ""
        property real fraction: 0
        property color barColor: "#3B82F6"
        signal tapped()
        spacing: 6
        Accessible.role: Accessible.Button
        Accessible.name: metric.label
        Text {
            width: parent.width
            text: metric.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppFontSizes.s12
            color: root.mutedColor
        }
        Rectangle {
            width: parent.width
            height: root.compact ? 3 : 5
            radius: height / 2
            color: root.trackColor
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, metric.fraction))
                height: parent.height
                radius: height / 2
                color: metric.barColor
            }
        }
        Text {
            objectName: metric.objectName + "-value"
            width: parent.width
            text: metric.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppFontSizes.s16
            font.bold: true
            color: root.textColor
        }
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: metric.tapped() }
    }
}
