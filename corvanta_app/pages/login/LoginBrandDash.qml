import QtQuick

// A 24 × 8 brand dash with fully rounded ends.
Rectangle {
    implicitWidth: 24
    implicitHeight: 8
    width: 24
    height: 8
    radius: 4
}
