#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace tessera {

// Lucide glyphs of the cards, in one place (they belong to the pinned font version).
namespace PCardGlyphs {
inline constexpr int kMore = 0xF3ED;
inline constexpr int kDragHandle = 0xF343;
inline constexpr int kStartDictation = 0xF457;
inline constexpr int kListening = 0xF353;
inline constexpr int kEdit = 0xF43D;
}  // namespace PCardGlyphs

// What a collapsed section-card menu value runs.
enum class SectionCardAction { None, StartDictation, Listening, Edit };

// Rules of the book, literature, vocabulary and today-plan cards: texts, visibility, sizes and
// colours by state. Pure functions; the QML files bind to them.
class PCardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kSectionCardWideWidth = 560;

    using QObject::QObject;

    // Blank after the ECMAScript trim (U+FEFF counts as white space).
    static bool isBlank(const QString& text);

    Q_INVOKABLE static QColor withAlpha(const QColor& color, double alpha);

    // Positions of items laid in rows that wrap at maxWidth (0 or less: no wrapping). A size
    // with a negative width is a hidden item: it takes no room. Returns {positions, width,
    // height}; with centerCross each item is centred in its run's height.
    Q_INVOKABLE static QVariantMap wrapLayout(const QVariantList& sizes, double maxWidth,
                                              double spacing, double runSpacing, bool centerCross);

    // --- book and literature cards
    Q_INVOKABLE static bool chapterTitleVisible(const QString& title);
    // A tag chip shows for a present, non-blank tag.
    Q_INVOKABLE static bool tagVisible(const QVariant& tag);
    // An optional text is present unless undefined or null.
    Q_INVOKABLE static bool isPresent(const QVariant& value);
    Q_INVOKABLE static double descriptionPopupWidth(double maxWidth, double screenWidth);
    Q_INVOKABLE static double descriptionTextWidth(double popupWidth);
    Q_INVOKABLE static double descriptionMinHeight(double textHeight);
    Q_INVOKABLE static QString bookDescriptionKey(const QString& title);
    Q_INVOKABLE static QString articleDescriptionKey(const QString& sectionName);

    // --- cover
    Q_INVOKABLE static double coverHeight(double width, const QVariant& height);
    // Offsets, font sizes and shadow values of a cover of width w.
    Q_INVOKABLE static QVariantMap coverMetrics(double width);

    // --- selection card
    Q_INVOKABLE static double selectionBorderWidth(bool selected);
    Q_INVOKABLE static QColor selectionBorderColor(bool selected, const QColor& accent,
                                                   const QColor& surfaceBorder);
    Q_INVOKABLE static QColor indicatorFill(bool selected, const QColor& accent,
                                            const QColor& surfaceCard);
    Q_INVOKABLE static QColor indicatorBorderColor(bool selected, const QColor& accent,
                                                   const QColor& surfaceBorder);
    Q_INVOKABLE static double indicatorBorderWidth(bool selected);

    // --- vocabulary book card
    Q_INVOKABLE static QColor vocabularyBookFill(bool selected, const QColor& surfaceCard,
                                                 const QColor& surface0);
    // selectedColor undefined: the primary colour.
    Q_INVOKABLE static QColor vocabularyBookBorderColor(bool selected,
                                                        const QVariant& selectedColor,
                                                        const QColor& primary,
                                                        const QColor& surfaceBorder);
    Q_INVOKABLE static double vocabularyBookBorderWidth(bool selected);
    Q_INVOKABLE static bool vocabularyBookShadowVisible(bool dark);
    Q_INVOKABLE static QColor vocabularyBookShadowColor();
    // reorderIndex undefined or null: no reorder drag.
    Q_INVOKABLE static bool reorderEnabled(const QVariant& reorderIndex);

    // --- section card
    // Wide when the offered width is finite and at least 560.
    Q_INVOKABLE static bool sectionCardWide(double offeredWidth);
    // [{key, codePoint, label, severity}] of the three actions, in order.
    Q_INVOKABLE static QVariantList sectionActions(const QString& startDictationLabel,
                                                   const QString& editLabel);
    // [{value, label, codePoint}] of the collapsed menu.
    Q_INVOKABLE static QVariantList collapsedMenuEntries(const QString& startDictationLabel,
                                                         const QString& editLabel);
    static SectionCardAction collapsedMenuAction(const QVariant& value);
    Q_INVOKABLE static int collapsedMenuActionOf(const QVariant& value) {
        return static_cast<int>(collapsedMenuAction(value));
    }

    // --- today plan
    // {heading, itemTitle, secondary} of the ambient brightness.
    Q_INVOKABLE static QVariantMap todayPlanColors(bool dark);
    Q_INVOKABLE static QString todayPlanItemKey(int index);
    Q_INVOKABLE static bool todayPlanProgressVisible(const QString& progressText);
};

}  // namespace tessera
