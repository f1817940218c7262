import QtQuick
import PreloadFixture.Parts as Parts

// Unused is named only here and in a string.
Item {
    Parts.Part {}
    Card.Badge {}
    Rectangle {
        color: Palette.accent
        /* Unused */
    }
}
