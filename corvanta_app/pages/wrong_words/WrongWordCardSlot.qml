import QtQuick
import Corvanta.WrongWords

// The place of one card in the wrong-words grid. A file of its own so that the card's loader
// keeps only this small document's creation state: an inline component of the page would keep
// state sized for the whole page in each of a hundred cards.
Loader {
    id: slot

    required property int index
    property var cards: []
    property bool wide: false
    property var controller: null
    // The slot before this one in the grid; the grid links them as they are made.
    property Loader previous: null
    // The band of the grid whose cards are drawn (WrongWordsViewRules.shownBandTop): the slot
    // keeps its place in the grid when its card is hidden.
    property real shownTop: -Infinity
    property real shownBottom: Infinity
    readonly property bool made: status === Loader.Ready

    // A card being made, or made but not yet placed, would sit at the grid's corner over the
    // first card and take its taps.
    visible: made

    sourceComponent: WrongWordCard {
        id: card
        objectName: "wrong-word-card-" + (slot.wide ? card.model.key : card.model.index)
        visible: WrongWordsViewRules.inShownBand(slot.y, slot.height, slot.shownTop, slot.shownBottom)
        // Read by the card alone: each read makes the card's map into a new script object, and
        // a slot without its card reads none.
        model: slot.index < slot.cards.length ? slot.cards[slot.index] : ({})
        compact: slot.wide
        onTap: () => slot.controller.toggleSelectionByKey(card.model.key)
        onPlay: card.model.hasAudio ? () => slot.controller.playByKey(card.model.key) : null
    }
}
