import QtQuick
import Corvanta.Shell
import Corvanta.Router

// The PDF word book opens here once it is built; until then a neutral page.
AppPendingPage {
    objectName: "dictation-pdf-word-book-page"
}
