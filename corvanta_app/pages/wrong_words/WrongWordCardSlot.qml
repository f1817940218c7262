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
    readonly property var card: index < cards.length ? cards[index] : ({})

    sourceComponent: WrongWordCard {
        objectName: "wrong-word-card-" + (slot.wide ? slot.card.key : slot.card.index)
        model: slot.card
        compact: slot.wide
        onTap: () => slot.controller.toggleSelectionByKey(slot.card.key)
        onPlay: slot.card.hasAudio ? () => slot.controller.playByKey(slot.card.key) : null
    }
}
