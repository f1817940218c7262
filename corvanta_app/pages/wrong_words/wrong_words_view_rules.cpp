/*
 * Works out layout numbers and transition keys for the wrong-words screens from the values passed
 * in, and keeps no state. shownBandTop() and shownBandBottom() both rest on bandStart(), so the
 * two edges of the band move together. cardsTransitionKey() gathers the cards' keys and leaves the
 * joining to listTransitionKey().
 */
#include "pages/wrong_words/wrong_words_view_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvanta {

WrongWordsViewRules* WrongWordsViewRules::create(QQmlEngine*, QJSEngine*) {
    return new WrongWordsViewRules;
}

int WrongWordsViewRules::gridColumns(qreal width) {
    if (width <= 400) {
        return 1;
    }
    // One gap is added to the width because n columns have n - 1 gaps. At 600, 630 / 430 rounds
    // down to 1 and 630 / 530 rounds up to 2, so there are 2 columns.
    const int byMinimum = static_cast<int>(std::floor((width + kGridSpacing) / 430));
    const int byMaximum = static_cast<int>(std::ceil((width + kGridSpacing) / 530));
    return std::max({byMinimum, byMaximum, 1});
}

int WrongWordsViewRules::cardsInView(int columns, qreal viewHeight, qreal rowSpacing) {
    // The extra row is the one that starts after the last full step: a view of 800 with 30 spacing
    // holds 3 steps of 230, and tops at 0, 230, 460 and 690 make 4 rows.
    const int rows =
        static_cast<int>(std::floor(std::max<qreal>(viewHeight, 0) /
                                    (kCardMinHeight + std::max<qreal>(rowSpacing, 0)))) +
        1;
    return std::max(columns, 1) * rows;
}

bool WrongWordsViewRules::parkedCardsBack(const QVariantList& heights, int count, int columns,
                                          qreal rowSpacing, qreal scrolledTo, qreal viewHeight) {
    const int made = static_cast<int>(heights.size());
    if (made >= count) {
        return true;
    }
    // A row still being made could grow under the view's lower edge as its last cards come.
    const int perRow = std::max(columns, 1);
    if (made == 0 || made % perRow != 0) {
        return false;
    }
    qreal bottom = 0;
    for (int row = 0; row < made / perRow; ++row) {
        qreal tallest = 0;
        for (int i = row * perRow; i < (row + 1) * perRow; ++i) {
            tallest = std::max(tallest, heights.at(i).toReal());
        }
        // Rows of 240 and 210 with 30 between them end at 480: enough for a view of 450 scrolled
        // to 0, but not to 100.
        bottom += (row > 0 ? rowSpacing : 0) + tallest;
    }
    return bottom >= scrolledTo + viewHeight;
}

namespace {

// The band's step, and its first step above the view.
qreal bandStep(qreal viewHeight) {
    return viewHeight / 2;
}

qreal bandStart(qreal contentY, qreal viewHeight) {
    const qreal step = bandStep(viewHeight);
    // At contentY 500 in a view of 400 the step is 200, so the band starts at (2 - 1) * 200 = 200
    // and ends at 1200.
    return (std::floor(std::max<qreal>(contentY, 0) / step) - 1) * step;
}

}  // namespace

qreal WrongWordsViewRules::shownBandTop(qreal contentY, qreal viewHeight) {
    // Also true for NaN, and keeps a zero step out of the division.
    if (!(viewHeight > 0)) {
        return -std::numeric_limits<qreal>::infinity();
    }
    return bandStart(contentY, viewHeight);
}

qreal WrongWordsViewRules::shownBandBottom(qreal contentY, qreal viewHeight) {
    if (!(viewHeight > 0)) {
        return std::numeric_limits<qreal>::infinity();
    }
    return bandStart(contentY, viewHeight) + viewHeight + 3 * bandStep(viewHeight);
}

qreal WrongWordsViewRules::filterPopupMinHeight(int languageCount) {
    const int languages = languageCount >= 2 ? languageCount : 0;
    return (languages + 3) * kFilterRowHeight;
}

QSizeF WrongWordsViewRules::removedWordsDialogSize(qreal windowWidth, qreal windowHeight) {
    // A 400 wide window gives 376, a 1000 wide one 760, and one under 24 gives 0.
    return QSizeF(std::clamp<qreal>(windowWidth - 24, 0, 760),
                  std::clamp<qreal>(windowHeight - 48, 0, 720));
}

QString WrongWordsViewRules::listTransitionKey(bool wide, int pageIndex,
                                               const QStringList& rowKeys) {
    QStringList parts{wide ? QStringLiteral("desktop") : QStringLiteral("mobile"),
                      QString::number(pageIndex)};
    // No rows on narrow page 2 gives mobile|2|empty.
    if (rowKeys.isEmpty()) {
        parts.append(QStringLiteral("empty"));
    } else {
        parts.append(rowKeys);
    }
    return parts.join(QLatin1Char('|'));
}

QString WrongWordsViewRules::cardsTransitionKey(bool wide, int pageIndex,
                                                const QVariantList& cards) {
    QStringList keys;
    keys.reserve(cards.size());
    for (const QVariant& card : cards) {
        keys.append(card.toMap().value(QStringLiteral("key")).toString());
    }
    return listTransitionKey(wide, pageIndex, keys);
}

}  // namespace corvanta
