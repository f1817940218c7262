import QtQuick
import Corvanta.PdfWordBook

// The two layouts as picture cards, the current one checked.
Flickable {
    id: root
    property int layout: 0
    signal layoutChosen(int chosen)

    contentHeight: cards.height
    clip: true

    Column {
        id: cards
        width: root.width
        spacing: 14

        PdfWordBookModeCard {
            objectName: "pdf-word-book-mode-card-table"
            width: parent.width
            number: 1
            title: "common.presented.dictation.table"
            badgeColor: "#22C55E"
            image: "qrc:/assets/app_images/pdf_word_book/listen_table.webp"
            selected: root.layout === 0
            onTapped: root.layoutChosen(0)
        }
        PdfWordBookModeCard {
            objectName: "pdf-word-book-mode-card-cards"
            width: parent.width
            number: 2
            title: "common.presented.form.wordCards"
            badgeColor: "#0EA5E9"
            image: "qrc:/assets/app_images/pdf_word_book/word_card.webp"
            selected: root.layout === 1
            onTapped: root.layoutChosen(1)
        }
    }
}
