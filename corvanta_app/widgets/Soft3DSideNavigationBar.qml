import QtQuick
import Corvanta.Shell

// The soft 3D navigation drawn as the side rail.
Soft3DNavigationBar {
    axis: Qt.Vertical
}
