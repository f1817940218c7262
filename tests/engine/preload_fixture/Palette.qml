pragma Singleton
import QtQuick

QtObject {
    readonly property color accent: "red"
}
