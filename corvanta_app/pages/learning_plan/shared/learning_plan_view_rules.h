#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "app_design_theme.h"

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// Tag labels as the grid and the list show them: trimmed, blanks dropped, and a label whose
// lower-cased form was seen before dropped; first forms kept in order.
QStringList learningPlanEffectiveTagLabels(const QStringList& labels);

// The plan book grid at a given width and horizontal margin.
struct PlanBookGridLayout {
    double contentWidth = 0;  // width - 2 * margin, not below 0; every card is this wide
    double coverHeight = 0;   // contentWidth / 2.28, at least 76
    bool compact = false;     // contentWidth <= 600: a wrapping flow of content-high cards
    double cardHeight = 0;    // the regular layout's fixed card height: cover + 110

    static PlanBookGridLayout forWidth(double width, double margin);
    // A card below 200 px wide draws its title whole and its tags in a wrapping flow.
    static bool narrowCard(double cardWidth) { return cardWidth < 200; }
};

// The book selection's grid of one category section, `width` wide.
struct BookSelectionGridLayout {
    int columns = 1;
    double cardWidth = 0;
    static constexpr double kRowHeight = 110;
    static constexpr double kRowSpacing = 16;
    static constexpr double kColumnSpacing = 18;

    static BookSelectionGridLayout forWidth(double width);
};

// The selection toolbar sits in the bottom bar under 900 px and while the plan is on its target
// stage; otherwise inline under the catalogue.
bool bookSelectionToolbarInBottomBar(double pageWidth, bool targetStage);

// The filter panel's wanted state after a scroll notification: shown at or above 108 px,
// otherwise following a change of the learner's scrolling direction (+1 towards the end, -1
// towards the top, 0 for every other notification).
bool bookSelectionFiltersWanted(double offset, int directionChange, bool visibleNow);

// The language row's offset after a mouse drag of `dx`, clamped to its extents.
double learningPlanDragScrollOffset(double offset, double dx, double minExtent, double maxExtent);

// The QML face of the plan views' rules: colours, covers and layout numbers.
class PlanViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PlanViewRules* create(QQmlEngine*, QJSEngine*);

    // {background, foreground}
    Q_INVOKABLE QVariantMap tagStyle(const QString& tag) const;
    // A book map with every derived look filled in again from its fields.
    Q_INVOKABLE QVariantMap book(const QVariantMap& book) const;
    Q_INVOKABLE QColor planCardColor(const corvanta::AppDesignTheme& theme,
                                     const QColor& color) const;
    Q_INVOKABLE QStringList effectiveTagLabels(const QStringList& labels) const;
    // {contentWidth, coverHeight, compact, cardHeight}
    Q_INVOKABLE QVariantMap gridLayout(double width, double margin) const;
    Q_INVOKABLE bool narrowCard(double cardWidth) const;
    // {columns, cardWidth, rowHeight, rowSpacing, columnSpacing}
    Q_INVOKABLE QVariantMap bookSelectionGrid(double width) const;
    Q_INVOKABLE bool toolbarInBottomBar(double pageWidth, bool targetStage) const;
    Q_INVOKABLE bool filtersWanted(double offset, int directionChange, bool visibleNow) const;
    Q_INVOKABLE double dragScrollOffset(double offset, double dx, double minExtent,
                                        double maxExtent) const;
    // The list tag's severity: "warning", "info", "success" or "primary".
    Q_INVOKABLE QString listTagSeverity(const QString& label, int colorSeed) const;
    // The list row's initial: the display title's first character upper-cased, or the text of
    // "purchase.unit.words" for an empty title.
    Q_INVOKABLE QString listInitial(const QString& displayTitle) const;

private:
    PlanViewRules() = default;
};

}  // namespace corvanta
