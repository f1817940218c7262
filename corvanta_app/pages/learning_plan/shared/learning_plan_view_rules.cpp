/*
 * Works out the numbers and looks the learning plan views show: cleaned tag labels, grid and card
 * sizes, toolbar and filter placement, drag offsets, tag severities and initials. The arithmetic
 * sits in free functions and layout structs that take plain values and hold no state.
 * PlanViewRules is the QML singleton over them; its methods mostly forward their arguments and
 * pack a result struct into a map, whose keys QML reads by name. Widths and offsets come from the
 * caller on each call, so QML must ask again when they change.
 */
#include "pages/learning_plan/shared/learning_plan_view_rules.h"

#include <QQmlEngine>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "l10n/uii18n.h"
#include "pages/learning_plan/shared/learning_plan_book_styles.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

// The lower-cased key serves comparison alone, while the list keeps the trimmed spelling that came
// first: " Math", "math" and a blank label give just "Math".
QStringList learningPlanEffectiveTagLabels(const QStringList& labels) {
    QStringList kept;
    QSet<QString> seen;
    for (const QString& label : labels) {
        const QString trimmed = jsTrim(label);
        if (trimmed.isEmpty()) {
            continue;
        }
        const QString key = jsToLowerCase(trimmed);
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        kept.append(trimmed);
    }
    return kept;
}

PlanBookGridLayout PlanBookGridLayout::forWidth(double width, double margin) {
    PlanBookGridLayout layout;
    // A margin wider than half the page would turn the width negative, so it stops at 0. With
    // width 800 and margin 24 the content is 752, the cover about 329.8 and the card about 439.8
    // high; the 76 floor takes over once the content is narrower than about 173.
    layout.contentWidth = std::max(0.0, width - 2 * margin);
    layout.coverHeight = std::max(76.0, layout.contentWidth / 2.28);
    layout.compact = layout.contentWidth <= 600;
    layout.cardHeight = layout.coverHeight + 110;
    return layout;
}

BookSelectionGridLayout BookSelectionGridLayout::forWidth(double width) {
    BookSelectionGridLayout layout;
    if (width <= 600) {
        layout.cardWidth = width;
        return layout;
    }
    // One extra gap makes each column cost card plus gap: 418 is a 400 card and 338 a 320 card,
    // both with the 18 gap.
    const double span = width + kColumnSpacing;
    const int byLargest = std::max(1, static_cast<int>(std::ceil(span / 418)));
    const int bySmallest = std::max(1, static_cast<int>(std::floor(span / 338)));
    // Rounding up keeps cards from passing 400, rounding down keeps them from falling under 320,
    // and the smaller count wins. Width 1000 gives span 1018 and counts 3 and 3, so three cards of
    // about 321; width 900 gives 3 and 2, so two columns.
    layout.columns = std::min(byLargest, bySmallest);
    layout.cardWidth = (width - (layout.columns - 1) * kColumnSpacing) / layout.columns;
    // At width 900 the two cards would be 441 wide and are cut to 400, leaving spare room in the
    // row. A single column is not clamped and fills the width, as at 601.
    if (layout.columns >= 2) {
        layout.cardWidth = std::clamp(layout.cardWidth, 320.0, 400.0);
    }
    return layout;
}

bool bookSelectionToolbarInBottomBar(double pageWidth, bool targetStage) {
    return pageWidth < 900 || targetStage;
}

bool bookSelectionFiltersWanted(double offset, int directionChange, bool visibleNow) {
    // The position is tested before the direction, so near the top the panel stays wanted even
    // while the learner scrolls towards the end.
    if (offset <= 108) {
        return true;
    }
    if (directionChange < 0) {
        return true;
    }
    if (directionChange > 0) {
        return false;
    }
    return visibleNow;
}

double learningPlanDragScrollOffset(double offset, double dx, double minExtent, double maxExtent) {
    // A drag to the right lowers the offset: 100 with a dx of 30 becomes 70. The inner max keeps
    // the bounds in order when maxExtent lies below minExtent, because std::clamp is undefined for
    // reversed bounds.
    return std::clamp(offset - dx, minExtent, std::max(minExtent, maxExtent));
}

PlanViewRules* PlanViewRules::create(QQmlEngine*, QJSEngine*) {
    auto* rules = new PlanViewRules();
    // The constructor is private, so the QML engine obtains the singleton through this factory;
    // JavaScript ownership leaves its deletion to the engine.
    QQmlEngine::setObjectOwnership(rules, QQmlEngine::JavaScriptOwnership);
    return rules;
}

QVariantMap PlanViewRules::tagStyle(const QString& tag) const {
    const PlanColorPair pair = bookTagStyleFor(tag);
    return {{QStringLiteral("background"), pair.background},
            {QStringLiteral("foreground"), pair.foreground}};
}

QVariantMap PlanViewRules::book(const QVariantMap& book) const {
    QVariantMap shown = book;
    const QVariantMap derived = planBookForQml(planBookFromQml(book));
    // Derived values replace those under the same keys, while keys that planBookForQml does not
    // produce survive from the caller's map.
    for (auto it = derived.begin(); it != derived.end(); ++it) {
        shown.insert(it.key(), it.value());
    }
    return shown;
}

QColor PlanViewRules::planCardColor(const AppDesignTheme& theme, const QColor& color) const {
    // The qualification is needed: this member hides the free function of the same name, and an
    // unqualified call would resolve to the member itself.
    return corvanta::planCardColor(theme, color);
}

QStringList PlanViewRules::effectiveTagLabels(const QStringList& labels) const {
    return learningPlanEffectiveTagLabels(labels);
}

QVariantMap PlanViewRules::gridLayout(double width, double margin) const {
    const PlanBookGridLayout layout = PlanBookGridLayout::forWidth(width, margin);
    return {{QStringLiteral("contentWidth"), layout.contentWidth},
            {QStringLiteral("coverHeight"), layout.coverHeight},
            {QStringLiteral("compact"), layout.compact},
            {QStringLiteral("cardHeight"), layout.cardHeight}};
}

bool PlanViewRules::narrowCard(double cardWidth) const {
    return PlanBookGridLayout::narrowCard(cardWidth);
}

QVariantMap PlanViewRules::bookSelectionGrid(double width) const {
    const BookSelectionGridLayout layout = BookSelectionGridLayout::forWidth(width);
    return {{QStringLiteral("columns"), layout.columns},
            {QStringLiteral("cardWidth"), layout.cardWidth},
            {QStringLiteral("rowHeight"), BookSelectionGridLayout::kRowHeight},
            {QStringLiteral("rowSpacing"), BookSelectionGridLayout::kRowSpacing},
            {QStringLiteral("columnSpacing"), BookSelectionGridLayout::kColumnSpacing}};
}

bool PlanViewRules::toolbarInBottomBar(double pageWidth, bool targetStage) const {
    return bookSelectionToolbarInBottomBar(pageWidth, targetStage);
}

bool PlanViewRules::filtersWanted(double offset, int directionChange, bool visibleNow) const {
    return bookSelectionFiltersWanted(offset, directionChange, visibleNow);
}

double PlanViewRules::dragScrollOffset(double offset, double dx, double minExtent,
                                       double maxExtent) const {
    return learningPlanDragScrollOffset(offset, dx, minExtent, maxExtent);
}

QString PlanViewRules::listTagSeverity(const QString& label, int colorSeed) const {
    // Labels are compared with the translated texts, so a match depends on the current language.
    // They come before the colour seed: a label equal to the "common.daily" text gives "warning"
    // even with the green seed.
    if (label == UiI18n::tr(QStringLiteral("common.daily"))) {
        return QStringLiteral("warning");
    }
    if (label == UiI18n::tr(QStringLiteral("common.reading"))) {
        return QStringLiteral("info");
    }
    if (colorSeed == static_cast<int>(ColorSeed::green)) {
        return QStringLiteral("success");
    }
    if (colorSeed == static_cast<int>(ColorSeed::orange)) {
        return QStringLiteral("warning");
    }
    return QStringLiteral("primary");
}

QString PlanViewRules::listInitial(const QString& displayTitle) const {
    if (displayTitle.isEmpty()) {
        return UiI18n::tr(QStringLiteral("purchase.unit.words"));
    }
    // A character outside the basic plane is two code units.
    const qsizetype length = displayTitle.at(0).isHighSurrogate() && displayTitle.size() > 1 ? 2 : 1;
    // Taking one code unit of a title that starts with a surrogate pair, such as an emoji, would
    // leave half a character.
    return displayTitle.left(length).toUpper();
}

}  // namespace corvanta
