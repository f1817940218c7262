import QtQuick

// One stack of the router: follows `entries` (AppRouteEntry maps, bottom first), keeping every
// page whose key stays at its place; only the top page is shown. Changes are immediate, so a
// plain item serves, and the controls module stays off the first frame.
Item {
    id: stack

    property var entries: []
    property var router: null
    readonly property int depth: stack.pages.length
    readonly property Item currentItem: stack.pages.length > 0 ? stack.pages[stack.pages.length - 1]
                                                               : null
    property var pages: []

    // The first pages are made once the stack has completed: by then the view holding it is in
    // its window, so the pages are laid out once, at the window's size.
    property bool completed: false
    onEntriesChanged: if (stack.completed) sync()
    Component.onCompleted: {
        stack.completed = true
        sync()
    }

    function sync() {
        const wanted = stack.entries || []
        const kept = stack.pages.slice()
        let common = 0
        while (common < kept.length && common < wanted.length
               && kept[common].pageKey === wanted[common].pageKey)
            ++common
        for (let i = kept.length - 1; i >= common; --i)
            kept[i].leave()
        kept.length = common
        for (let i = common; i < wanted.length; ++i)
            kept.push(pageHost.createObject(stack, { entry: wanted[i], router: stack.router }))
        for (let i = 0; i < kept.length; ++i)
            kept[i].visible = i === kept.length - 1
        stack.pages = kept
    }

    Component {
        id: pageHost
        AppRoutePageHost {
            width: stack.width
            height: stack.height
        }
    }
}
