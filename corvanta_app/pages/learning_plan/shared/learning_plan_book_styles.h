#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "app_design_theme.h"
#include "pages/learning_plan/learning_plan_records.h"

namespace corvanta {

// Fixed colour and picture rules of the plan screens. Each depends only on the tag text or the
// book's own fields, so a book or a tag looks the same on every screen.

struct PlanColorPair {
    QColor background;
    QColor foreground;
    bool operator==(const PlanColorPair&) const = default;
};

struct PlanCoverGradient {
    QColor from;
    QColor to;
    bool operator==(const PlanCoverGradient&) const = default;
};

// (31 * hash + code unit) mod 2^31 over the UTF-16 code units; "" hashes to 0.
int learningPlanTextHash(const QString& text);

// The tag's fixed position, else the hash of the trimmed, lower-cased tag (may exceed 9).
int bookTagSemanticIndex(const QString& tag);
PlanColorPair bookTagStyleFor(const QString& tag);

bool learningPlanFeatureIsEverydayPlanBook(const PlanBook& book);
bool learningPlanFeatureIsProtectedPlanBook(const PlanBook& book);
// The first raw tag, else "".
QString learningPlanFeatureBookCoverCategory(const PlanBook& book);
int bookCoverPaletteIndex(const PlanBook& book);
PlanCoverGradient learningPlanFeatureTesseraBookCoverGradient(const PlanBook& book);
QColor bookCoverAccentColor(const PlanBook& book);
int bookGridCoverIndex(const PlanBook& book);
// "assets/app_images/learning_plan/plan_book_covers/book-cover-NN.webp"
QString bookGridCoverAsset(const PlanBook& book);
PlanColorPair bookSelectionTagStyle(const PlanBook& book);

// The plan card's background for a theme: light themes keep the colour, dark themes map light
// colours onto their surfaces.
QColor planCardColor(const AppDesignTheme& theme, const QColor& color);

// A book as the plan views read it in QML: its fields and every look derived from them.
QVariantMap planBookForQml(const PlanBook& book);
// Of that map, the keys a book grid's card reads. The hub hands QML one per book, and each
// text left out is a script string less for the collector while the page opens.
QVariantMap planBookCardForQml(const PlanBook& book);
// The fields of a book map back into a book; unknown or missing keys keep their defaults.
PlanBook planBookFromQml(const QVariantMap& map);

}  // namespace corvanta
