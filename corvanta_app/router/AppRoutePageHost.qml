import QtQuick
import Corvanta.Shell
import Corvanta.Router

// One page of a route: the page its route registered, the builder of a secondary page, the
// shell, or the notice of a location without a page. Secondary pages of narrow windows and plan-stage pages get
// the back swipe from the left edge.
Item {
    id: host
    objectName: "app-route-page:" + (entry ? entry.location : "")

    property var entry: null
    property var router: null
    readonly property string pageKey: entry ? entry.pageKey : ""
    readonly property var page: host.router && host.entry ? host.router.pageFor(host.entry) : ({})
    readonly property bool narrow: responsive.isMobileNav
    // False while the page is made over frames.
    readonly property bool ready: !loader.asynchronous || loader.status === Loader.Ready
                                  || loader.status === Loader.Error
    // The pages a route makes over frames: the heavy ones whose work waits for their route, the
    // dictation's, whose route page with its preparing page took the navigation's turn, and the
    // home tools' pages and the vocabulary, whose shells and bodies took it at a heavy learner's
    // size. The vocabulary's editor is made at once: made over frames, the import page it opens
    // over itself on a narrow window now and then missed its encoding menu's taps.
    readonly property var asynchronousPages: ["qrc:/Corvanta/WrongWords/WrongWordsPage.qml",
                                              "qrc:/Corvanta/DictationPage/DictationRoutePage.qml",
                                              "qrc:/Corvanta/ReviewPlan/ReviewPlanPage.qml",
                                              "qrc:/Corvanta/LearningStatistics/LearningStatisticsPage.qml",
                                              "qrc:/Corvanta/LearningNotesList/LearningNotesPage.qml",
                                              "qrc:/Corvanta/DataBackup/DataBackupPage.qml",
                                              "qrc:/Corvanta/History/HistoryPage.qml",
                                              "qrc:/Corvanta/PersonalVocabularyPage/PersonalVocabularyView.qml"]
    // Such a page's documents still load in this turn, only its making is spread over frames: a
    // document the loader's thread completes while this thread makes inline components of one it
    // uses can be counted short by Qt 6.4, and creating it then overruns Qt's stacks.
    readonly property var asynchronousComponent: loader.asynchronous && host.page.url
                                                 ? Qt.createComponent(host.page.url, Component.PreferSynchronous)
                                                 : null

    // A location without a page shows the notice, made from its file only then: its kit button
    // and shadow bring Qt Quick Controls and the graphical effects (with the shader tools),
    // which the root view's documents would otherwise load and register beside the first frame.
    readonly property bool showsNotice: !!host.entry && !host.entry.isShell
                                        && host.page.kind !== "page" && host.page.kind !== "secondary"
    readonly property var noticeComponent: host.showsNotice
                                           ? Qt.createComponent(Qt.resolvedUrl("AppRouteNoticePage.qml"))
                                           : null

    AppResponsiveContext {
        id: responsive
        width: host.Window.width > 0 ? host.Window.width : host.width
    }

    // The pages' canvas while a page is made over frames: the page shown before is hidden.
    Rectangle {
        anchors.fill: parent
        visible: !host.ready
        color: AppDesignTheme.canvas
    }

    AppEdgeBackSwipe {
        id: swipe
        anchors.fill: parent
        edgeWidth: 96
        active: host.page.edgeSwipe === "always"
                || (host.page.edgeSwipe === "narrow" && host.narrow
                    && !(loader.item && loader.item.hasOwnBackSwipe === true))
        onBack: if (host.router) host.router.maybePopAppPage()

        Loader {
            id: loader
            anchors.fill: parent
            // These pages are made over the next frames, not in the navigation's turn; the
            // others, the shell among them, come at once.
            asynchronous: !!host.entry && !host.entry.isShell
                          && (host.page.kind === "page" || host.page.kind === "secondary")
                          && host.asynchronousPages.indexOf(String(host.page.url)) >= 0
            // The page sits in the loader while it is made; it shows once it is whole.
            visible: host.ready
            sourceComponent: {
                if (!host.entry)
                    return null
                if (host.entry.isShell)
                    return null
                switch (host.page.kind) {
                case "page":
                case "secondary":
                    return host.page.component ? host.page.component : host.asynchronousComponent
                default:
                    return host.noticeComponent
                }
            }
            // The shell by URL: it draws page hosts itself, and types may not depend in a circle.
            source: host.asynchronousComponent ? ""
                    : host.entry && host.entry.isShell ? Qt.resolvedUrl("MainPage.qml")
                    : (host.page.kind === "page" || host.page.kind === "secondary") && host.page.url
                      ? host.page.url : ""
            // A page made over frames completes before the loader tells it is loaded, and
            // may start its work then: it gets its route once it is in the loader, before its
            // bindings run, as a page made at once does before its first turn ends.
            onChildrenChanged: if (loader.asynchronous && loader.children.length > 0)
                                   host.handOver(loader.children[0])
            onLoaded: host.handOver(item)
        }
    }

    // Hides the page that left its stack and destroys it. A page that asks for it
    // (`leavesOverFrames`) loses the items its loaders made a few a frame first: the notes
    // list's twenty cards destroyed at once took most of a frame in the turn of the tap that
    // left it.
    function leave() {
        host.visible = false
        const page = loader.item
        if (!page || page.leavesOverFrames !== true) {
            host.destroy()
            return
        }
        const slots = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child instanceof Loader) {
                    if (child.item)
                        slots.push(child)
                } else {
                    walk(child)
                }
            }
        }
        walk(page)
        leaving.slots = slots
        leaving.start()
    }

    Timer {
        id: leaving
        property var slots: []
        interval: 16
        repeat: true
        triggeredOnStart: true
        onTriggered: {
            if (leaving.slots.length === 0) {
                leaving.stop()
                host.destroy()
                return
            }
            for (const slot of leaving.slots.splice(0, 4))
                slot.active = false
        }
    }

    function handOver(page) {
        if (host.showsNotice && page.objectName === "app-route-notice-page") {
            if (host.page.kind === "invalid")
                page.messageKey = "page.state.invalid.returnAndReopen"
            else
                page.offersHome = true
        }
        if (page.hasOwnProperty("routeState") && page.routeState !== host.entry)
            page.routeState = host.entry
        if (page.hasOwnProperty("router") && page.router !== host.router)
            page.router = host.router
    }

}
