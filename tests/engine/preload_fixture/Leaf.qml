import QtQuick

Rectangle {
    color: "green"
}
