import QtQuick
import QtQuick.Controls.Basic

// One stack of the router drawn as a StackView: follows `entries` (AppRouteEntry maps, bottom
// first), keeping every page whose key stays at its place.
StackView {
    id: stack

    property var entries: []
    property var router: null

    onEntriesChanged: sync()
    Component.onCompleted: sync()

    function sync() {
        const wanted = stack.entries || []
        let common = 0
        while (common < stack.depth && common < wanted.length
               && stack.get(common, StackView.DontLoad).pageKey === wanted[common].pageKey)
            ++common
        if (common < stack.depth) {
            if (common === 0)
                stack.clear(StackView.Immediate)
            else
                stack.pop(stack.get(common - 1, StackView.DontLoad), StackView.Immediate)
        }
        for (let i = common; i < wanted.length; ++i)
            stack.push(pageHost, { entry: wanted[i], router: stack.router }, StackView.Immediate)
    }

    Component {
        id: pageHost
        AppRoutePageHost {}
    }
}
