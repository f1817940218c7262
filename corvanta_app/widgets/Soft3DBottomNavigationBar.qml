import QtQuick
import Corvanta.Shell

// The soft 3D navigation drawn as the bottom bar.
Soft3DNavigationBar {
    axis: Qt.Horizontal
}
