import QtQuick

// A 10 × 10 brand dot.
Rectangle {
    implicitWidth: 10
    implicitHeight: 10
    width: 10
    height: 10
    radius: 5
}
