import QtQuick
import QtQuick.Window
import Tessera
import Corvanta.Shell

// The picture of a word without one: the glow with the two-word brand mark. Outside phones a
// tap invites the learner to contribute a picture (`tapped`, or the default action).
Item {
    id: root

    property bool phone: root.Window.width > 0 && root.Window.width < 600
    // Replaces the default action when set.
    property var tapAction: null
    signal defaultTapRequested()

    function brandText(key, fallback) {
        const text = UiTexts.tr(key)
        return text === key || text === "" ? fallback : text
    }

    GlowBackground {
        anchors.fill: parent
        dark: ThemeController.dark
        phone: root.phone
        PSplashStatic {
            objectName: "dictation-placeholder-brand"
            anchors.centerIn: parent
            messages: []
            logoFirst: root.brandText("dictation.placeholder.brand.corv", "Corv")
            logoSecond: root.brandText("dictation.placeholder.brand.anta", "anta")
        }
    }
    TapHandler {
        enabled: !root.phone
        onTapped: {
            if (typeof root.tapAction === "function") root.tapAction()
            else root.defaultTapRequested()
        }
    }
}
