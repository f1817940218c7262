import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The menu of the signed-in learner's account button (the `child` anchor). It only reports the
// chosen AccountMenuAction through `selected`; dismissing it reports nothing.
AppAnchoredPopupMenu {
    id: root

    readonly property var design: ThemeController.design

    label: "account.menu"
    enabled: true
    openOnTap: true
    openOnHover: false
    hoverInteractive: false
    arrowAlignment: AppPopupMenuArrowAlignment.Anchor
    maxHeight: 420
    gap: 8
    matchAnchorWidth: false
    itemSpacing: 0
    screenMargin: 0
    items: [
        AppPopupMenuContent {
            content: panelComponent
        }
    ]

    Component {
        id: panelComponent
        ColumnLayout {
            id: panel
            objectName: "account-menu-panel"
            spacing: 0

            function select(action) {
                AppPopupMenuLayoutScope.choose(action)
            }

            MenuEntry {
                objectName: "account-menu-profile"
                // Lucide "circle-user-round".
                lucideIcon: TesseraIcons.lucideCodePoint("circle-user-round")
                entryLabel: UiTexts.tr("accountCenter.label")
                showChevron: true
                onTapped: panel.select(AccountMenuAction.Profile)
            }
            MenuEntry {
                objectName: "account-menu-settings"
                glyph: "settings"
                entryLabel: UiTexts.tr("settings.label")
                showChevron: true
                onTapped: panel.select(AccountMenuAction.Settings)
            }
            Divider {}
            MenuEntry {
                objectName: "account-menu-color-config"
                glyph: "palette"
                entryLabel: UiTexts.tr("common.appearance")
                onTapped: panel.select(AccountMenuAction.ColorConfig)
            }
            MenuEntry {
                objectName: "account-menu-client-download"
                glyph: "download_for_offline"
                entryLabel: UiTexts.tr("common.download.app")
                onTapped: panel.select(AccountMenuAction.ClientDownload)
            }
            Divider {}
            MenuEntry {
                objectName: "account-menu-help"
                glyph: "help_outline"
                entryLabel: UiTexts.tr("common.help.center")
                showChevron: true
                onTapped: panel.select(AccountMenuAction.Help)
            }
            MenuEntry {
                objectName: "account-menu-logout"
                glyph: "logout"
                entryLabel: UiTexts.tr("account.main.logout")
                danger: true
                onTapped: panel.select(AccountMenuAction.Logout)
            }
        }
    }

    component Divider: Item {
        Layout.fillWidth: true
        implicitHeight: 11
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: root.design.border
        }
    }

    // One entry: a full-width, large, text-look button with its glyph, label and chevron.
    component MenuEntry: PButton {
        id: entry
        property string glyph: ""
        property int lucideIcon: 0
        property string entryLabel: ""
        property bool showChevron: false
        property bool danger: false
        signal tapped()

        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        Layout.topMargin: 2
        Layout.bottomMargin: 2
        text: true
        size: PSize.Large
        severity: entry.danger ? PSeverity.Danger : PSeverity.Secondary
        expand: true
        contentAlignment: Qt.AlignLeft | Qt.AlignVCenter
        semanticLabel: entry.entryLabel
        onPressed: entry.tapped()
        child: Component {
            RowLayout {
                spacing: 0
                readonly property color tint: entry.danger ? root.design.danger : entry.foreground
                PIcon {
                    glyph: entry.glyph
                    codePoint: entry.lucideIcon
                    size: 20
                    color: parent.tint
                }
                Item { implicitWidth: 10 }
                Text {
                    text: entry.entryLabel
                    textFormat: Text.PlainText
                    color: parent.tint
                    font.pixelSize: AppFontSizes.s14
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                PIcon {
                    visible: entry.showChevron
                    glyph: "chevron_right"
                    size: 18
                    color: root.design.textMuted
                }
            }
        }
    }
}
