pragma Singleton
import QtQml
import Corvanta.Shell

// The interface texts for QML bindings. A binding re-runs only for properties it reads, and the
// C++ lookups read none: each function here reads the catalogue revision (which also rises on a
// change of language), so a binding that calls it re-translates in place.
QtObject {
    function tr(key, args) {
        return UiI18n.catalogRevision >= 0 ? UiI18n.tr(key, args || []) : key
    }

    function trText(text) {
        return UiI18n.catalogRevision >= 0 ? UiI18n.trText(text) : text
    }

    // What a UiText shows for its text.
    function display(text, translate) {
        return UiI18n.catalogRevision >= 0 ? UiI18n.display(text, translate) : text
    }
}
