/*
 * Holds the layout, visibility, colour and menu rules of the cards. Results depend only on the
 * arguments and on constants, and most rules can be read alone. The exceptions are the presence
 * and blank tests, which other rules build on, and the menu, whose entry values are mapped back to
 * actions by collapsedMenuAction().
 */
#include "p_card_rules.h"

#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "p_button_logic.h"
#include "tessera_enums.h"
#include "tessera_theme_data.h"

namespace tessera {

namespace {

bool isEcmaSpace(QChar c) {
    // QChar::isSpace() does not count U+FEFF, so it is tested separately.
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QVariantMap action(const char* key, int codePoint, const QString& label, int severity) {
    return {{"key", QString::fromLatin1(key)},
            {"codePoint", codePoint},
            {"label", label},
            {"severity", severity}};
}

QVariantMap entry(const char* value, const QString& label, int codePoint) {
    return {{"value", QString::fromLatin1(value)}, {"label", label}, {"codePoint", codePoint}};
}

// Font sizes below one pixel make Qt warn; a very small cover keeps a 1 px text.
double fontSize(double size) {
    return std::max(1.0, size);
}

}  // namespace

// Empty text counts as blank, because the loop finds nothing to reject.
bool PCardRules::isBlank(const QString& text) {
    for (QChar c : text) {
        if (!isEcmaSpace(c))
            return false;
    }
    return true;
}

QColor PCardRules::withAlpha(const QColor& color, double alpha) {
    return PButtonLogic::withAlpha(color, alpha);
}

// Places items in rows in two passes: the first assigns each item a run and an x, the second adds
// the y once every run's height is known. Sizes 40x20, 50x30 and 30x10 with maxWidth 100, spacing
// 8 and runSpacing 4 give a first run 98 wide; the third item would reach 136 and wraps. The run
// tops are 0 and 34, the total is 98 by 44, and with centerCross the first item sits at y 5.
QVariantMap PCardRules::wrapLayout(const QVariantList& sizes, double maxWidth, double spacing,
                                   double runSpacing, bool centerCross) {
    QVariantList positions;
    positions.reserve(sizes.size());
    struct Placed {
        double x, width, height;
        int run;
    };
    std::vector<Placed> placed;
    std::vector<double> runHeights;
    double x = 0;
    double widest = 0;
    bool runEmpty = true;
    for (const QVariant& value : sizes) {
        const QSizeF size = value.toSizeF();
        if (size.width() < 0) {
            // A negative width marks an item to leave out. It takes no space or spacing but keeps
            // a slot, so that positions still match sizes index by index.
            placed.push_back({0, -1, 0, -1});
            continue;
        }
        if (runHeights.empty())
            runHeights.push_back(0);
        // An item wider than maxWidth stays alone in its run, since an empty run never wraps. A
        // maxWidth of zero or less turns wrapping off.
        if (!runEmpty && maxWidth > 0 && x + spacing + size.width() > maxWidth) {
            runHeights.push_back(0);
            x = 0;
            runEmpty = true;
        }
        if (!runEmpty)
            x += spacing;
        const int run = static_cast<int>(runHeights.size()) - 1;
        placed.push_back({x, size.width(), size.height(), run});
        x += size.width();
        widest = std::max(widest, x);
        runHeights[run] = std::max(runHeights[run], size.height());
        runEmpty = false;
    }
    std::vector<double> runTops(runHeights.size(), 0);
    double height = 0;
    for (size_t i = 0; i < runHeights.size(); ++i) {
        runTops[i] = height;
        // Spacing goes between runs only, not after the last one.
        height += runHeights[i] + (i + 1 < runHeights.size() ? runSpacing : 0);
    }
    for (const Placed& p : placed) {
        if (p.run < 0) {
            positions.append(QPointF(0, 0));
            continue;
        }
        const double offset = centerCross ? (runHeights[p.run] - p.height) / 2 : 0;
        positions.append(QPointF(p.x, runTops[p.run] + offset));
    }
    return {{"positions", positions}, {"width", widest}, {"height", height}};
}

bool PCardRules::chapterTitleVisible(const QString& title) {
    return !isBlank(title);
}

bool PCardRules::tagVisible(const QVariant& tag) {
    return isPresent(tag) && !isBlank(tag.toString());
}

// Tells an absent value, undefined or null from QML, from one that was given, even if that is 0 or
// an empty text.
bool PCardRules::isPresent(const QVariant& value) {
    return value.isValid() && !value.isNull();
}

double PCardRules::descriptionPopupWidth(double maxWidth, double screenWidth) {
    // Keeps 16 in total free across the screen: maxWidth 320 on a screen of 300 gives 284. The
    // floor of 1 keeps the width positive on tiny screens.
    return std::max(1.0, std::min(maxWidth, screenWidth - 16));
}

double PCardRules::descriptionTextWidth(double popupWidth) {
    // Takes off 32 for the sides, so a popup of 284 leaves 252 for the text.
    return std::max(1.0, popupWidth - 32);
}

double PCardRules::descriptionMinHeight(double textHeight) {
    return textHeight + 24;
}

QString PCardRules::bookDescriptionKey(const QString& title) {
    return QStringLiteral("book-description-popup-content-") + title;
}

QString PCardRules::articleDescriptionKey(const QString& sectionName) {
    return QStringLiteral("article-description-popup-content-") + sectionName;
}

// A given height wins as it is, even zero or negative. An absent or non-numeric one falls back to
// the ratio, so width 100 gives 128.
double PCardRules::coverHeight(double width, const QVariant& height) {
    if (isPresent(height)) {
        bool ok = false;
        const double value = height.toDouble(&ok);
        if (ok)
            return value;
    }
    return 1.28 * width;
}

// Sizes nearly everything in proportion to the cover width; only iconGap is fixed. A width of 100
// gives categorySize 18 and labelSize 12, while at 10 they would be 0 and 0.3, so fontSize()
// raises both to 1. The light shadow's offset is negative, which puts it opposite the dark one.
QVariantMap PCardRules::coverMetrics(double w) {
    return {
        {"top", 0.22 * w},
        {"bottom", 0.13 * w},
        {"side", 0.07 * w},
        {"categorySize", fontSize(0.2 * w - 2)},
        {"categoryGap", 0.025 * w},
        {"labelSize", fontSize(0.13 * w - 1)},
        {"iconGap", 5.0},
        {"iconSize", 0.32 * w},
        {"iconBoxWidth", 0.34 * w},
        {"iconBoxHeight", 0.27 * w},
        {"darkShadowOffset", 0.016 * w},
        {"darkShadowBlur", 0.018 * w},
        {"lightShadowOffset", -0.006 * w},
        {"lightShadowBlur", 0.008 * w},
    };
}

double PCardRules::selectionBorderWidth(bool selected) {
    return selected ? 1.6 : 1.0;
}

QColor PCardRules::selectionBorderColor(bool selected, const QColor& accent,
                                        const QColor& surfaceBorder) {
    return selected ? accent : surfaceBorder;
}

QColor PCardRules::indicatorFill(bool selected, const QColor& accent, const QColor& surfaceCard) {
    return selected ? accent : surfaceCard;
}

QColor PCardRules::indicatorBorderColor(bool selected, const QColor& accent,
                                        const QColor& surfaceBorder) {
    return selected ? accent : surfaceBorder;
}

// Runs opposite to selectionBorderWidth(): the indicator's border gets thinner when selected, as
// its fill then has the accent colour too.
double PCardRules::indicatorBorderWidth(bool selected) {
    return selected ? 1.0 : 1.5;
}

QColor PCardRules::vocabularyBookFill(bool selected, const QColor& surfaceCard,
                                      const QColor& surface0) {
    return selected ? surfaceCard : surface0;
}

QColor PCardRules::vocabularyBookBorderColor(bool selected, const QVariant& selectedColor,
                                             const QColor& primary, const QColor& surfaceBorder) {
    if (!selected)
        return surfaceBorder;
    const QColor base = isPresent(selectedColor) ? selectedColor.value<QColor>() : primary;
    // A given value that does not convert to a valid colour falls back to primary, just like an
    // absent one.
    return withAlpha(base.isValid() ? base : primary, 0.65);
}

double PCardRules::vocabularyBookBorderWidth(bool selected) {
    return selected ? 1.4 : 1.0;
}

bool PCardRules::vocabularyBookShadowVisible(bool dark) {
    return !dark;
}

QColor PCardRules::vocabularyBookShadowColor() {
    return argb(0x175D568C);
}

// Presence decides, not the number, so index 0 enables reordering.
bool PCardRules::reorderEnabled(const QVariant& reorderIndex) {
    return isPresent(reorderIndex);
}

bool PCardRules::sectionCardWide(double offeredWidth) {
    // An infinite or NaN width counts as narrow, so an unbounded offer does not select the wide
    // form.
    return std::isfinite(offeredWidth) && offeredWidth >= kSectionCardWideWidth;
}

// Offers the same three actions, in the same order, as collapsedMenuEntries(); a change to one
// list usually needs the other changed too.
QVariantList PCardRules::sectionActions(const QString& startDictationLabel,
                                        const QString& editLabel) {
    return {action("start", PCardGlyphs::kStartDictation, startDictationLabel, PSeverity::Success),
            action("listening", PCardGlyphs::kListening, QStringLiteral("随身听"), PSeverity::Help),
            action("edit", PCardGlyphs::kEdit, editLabel, PSeverity::Info)};
}

QVariantList PCardRules::collapsedMenuEntries(const QString& startDictationLabel,
                                              const QString& editLabel) {
    // These values must match the strings compared in collapsedMenuAction(), or choosing the entry
    // does nothing.
    return {entry("_start_dictation", startDictationLabel, PCardGlyphs::kStartDictation),
            entry("_listening", QStringLiteral("随身听"), PCardGlyphs::kListening),
            entry("_edit", editLabel, PCardGlyphs::kEdit)};
}

SectionCardAction PCardRules::collapsedMenuAction(const QVariant& value) {
    // An absent value becomes an empty string, matches nothing and ends as None.
    const QString text = value.toString();
    if (text == QLatin1String("_start_dictation"))
        return SectionCardAction::StartDictation;
    if (text == QLatin1String("_listening"))
        return SectionCardAction::Listening;
    if (text == QLatin1String("_edit"))
        return SectionCardAction::Edit;
    // "_word_card_study" is a known value that does nothing, like any other.
    return SectionCardAction::None;
}

QVariantMap PCardRules::todayPlanColors(bool dark) {
    return {{"heading", dark ? argb(0xFFF1F5F9) : argb(0xFF1E293B)},
            {"itemTitle", dark ? argb(0xFFE2E8F0) : argb(0xFF1E293B)},
            {"secondary", dark ? argb(0xFF94A3B8) : argb(0xFF64748B)}};
}

QString PCardRules::todayPlanItemKey(int index) {
    return QStringLiteral("p-book-detail-today-plan-item-") + QString::number(index);
}

bool PCardRules::todayPlanProgressVisible(const QString& progressText) {
    // Only empty text hides the progress; unlike in tagVisible(), a text of spaces still counts as
    // visible.
    return !progressText.isEmpty();
}

}  // namespace tessera
