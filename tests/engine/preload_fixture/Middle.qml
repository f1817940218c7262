import QtQuick

Item {
    Leaf {}
}
