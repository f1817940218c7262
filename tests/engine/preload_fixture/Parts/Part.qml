import QtQuick
import PreloadFixture

Item {
    Middle {}
}
