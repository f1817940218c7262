import QtQuick
import QtQuick.Layouts
import Tessera

// The choice controls and sliders, each kept in step with a value of the page.
Column {
    id: root
    objectName: "gallery-choice"
    width: parent ? parent.width : 800
    spacing: 24

    property string layout: "table"
    property string mode: "listening"
    property var book: "words"
    property bool reminder: true
    property bool darkSwitch: false
    property int scale: 2
    property real speed: 1.0
    property real volume: 25
    property real progress: 40
    property real target: 1

    PSelectButton {
        objectName: "gallery-choice-select"
        value: root.layout
        options: ["table", "cards"]
        optionLabel: v => v === "table" ? "Table" : "Cards"
        padding: ({horizontal: 14, vertical: 6})
        onChanged: v => root.layout = v
    }

    PSelectButton {
        objectName: "gallery-choice-select-compact"
        value: root.mode
        options: ["listening", "typing"]
        optionLabel: v => v === "listening" ? "Listening" : "Typing"
        padding: ({horizontal: 10, vertical: 5})
        onChanged: v => root.mode = v
    }

    PDropdown {
        objectName: "gallery-choice-dropdown"
        width: Math.min(root.width, 320)
        height: 44
        value: root.book
        options: ["words", "chapters", "sentences"]
        optionLabel: v => v.charAt(0).toUpperCase() + v.slice(1)
        icon: 0xF1B6
        semanticLabel: "Word book"
        onChanged: v => root.book = v
    }

    PDropdown {
        objectName: "gallery-choice-dropdown-disabled"
        width: Math.min(root.width, 320)
        value: "none"
        options: ["none"]
        optionLabel: v => "Nothing to choose"
        disabled: true
    }

    Row {
        spacing: 16
        PInputSwitch {
            objectName: "gallery-choice-switch"
            value: root.darkSwitch
            onChanged: v => root.darkSwitch = v
        }
        PInputSwitch {
            objectName: "gallery-choice-switch-readonly"
            value: true
        }
        PInputSwitch {
            objectName: "gallery-choice-switch-disabled"
            value: false
            disabled: true
            onChanged: v => root.darkSwitch = v
        }
    }

    PInputSwitch {
        objectName: "gallery-choice-switch-tile"
        width: Math.min(root.width, 420)
        value: root.reminder
        title: "Daily reminders"
        description: "Remind me when today's plan is unfinished"
        leading: Component { PIcon { glyph: "notifications"; size: 24 } }
        onChanged: v => root.reminder = v
    }

    PScaleSelector {
        objectName: "gallery-choice-scale"
        width: Math.min(root.width, 360)
        count: 6
        value: root.scale
        onChanged: v => root.scale = v
    }

    PLabeledSlider {
        objectName: "gallery-choice-speed"
        width: Math.min(root.width, 420)
        title: "Playback speed"
        valueText: "× " + root.speed.toFixed(1)
        valueTextPadding: ({horizontal: 8, vertical: 2})
        valueTextDecoration: ({color: "#EEF2FF", radius: 6})
        spacing: 8
        min: 0.5
        max: 3.0
        value: root.speed
        stops: [0.5, 0.8, 1.0, 1.2, 1.4, 1.6, 2.0, 2.5, 3.0]
        stopLabels: ["0.5", "0.8", "1.0", "1.2", "1.4", "1.6", "2.0", "2.5", "3.0"]
        sliderKey: "gallery-choice-speed-slider"
        onChanged: v => root.speed = v
    }

    PSlider {
        objectName: "gallery-choice-volume"
        width: Math.min(root.width, 420)
        min: 0
        max: 50
        value: root.volume
        stops: [0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50]
        stopLabels: ["0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"]
        onChanged: v => root.volume = v
    }

    PSlider {
        objectName: "gallery-choice-progress"
        width: Math.min(root.width, 420)
        min: 0
        max: 100
        value: root.progress
        trackHeight: 3
        thumbRadius: 5
        thumbElevation: 0
        pressedElevation: 1
        overlayRadius: 10
        padding: ({vertical: 8})
        onChanged: v => root.progress = v
    }

    PSlider {
        objectName: "gallery-choice-readonly"
        width: Math.min(root.width, 420)
        min: 0
        max: 1
        value: 0.3
    }
}
