import QtQuick
import Tessera
import Corvanta.Shell
import Corvanta.LearningPlan

// Every section of the current plan book by number, with its plan status.
PlanScaffold {
    id: root
    objectName: "section-list-page"

    property var pageController: null

    title: UiTexts.tr("sectionList.label")
    backButtonKey: "section-list-back"
    // A plain decoration: it does nothing when tapped.
    action: Component {
        PIcon {
            objectName: "section-list-chart-icon"
            glyph: "bar_chart"
            size: 22
            color: AppDesignTheme.textMuted
        }
    }

    SectionListPageModel {
        id: listModel
        pageController: root.pageController
    }

    body: ListView {
        id: list
        clip: true
        spacing: 10
        topMargin: 16
        bottomMargin: 40
        leftMargin: 20
        rightMargin: 20
        model: listModel.sections
        delegate: PlanCard {
            id: card
            required property var modelData
            objectName: "section-list-card-" + modelData.index
            width: list.width - 40
            height: 72
            color: modelData.background
            onTap: listModel.open(card.modelData.index, root)
            Row {
                x: 14
                y: 16
                width: card.width - 28
                spacing: 12
                Rectangle {
                    width: 40; height: 40; radius: 10
                    anchors.verticalCenter: parent.verticalCenter
                    color: Qt.rgba(card.modelData.color.r, card.modelData.color.g, card.modelData.color.b, 0.1)
                    PIcon { anchors.centerIn: parent; glyph: card.modelData.icon; size: 22; color: card.modelData.color }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 40 - statusText.width - 22 - 36
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: card.modelData.title
                        color: AppDesignTheme.textPrimary
                        font.bold: true
                        font.pixelSize: AppFontSizes.s15
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: card.modelData.subtitle
                        color: AppDesignTheme.textSecondary
                        font.pixelSize: AppFontSizes.s13
                    }
                }
                Text {
                    id: statusText
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: card.modelData.statusLabel
                    color: card.modelData.color
                    font.pixelSize: AppFontSizes.s13
                }
                PIcon { anchors.verticalCenter: parent.verticalCenter; glyph: "chevron_right"; size: 18; color: AppDesignTheme.textMuted }
            }
        }
    }
}
