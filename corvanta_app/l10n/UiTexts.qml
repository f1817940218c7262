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

    // The count's plural form of the key (see UiI18n::trPlural).
    function trPlural(key, count, args) {
        return UiI18n.catalogRevision >= 0 ? UiI18n.trPlural(key, count, args || []) : key
    }

    // Pieces of one phrase joined as the language joins words.
    function joinWords(pieces) {
        return UiI18n.catalogRevision >= 0 ? UiI18n.joinWords(pieces) : pieces.join(" ")
    }

    function wordSeparator() {
        return UiI18n.catalogRevision >= 0 ? UiI18n.wordSeparator() : " "
    }

    function trText(text) {
        return UiI18n.catalogRevision >= 0 ? UiI18n.trText(text) : text
    }

    // What a UiText shows for its text.
    function display(text, translate) {
        return UiI18n.catalogRevision >= 0 ? UiI18n.display(text, translate) : text
    }
}
