import QtQuick
import Tessera
import Corvanta.Shell

// The rail's entry of a signed-in learner: the display name, opening the account menu.
AccountMenuPopup {
    id: root
    objectName: "main-page-account-button"

    property string email: ""
    property bool extended: false
    // Marked while one of the account's pages shows.
    property bool current: false
    readonly property string displayName: AccountMenuRules.displayName(root.email)

    signal actionSelected(int action)

    onSelected: value => root.actionSelected(value)

    child: PSidebarNavigationItem {
        icon: 62825
        objectName: "main-page-account-button-entry"
        plainLabel: root.displayName
        selected: root.current
        extended: root.extended
        plainTooltip: root.extended ? undefined : root.displayName
        implicitHeight: root.extended ? 64 : 52
        labelView: Component {
            Text {
                text: root.displayName
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: AppFontSizes.s15
                color: root.current ? AppDesignTheme.primary : AppDesignTheme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
