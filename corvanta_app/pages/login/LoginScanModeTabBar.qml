import QtQuick
import Tessera
import Corvanta.Shell

// The wide layout's scan tabs: WeChat first, the device QR second. Locked, they do nothing.
PTabMenu {
    id: root

    property bool deviceSelected: false
    property bool locked: false

    // True for the device QR.
    signal changed(bool device)

    function tr(key) { return UiTexts.tr(key) }

    scrollable: false
    tabPadding: 24
    activeIndex: root.deviceSelected ? 1 : 0
    items: [
        PMenuNode { key: "desktop-wechat-login-tab"; label: root.tr("common.microscope.code") },
        PMenuNode { key: "desktop-device-login-tab"; label: root.tr("common.equipment.code") }
    ]
    onChange: index => {
        if (!root.locked)
            root.changed(index === 1)
    }
}
