import QtQuick
import Tessera
import Corvanta.Startup

// The still splash, for empty panes; it does not follow the start-up.
Rectangle {
    id: root
    objectName: "app-startup-static-placeholder"
    color: "transparent"

    PSplashStatic {
        anchors.centerIn: parent
        messages: AppStartupBrand.name !== "" ? [AppStartupBrand.name] : []
        showSubtitle: AppStartupBrand.name === ""
        logoFirst: AppStartupBrand.logoFirst
        logoSecond: AppStartupBrand.logoSecond
    }
}
