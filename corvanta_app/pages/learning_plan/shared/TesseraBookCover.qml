import QtQuick
import Qt5Compat.GraphicalEffects
import Tessera
import Corvanta.Shell

// buildTesseraBookCover(book, width, height): the kit's drawn cover of a plan book, its picture a
// 4 px rounded box of the book's cover gradient, with the cover category, the language label and
// the rounded headphones icon. `book` is a PlanViewRules book map.
PBookCover {
    id: root

    property var book: ({})

    objectName: "book-cover-" + (root.book.id || "")
    category: root.book.coverCategory ? root.book.coverCategory : undefined
    languageLabel: root.book.languageLabel ? root.book.languageLabel : undefined
    icon: "headphones"
    background: Component {
        Item {
            objectName: "book-cover-image-" + (root.book.id || "")
            PlanCoverGradient {
                anchors.fill: parent
                from: root.book.coverFrom || AppDesignTheme.primary
                to: root.book.coverTo || AppDesignTheme.primary
                // Rounded corners need a shader; the software scene graph keeps them square.
                layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: root.width
                        height: root.height
                        radius: 4
                    }
                }
            }
        }
    }
}
