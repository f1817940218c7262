import QtQuick

// Keeps pointer events over dialogs and full-window overlays from native views beneath. On the
// desktop there are none, so it only draws its children.
Item {
    id: root
    objectName: "app-overlay-pointer-interceptor"
    implicitWidth: root.children.length > 0 ? root.children[0].implicitWidth : 0
    implicitHeight: root.children.length > 0 ? root.children[0].implicitHeight : 0
}
