import QtQuick
import Tessera
import Corvanta.Shell

// The still splash, for empty panes; it does not follow the start-up.
Rectangle {
    id: root
    objectName: "app-startup-static-placeholder"
    color: "transparent"

    function tr(key) { return UiI18n.catalogRevision >= 0 ? UiI18n.tr(key) : key }
    function logoWord(key, fallback) {
        const text = root.tr(key)
        return text === key || text === "" ? fallback : text
    }
    readonly property string brandName: root.tr("app.brand.chineseName")
    readonly property bool hasBrandName: root.brandName !== "" && root.brandName !== "app.brand.chineseName"

    PSplashStatic {
        anchors.centerIn: parent
        messages: root.hasBrandName ? [root.brandName] : []
        showSubtitle: !root.hasBrandName
        logoFirst: root.logoWord("app.brand.corv", "Corv")
        logoSecond: root.logoWord("app.brand.anta", "Anta")
    }
}
