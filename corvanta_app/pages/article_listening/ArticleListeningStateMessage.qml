import QtQuick
import Tessera

// The page's empty states: an icon over one line of text.
PEmptyState {
    property string text: ""
    message: text
}
