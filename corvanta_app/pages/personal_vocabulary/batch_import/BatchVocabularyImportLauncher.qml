import QtQuick
import Corvanta.PersonalVocabularyBatchImport

// Hands the controller to the view that the dialog or the page builds, and keeps whether the
// editor took the words.
QtObject {
    id: launcher

    property BatchVocabularyImportController controller: null
    property bool showAsPage: false
    property bool addsToExistingChapter: false
    property bool taken: false

    readonly property Component builder: Component {
        BatchVocabularyImportView {
            controller: launcher.controller
            showAsPage: launcher.showAsPage
            addsToExistingChapter: launcher.addsToExistingChapter
            onFinished: result => launcher.taken = result
        }
    }
}
