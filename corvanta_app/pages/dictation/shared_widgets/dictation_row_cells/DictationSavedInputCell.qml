import QtQuick
import Corvanta.Shell
import Corvanta.AnswerInput

// A saved answer, its letters coloured against the target like the live field.
Item {
    id: root

    property string answerText
    property string targetText
    property bool compare: true
    property bool readOnly: false
    property color matchColour: AppDesignTheme.primary
    property color otherColour: "#EF4444"
    property real fixedHeight: 40
    property real inset: 12

    signal tapped()

    implicitHeight: fixedHeight

    DoubleLayerDisplay {
        objectName: "dictation-saved-input-text"
        anchors.fill: parent
        anchors.leftMargin: root.inset
        anchors.rightMargin: root.inset
        text: root.answerText
        targetText: root.targetText
        showComparison: root.compare && root.answerText.length > 0
        answerGiven: true
        matchColour: root.matchColour
        baseColour: AppDesignTheme.textPrimary
        centred: false
        font.pixelSize: AppFontSizes.s14
    }

    TapHandler {
        enabled: !root.readOnly
        onTapped: root.tapped()
    }
}
