import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell

// The top bar of tool pages: back button, title, actions, refresh and close, and the search
// field, which below 600 px folds into a search button and a full-width search row. The layout
// decisions and the row's idle collapse live in ToolPageAppBarState.
ToolPageAppBarState {
    id: root

    // An interface-text key or fixed text, looked up; `plainTitle` is a data text (a plan or
    // book name) shown as it is, and wins when not empty.
    property string title: ""
    property string plainTitle: ""
    property Component titleView: null
    property Component titleTrailing: null
    property list<Item> actions
    property bool backEnabled: true
    property string backButtonKey: ""
    property bool showRefresh: false
    property bool refreshing: false
    property string refreshButtonKey: ""
    property string refreshTooltip: ""
    property string refreshSemanticLabel: ""
    property bool showClose: false
    property string closeButtonKey: ""
    property bool primary: true
    property bool showBottomBorder: false
    property bool expandTitle: false
    property bool middleEllipsisTitle: false
    property bool centerTitle: true
    property var backgroundColor: undefined
    property var foregroundColor: undefined
    // Merged onto the title style: {color, fontWeight, height}; the size stays the scaled 20.
    property var titleStyle: null

    signal refresh()
    signal close()

    readonly property color effectiveForeground: root.foregroundColor !== undefined
                                                 ? root.foregroundColor : AppDesignTheme.textPrimary
    readonly property string shownTitle: root.plainTitle !== "" ? root.plainTitle : root.title
    readonly property string translatedTitle: root.plainTitle !== "" ? root.plainTitle
                                                                     : UiTexts.trText(root.title)
    readonly property var titleTextStyle: AppTokens.textStyle({
        color: root.titleStyle && root.titleStyle.color !== undefined
               ? root.titleStyle.color : AppDesignTheme.textPrimary,
        fontSize: AppFontSizes.s20,
        fontWeight: root.titleStyle && root.titleStyle.fontWeight !== undefined
                    ? root.titleStyle.fontWeight : 700,
        height: root.titleStyle && root.titleStyle.height !== undefined
                ? root.titleStyle.height : 1.2
    })
    readonly property bool titleIgnoresPointer: root.titleView === null && root.titleTrailing === null

    windowWidth: root.Window.width
    implicitHeight: 60
    implicitWidth: 600

    function tr(key) { return UiTexts.tr(key) }

    component SearchBox: Item {
        id: box
        property bool autoCollapse: false
        objectName: root.search ? root.search.boxKey : ""
        implicitHeight: 40
        PSearchField {
            objectName: root.search ? root.search.fieldKey : ""
            anchors.fill: parent
            controller: root.search ? root.search.controller : null
            placeholder: root.search ? root.search.hintText : ""
            autofocus: box.autoCollapse
            onChanged: text => box.autoCollapse ? root.searchRowEdited(text) : root.search.changed(text)
            onSubmitted: text => root.search.submitted(text)
            onClear: box.autoCollapse ? root.searchRowCleared() : root.search.clear()
        }
    }

    component InteractiveTitle: RowLayout {
        id: titleRow
        spacing: 0
        Accessible.role: Accessible.Heading
        Accessible.name: root.translatedTitle
        Loader {
            active: root.titleView !== null
            visible: active
            sourceComponent: root.titleView
            Layout.fillWidth: root.expandTitle
        }
        ToolPageMiddleEllipsisText {
            visible: root.titleView === null && root.middleEllipsisTitle
            objectName: visible ? "tool-page-title-" + root.shownTitle : ""
            text: root.translatedTitle
            font: root.titleTextStyle.font
            color: root.titleTextStyle.color
            lineHeight: root.titleTextStyle.lineHeight
            Layout.fillWidth: true
            Layout.maximumWidth: root.expandTitle ? -1 : implicitWidth
        }
        UiText {
            visible: root.titleView === null && !root.middleEllipsisTitle
            objectName: visible ? "tool-page-title-" + root.shownTitle : ""
            sourceText: root.shownTitle
            translate: root.plainTitle === ""
            font: root.titleTextStyle.font
            color: root.titleTextStyle.color
            lineHeight: root.titleTextStyle.lineHeight
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: root.centerTitle ? Text.AlignHCenter : Text.AlignLeft
            // Whole pixels: the layout rounds a fractional width down, which elides the last letter.
            Layout.fillWidth: true
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.maximumWidth: root.expandTitle ? -1 : Math.ceil(implicitWidth)
        }
        Item {
            visible: root.titleTrailing !== null
            implicitWidth: 10
        }
        Loader {
            active: root.titleTrailing !== null
            visible: active
            sourceComponent: root.titleTrailing
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor !== undefined ? root.backgroundColor : "transparent"
    }

    // The toolbar, below a 10 px spacer.
    Item {
        id: toolbar
        objectName: "tool-page-app-bar-toolbar"
        y: 10
        width: root.width
        height: 50

        // Flexible space: the search row or the centred title, beneath the toolbar's buttons.
        Item {
            id: flexibleSpace
            anchors.fill: parent
            Item {
                id: searchRow
                objectName: "tool-page-app-bar-search-row"
                anchors.fill: parent
                visible: opacity > 0
                opacity: root.searchRowShown ? 1 : 0
                scale: root.searchRowShown ? 1 : 0.9
                Behavior on opacity { NumberAnimation { duration: 220; easing.type: root.searchRowShown ? Easing.OutCubic : Easing.InCubic } }
                Behavior on scale { NumberAnimation { duration: 220; easing.type: root.searchRowShown ? Easing.OutCubic : Easing.InCubic } }
                Loader {
                    active: root.searchRowShown && root.search !== null
                    x: 20
                    y: 5
                    width: parent.width - 40
                    height: 40
                    sourceComponent: PInputGroup {
                        PSearchField {
                            objectName: root.search ? root.search.fieldKey : ""
                            PInputGroup.flex: 1
                            implicitHeight: 40
                            controller: root.search ? root.search.controller : null
                            placeholder: root.search ? root.search.hintText : ""
                            autofocus: true
                            onChanged: text => root.searchRowEdited(text)
                            onSubmitted: text => root.search.submitted(text)
                            onClear: root.searchRowCleared()
                        }
                        PButton {
                            objectName: "tool-page-app-bar-collapse-search-button"
                            label: "common.collapse.chapter"
                            severity: PSeverity.Primary
                            size: PSize.Normal
                            style: PButtonStyle { shape: PButtonStyle.RoundedRectangle; shapeRadius: 16 }
                            onPressed: root.collapseSearch()
                        }
                    }
                }
            }
            Item {
                id: centredSlot
                // Between the back button and the actions: centred where both stay clear.
                readonly property rect slot: root.centredTitleSlot(
                    parent.width,
                    Math.max(root.titlePadding,
                             backButton.visible ? backButton.x + backButton.width + 8 : 0),
                    Math.min(parent.width - root.titlePadding,
                             actionRow.visible && actionRow.width > 0 ? actionRow.x - 8 : parent.width),
                    centred.implicitWidth)
                objectName: "tool-page-app-bar-centered-title"
                visible: root.centerTitle && !root.searchRowShown
                x: root.expandTitle ? 0 : slot.x
                width: root.expandTitle ? parent.width : slot.width
                height: 50
                InteractiveTitle {
                    id: centred
                    x: root.expandTitle ? root.titlePadding : 0
                    width: parent.width - (root.expandTitle ? 2 * root.titlePadding : 0)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        AppTopIconButton {
            id: backButton
            objectName: root.backButtonKey !== "" ? root.backButtonKey : "tool-page-app-bar-back-button"
            visible: root.showBack && !root.searchRowShown
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            tooltip: "common.back"
            semanticLabel: "common.back"
            foregroundColor: root.effectiveForeground
            actionable: root.backEnabled
            onPressed: root.pressBack()
        }

        Item {
            objectName: "tool-page-app-bar-title-slot"
            visible: !root.centerTitle && !root.searchRowShown
            x: (root.showBack ? root.leadingWidth : 0) + 20
            width: Math.max(0, actionRow.x - x - 8)
            height: parent.height
            InteractiveTitle {
                width: root.expandTitle ? parent.width : Math.min(implicitWidth, parent.width)
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        RowLayout {
            id: actionRow
            objectName: "tool-page-app-bar-actions"
            visible: !root.searchRowShown
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            SearchBox {
                visible: root.search !== null && !root.compactSearch
                Layout.preferredWidth: 250
                Layout.preferredHeight: 40
            }
            Row {
                id: actionItems
                visible: !root.compactSearch
                data: root.actions
            }
            AppTopIconButton {
                objectName: root.refreshButtonKey !== "" ? root.refreshButtonKey : "tool-page-app-bar-refresh-button"
                visible: root.showRefresh && !root.compactSearch
                glyph: root.refreshing ? "" : "refresh"
                iconView: root.refreshing ? refreshSpinner : null
                tooltip: root.refreshTooltip !== "" ? root.refreshTooltip : "common.refresh"
                semanticLabel: root.refreshSemanticLabel !== "" ? root.refreshSemanticLabel : "common.refresh"
                foregroundColor: AppDesignTheme.textMuted
                actionable: !root.refreshing
                onPressed: root.refresh()
            }
            AppTopIconButton {
                objectName: root.closeButtonKey !== "" ? root.closeButtonKey : "tool-page-app-bar-close-button"
                visible: root.showClose && !root.compactSearch
                glyph: "close"
                tooltip: "common.close"
                semanticLabel: "common.close"
                foregroundColor: AppDesignTheme.textMuted
                onPressed: root.close()
            }
            AppTopIconButton {
                objectName: "tool-page-app-bar-search-button"
                visible: root.compactSearch
                glyph: "search"
                tooltip: "common.query"
                semanticLabel: "common.query"
                foregroundColor: root.effectiveForeground
                onPressed: root.expandSearch()
            }
        }

        Component {
            id: refreshSpinner
            PProgressSpinner {
                objectName: "tool-page-app-bar-refresh-spinner"
                size: 24
                strokeWidth: 2
            }
        }
    }

    Rectangle {
        objectName: "tool-page-app-bar-bottom-border"
        visible: root.showBottomBorder
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppDesignTheme.border
    }
}
