import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.DictationSettings

// The session's words the query keeps; choosing one moves the dictation there without playing.
Item {
    id: root

    property DictationSettingsTabsModel model
    signal chosen()
    readonly property var rows: root.model ? root.model.filteredWordRows : []

    PEmptyState {
        anchors.centerIn: parent
        visible: root.rows.length === 0
        message: UiTexts.tr("common.noMatching.words")
    }
    ListView {
        objectName: "dictation-filtered-word-list"
        anchors.fill: parent
        visible: root.rows.length > 0
        clip: true
        model: root.rows
        delegate: Rectangle {
            required property var modelData
            width: ListView.view.width
            height: 52
            radius: 8
            color: modelData.current ? Qt.rgba(ThemeController.design.primary.r, ThemeController.design.primary.g,
                                               ThemeController.design.primary.b, 0.1) : "transparent"
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 8
                spacing: 2
                PText {
                    objectName: "dictation-filtered-word-title"
                    text: modelData.title
                    color: ThemeController.design.textPrimary
                }
                PText {
                    text: modelData.subtitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: ThemeController.design.textMuted
                    Layout.fillWidth: true
                }
            }
            PIcon {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: modelData.current
                glyph: "check"
                size: 18
                color: ThemeController.design.primary
            }
            TapHandler {
                // Choosing rebuilds the rows, this one included: what the tap needs is taken first.
                onTapped: {
                    const model = root.model
                    const position = modelData.position
                    root.chosen()
                    model.chooseWord(position)
                }
            }
        }
    }
}
