import QtQuick

Item {
    component Badge: Leaf {
        radius: 2
    }

    Text {
        text: "Unused"
    }
}
