import QtQuick
import QtQuick.Layouts
import Tessera
import Corvanta.Shell
import Corvanta.Router
import Corvanta.AppUpdate

// The main shell around the four branches: the side rail on wide windows, the bottom bar with
// the swipe between branches on narrow ones. The branch stacks are one set of views that every
// layout shares, so a resize or a branch switch keeps every page.
Item {
    id: root
    objectName: "main-page"

    property var router: null
    readonly property var session: root.router ? root.router.authSession : null
    readonly property bool signedIn: root.session !== null && root.session.isAuthenticated

    // The layout follows the shell's own page, its branch's top entry: the router's location
    // while the shell is on top. A root page above it (a dictation) leaves the hidden shell as
    // it was, instead of dropping the rail and laying the branch out again on the way in and
    // back on the way out.
    readonly property var branchTop: {
        if (!root.router)
            return null
        const entries = root.router.branchEntries[Math.max(0, root.router.currentBranchIndex)]
        return entries && entries.length > 0 ? entries[entries.length - 1] : null
    }

    MainPageLayoutState {
        id: layoutState
        width: root.width
        location: root.branchTop ? root.branchTop.location : ""
        branchLocations: {
            if (!root.router)
                return []
            const entries = root.router.branchEntries[Math.max(0, root.router.currentBranchIndex)]
            return entries ? entries.map(entry => entry.location) : []
        }
        hidePrimaryNavigation: !!root.branchTop
                               && MainPageRouteOptions.hidePrimaryNavigationFor(root.branchTop)
        hideMobileBottomNavigation: !!root.branchTop
                                    && MainPageRouteOptions.hideMobileBottomNavigationFor(
                                        root.branchTop)
        currentBranch: root.router ? Math.max(0, root.router.currentBranchIndex) : 0
    }

    MainPageState {
        id: pageState
        router: root.router
    }

    // The page's one learning-plan controller, for the routes inside it.
    readonly property alias learningPlanScope: learningPlanScope
    MainPageLearningPlanScope {
        id: learningPlanScope
        pageState: pageState
    }

    MainPageAccountActions {
        id: accountActions
        router: root.router
        onClientDownloadRequested: ClientDownloadDialogs.show(root)
    }

    component DesktopItem: Soft3DNavigationItem {
        property int itemIndex: 0
        readonly property var data: layoutState.desktopItems[itemIndex]
        objectName: data ? "primary-navigation-item:" + data.path : ""
        icon: data ? data.icon : 0
        label: data ? data.label : ""
    }
    component MobileItem: Soft3DNavigationItem {
        property int itemIndex: 0
        readonly property var data: layoutState.mobileItems[itemIndex]
        objectName: data ? "primary-navigation-bar-item:" + data.path : ""
        icon: data ? data.icon : ""
        label: data ? data.label : ""
    }

    // The update prompt around the page: one forced check after the first frame, and the
    // scope the rail's update entry opens the dialog through.
    AppUpdatePrompt {
        id: updatePrompt
        anchors.fill: parent
        autoCheck: true
        location: root.router ? root.router.location : ""

        Soft3DBackground {
            anchors.fill: parent

            Loader {
                anchors.fill: parent
                // A visitor on a location guests may not see gets the loading page, never the
                // branches.
                sourceComponent: !root.router || root.router.shellContentAllowed ? shellLayout
                                                                                : guestLoading
            }
        }
    }

    Component {
        id: guestLoading
        AppRoutePageHost {
            router: root.router
            entry: ({ pattern: "/loading", location: "/loading", pageKey: "shell-loading" })
        }
    }

    Component {
        id: shellLayout
        Item {
            Item {
                id: railBox
                objectName: "primary-navigation-rail-box"
                readonly property bool shown: layoutState.layout === MainPageLayoutState.Wide
                visible: railBox.shown
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                // Kept at the rail's width while hidden, so only 72 <-> 250 animates.
                width: layoutState.railWidth
                clip: true
                // Only changes after the first layout animate, not the rail's first appearance.
                property bool settled: false
                readonly property bool sized: root.width > 0
                onSizedChanged: if (sized) Qt.callLater(() => railBox.settled = true)
                Behavior on width {
                    enabled: railBox.settled
                    NumberAnimation { duration: 500; easing.type: Easing.InOutCubic }
                }

                Soft3DSideNavigationBar {
                    objectName: "primary-navigation-rail"
                    anchors.fill: parent
                    selectedIndex: layoutState.selectedDesktopIndex
                    extended: layoutState.railExtended
                    toggleExtendedShown: true
                    items: [
                        DesktopItem { itemIndex: 0 }, DesktopItem { itemIndex: 1 },
                        DesktopItem { itemIndex: 2 }, DesktopItem { itemIndex: 3 },
                        DesktopItem { itemIndex: 4 }, DesktopItem { itemIndex: 5 },
                        DesktopItem { itemIndex: 6 }, DesktopItem { itemIndex: 7 }
                    ]
                    footer: Component {
                        Column {
                            spacing: 4
                            AppUpdateSidebarItem {
                                scope: updatePrompt.scope
                                extended: layoutState.railExtended
                            }
                            MainPageLoginButton {
                                visible: !root.signedIn
                                extended: layoutState.railExtended
                                current: layoutState.accountSelected
                                onTap: accountActions.openAccountCentreForGuest()
                            }
                            MainPageAccountMenuButton {
                                visible: root.signedIn
                                email: root.session ? root.session.currentEmail : ""
                                extended: layoutState.railExtended
                                current: layoutState.accountSelected
                                onActionSelected: action => accountActions.handle(action, root)
                            }
                        }
                    }
                    onDestinationSelected: index => {
                        root.router.notifyNavigationChanged()
                        root.router.go(layoutState.desktopItems[index].path)
                    }
                    onToggleExtended: layoutState.toggleExtended()
                }
            }

            Item {
                id: body
                objectName: "mobile-primary-page-swipe-surface"
                // By the layout, not the items' visibility: the shell hidden under a root page
                // keeps its place, not laid out again on the way in and out.
                anchors.left: railBox.shown ? railBox.right : parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: layoutState.showBottomBar ? bottomBar.top : parent.bottom

                StackLayout {
                    id: branches
                    objectName: "main-page-branches"
                    anchors.fill: parent
                    currentIndex: layoutState.currentBranch
                    Repeater {
                        model: 4
                        AppRouteStack {
                            required property int index
                            objectName: "main-page-branch-" + index
                            router: root.router
                            entries: root.router ? root.router.branchEntries[index] : []
                        }
                    }
                }

                DragHandler {
                    id: swipe
                    target: null
                    enabled: layoutState.showBottomBar
                    yAxis.enabled: false
                    property real lastX: 0
                    onActiveChanged: {
                        if (active) {
                            layoutState.swipeStarted()
                            lastX = 0
                            return
                        }
                        const target = layoutState.swipeReleased()
                        if (target >= 0) {
                            root.router.notifyNavigationChanged()
                            root.router.goBranch(target)
                        }
                    }
                    onTranslationChanged: {
                        layoutState.swipeUpdated(translation.x - lastX)
                        lastX = translation.x
                    }
                    onCanceled: layoutState.swipeCancelled()
                }
            }

            Soft3DBottomNavigationBar {
                id: bottomBar
                objectName: "primary-navigation-bottom-bar"
                visible: layoutState.showBottomBar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: layoutState.showBottomBar ? implicitHeight : 0
                selectedIndex: layoutState.currentBranch
                extended: true
                items: [
                    MobileItem { itemIndex: 0 }, MobileItem { itemIndex: 1 },
                    MobileItem { itemIndex: 2 }, MobileItem { itemIndex: 3 }
                ]
                onDestinationSelected: index => {
                    root.router.notifyNavigationChanged()
                    root.router.goBranch(index)
                }
            }
        }
    }
}
