import QtQuick

// The start's first frame: the "/loading" page's splash as that page lays it out, from Qt Quick
// alone, so that it waits neither for the kit's and the shell's types nor for the root view's
// documents. Every value comes from AppStartupFirstFrame (C++); the root view, made right after
// this frame, replaces it. The bars rest for their first 300 ms, so they are drawn at rest.
Rectangle {
    id: root
    objectName: "app-startup-first-frame"
    anchors.fill: parent

    property string logoFirst
    property string logoSecond
    property string logoFamily
    property int logoPixelSize
    property real logoLetterSpacing
    property color logoFirstColor
    property color logoSecondColor
    property real barWidth
    property color firstBarColor
    property color secondBarColor
    property color thirdBarColor
    property string subtitle
    property bool subtitleVisible
    property int subtitlePixelSize
    property real subtitleLetterSpacing
    property color subtitleColor
    property string statusLine
    property int statusPixelSize
    property color statusColor

    // The same nesting as PSplashAnimated's inside the loading page: each centring rounds alike.
    Item {
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight
        anchors.centerIn: parent

        Column {
            id: column
            anchors.centerIn: parent

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: logo.implicitWidth
                implicitHeight: logo.implicitHeight
                clip: true

                Row {
                    id: logo
                    transformOrigin: Item.TopLeft

                    Text {
                        text: root.logoFirst
                        textFormat: Text.PlainText
                        color: root.logoFirstColor
                        font.family: root.logoFamily
                        font.weight: Font.Bold
                        font.letterSpacing: root.logoLetterSpacing
                        font.pixelSize: root.logoPixelSize
                        lineHeight: 1.0
                        wrapMode: Text.NoWrap
                        visible: text.length > 0
                    }
                    Text {
                        text: root.logoSecond
                        textFormat: Text.PlainText
                        color: root.logoSecondColor
                        font.family: root.logoFamily
                        font.weight: Font.Bold
                        font.letterSpacing: root.logoLetterSpacing
                        font.pixelSize: root.logoPixelSize
                        lineHeight: 1.0
                        wrapMode: Text.NoWrap
                        visible: text.length > 0
                    }
                }
            }
            Item {
                width: 1
                height: 20
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10

                Rectangle {
                    height: 18
                    radius: height / 2
                    width: root.barWidth
                    color: root.firstBarColor
                }
                Rectangle {
                    height: 18
                    radius: height / 2
                    width: root.barWidth
                    color: root.secondBarColor
                }
                Rectangle {
                    height: 18
                    radius: height / 2
                    width: root.barWidth
                    color: root.thirdBarColor
                }
            }
            Item {
                width: 1
                height: 30
                visible: root.subtitleVisible
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.subtitleVisible
                text: root.subtitle
                textFormat: Text.PlainText
                color: root.subtitleColor
                font.pixelSize: root.subtitlePixelSize
                font.weight: Font.Bold
                font.letterSpacing: root.subtitleLetterSpacing
                lineHeight: 1.1
            }
            Item {
                width: 1
                height: 16
                visible: root.statusLine.length > 0
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.statusLine.length > 0
                text: root.statusLine
                textFormat: Text.PlainText
                color: root.statusColor
                font.pixelSize: root.statusPixelSize
            }
        }
    }
}
