#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The wrong-words screens' layout numbers. In QML: WrongWordsViewRules.gridColumns(width).
class WrongWordsViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal cardMinHeight READ cardMinHeight CONSTANT)

public:
    static constexpr qreal kWideFrom = 769;
    static constexpr qreal kNarrowNavigationBelow = 900;
    static constexpr qreal kGridSpacing = 30;
    static constexpr qreal kFilterRowHeight = 44;
    static constexpr qreal kCardMinHeight = 200;

    static WrongWordsViewRules* create(QQmlEngine*, QJSEngine*);

    static qreal cardMinHeight() { return kCardMinHeight; }
    // Columns of the wide layout's card grid for the width it has.
    Q_INVOKABLE static int gridColumns(qreal width);
    // The cards of every row whose top can fall inside a view of that height: no card is lower
    // than kCardMinHeight.
    Q_INVOKABLE static int cardsInView(int columns, qreal viewHeight, qreal rowSpacing);
    // Whether a page shown again has made enough of its `count` cards to show: `heights` are
    // those made, in order; every row of the view scrolled to `scrolledTo` is whole, or all are.
    Q_INVOKABLE static bool parkedCardsBack(const QVariantList& heights, int count, int columns,
                                            qreal rowSpacing, qreal scrolledTo, qreal viewHeight);
    // The band of the grid, from its top, whose cards are drawn while the view is scrolled to
    // `contentY`: half a view to a view beyond each edge, moving in half views so that scrolling
    // changes it seldom. Cards outside it are hidden, so that hiding or showing the page walks
    // only the cards near its view. A view not yet sized draws every card.
    Q_INVOKABLE static qreal shownBandTop(qreal contentY, qreal viewHeight);
    Q_INVOKABLE static qreal shownBandBottom(qreal contentY, qreal viewHeight);
    // Whether a card at `top`, `height` high, reaches into the band.
    Q_INVOKABLE static bool inShownBand(qreal top, qreal height, qreal bandTop, qreal bandBottom) {
        return top + height >= bandTop && top <= bandBottom;
    }
    Q_INVOKABLE static bool isWideLayout(qreal windowWidth) { return windowWidth >= kWideFrom; }
    Q_INVOKABLE static bool narrowNavigation(qreal windowWidth) {
        return windowWidth < kNarrowNavigationBelow;
    }
    // Three filter rows and one per language, when there are at least two languages.
    Q_INVOKABLE static qreal filterPopupMinHeight(int languageCount);
    // The removed-words dialog's panel on a window of that size.
    Q_INVOKABLE static QSizeF removedWordsDialogSize(qreal windowWidth, qreal windowHeight);
    // The list's transition key: any change of layout, page or shown words animates.
    Q_INVOKABLE static QString listTransitionKey(bool wide, int pageIndex,
                                                 const QStringList& rowKeys);
    // The same over the cards' maps, by their "key": read in C++, the cards are not made into
    // script objects for it.
    Q_INVOKABLE static QString cardsTransitionKey(bool wide, int pageIndex,
                                                  const QVariantList& cards);

private:
    WrongWordsViewRules() = default;
};

}  // namespace corvanta
