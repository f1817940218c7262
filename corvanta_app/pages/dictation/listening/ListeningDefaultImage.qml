import QtQuick
import Tessera

// The default picture of a word without one: a soft gradient with a picture glyph. `tapAction`
// runs on a tap when set.
Rectangle {
    id: root
    property bool dark: false
    property var tapAction: null
    radius: 8
    clip: true
    gradient: Gradient {
        GradientStop { position: 0; color: root.dark ? "#1E293B" : "#EEF2FF" }
        GradientStop { position: 1; color: root.dark ? "#0F172A" : "#E0F2FE" }
    }
    PIcon {
        anchors.centerIn: parent
        glyph: "image"
        size: Math.max(16, Math.min(root.width, root.height) * 0.22)
        color: root.dark ? "#475569" : "#A5B4FC"
    }
    TapHandler {
        enabled: typeof root.tapAction === "function"
        onTapped: root.tapAction()
    }
}
