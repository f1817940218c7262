import QtQuick
import Corvanta.Shell

// One word or punctuation mark of the transcript, coloured by what was typed for it, with the
// wrong input under it when that is shown.
Item {
    id: root

    property var token: ({})
    property bool showWrongInput: false
    // Inside the selection of its sentence block.
    property bool selected: false
    readonly property string tokenClass: token.tokenClass || "no-letter"
    readonly property color colour: tokenClass === "wrong" || tokenClass === "no-line-letter" ? "#EF4444"
        : tokenClass === "no-letter" ? Qt.rgba(AppDesignTheme.textSecondary.r, AppDesignTheme.textSecondary.g,
                                               AppDesignTheme.textSecondary.b, 0.66)
        : AppDesignTheme.textPrimary

    objectName: "article-transcript-token-" + token.sentence + "-" + token.index
    implicitWidth: Math.max(original.implicitWidth, wrong.visible ? wrong.implicitWidth : 0) + 5
    implicitHeight: column.implicitHeight + 1

    Rectangle {
        objectName: "article-transcript-selection-" + root.token.sentence + "-" + root.token.index
        visible: root.selected
        width: root.implicitWidth
        height: original.height
        color: Qt.rgba(AppDesignTheme.primary.r, AppDesignTheme.primary.g, AppDesignTheme.primary.b, 0.22)
    }

    Column {
        id: column
        width: root.implicitWidth - 5
        Text {
            id: original
            objectName: "article-transcript-original-" + root.token.sentence + "-" + root.token.index
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.token.text || ""
            textFormat: Text.PlainText
            color: root.colour
            font.pixelSize: AppFontSizes.s17
            font.weight: root.token.punctuation ? Font.Medium : Font.DemiBold
            lineHeight: root.showWrongInput ? 1.5 : 1.65
        }
        Rectangle {
            objectName: "article-transcript-wrong-divider-" + root.token.sentence + "-" + root.token.index
            visible: !!root.token.showWrongInput
            width: parent.width
            height: 1.5
            color: "#D73D3D"
        }
        Text {
            id: wrong
            objectName: "article-transcript-wrong-input-" + root.token.sentence + "-" + root.token.index
            visible: !!root.token.showWrongInput
            topPadding: 3
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.token.input || ""
            textFormat: Text.PlainText
            color: "#D73D3D"
            font.pixelSize: AppFontSizes.s17
            font.weight: Font.DemiBold
            lineHeight: 1.0
        }
    }
}
