/*
 * Pins down the rules behind the kit's cards: which texts show, how sizes and positions are
 * computed, which colours apply and what a menu choice triggers. Most tests call PCardRules
 * functions directly with plain values and compare the results, so they need no window or QML
 * engine. Optional inputs travel as QVariant, where an invalid one means that nothing was given.
 * One test goes through a card object and counts its signals, then checks that the menu entries
 * built by the rules lead to real actions.
 */
#include <QPointF>
#include <QSignalSpy>
#include <QSizeF>
#include <QVariant>

#include <gtest/gtest.h>

#include <limits>

#include "p_card_records.h"
#include "p_card_rules.h"
#include "p_vocabulary_section_card_base.h"
#include "tessera_theme_data.h"

namespace {

using namespace tessera;

TEST(PCardRules, BlankTitlesAndTagsShowNothing) {
    struct Case {
        QString text;
        bool visible;
    };
    // The ideographic space U+3000 and the em space U+2003 count as white space in Qt, but U+FEFF
    // does not, so trimming alone would leave that title visible. Spaces around real text do not
    // hide it.
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {QString::fromUtf8("\u3000\u2003"), false},
        {QString(QChar(0xFEFF)), false},
        {" 第一章 ", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PCardRules::chapterTitleVisible(c.text), c.visible) << c.text.toStdString();
        EXPECT_EQ(PCardRules::tagVisible(c.text), c.visible) << c.text.toStdString();
    }
    // An absent tag shows no chip; an absent description opens no popup, an empty one does.
    EXPECT_FALSE(PCardRules::tagVisible(QVariant()));
    EXPECT_FALSE(PCardRules::isPresent(QVariant()));
    // A QVariant holding nullptr is valid, so a check of isValid() alone would wrongly call it
    // present.
    EXPECT_FALSE(PCardRules::isPresent(QVariant::fromValue(nullptr)));
    EXPECT_TRUE(PCardRules::isPresent(QString("")));
}

TEST(PCardRules, DescriptionPopupFitsTheScreen) {
    struct Case {
        double maxWidth, screenWidth, popup, text;
    };
    // The popup takes the smaller of the card's maximum and the screen width less 16, and the text
    // gets 32 less than the popup. Both stop at 1: a screen of 10 would give -6, and a popup of 20
    // would leave -12 for the text.
    const Case cases[] = {
        {400, 1000, 400, 368},  // the card's maxWidth
        {400, 300, 284, 252},   // a narrow screen: screen width − 16
        {400, 10, 1, 1},        // never below 1
        {20, 1000, 20, 1},
    };
    for (const Case& c : cases) {
        const double w = PCardRules::descriptionPopupWidth(c.maxWidth, c.screenWidth);
        EXPECT_DOUBLE_EQ(w, c.popup) << c.maxWidth << " " << c.screenWidth;
        EXPECT_DOUBLE_EQ(PCardRules::descriptionTextWidth(w), c.text);
    }
    EXPECT_DOUBLE_EQ(PCardRules::descriptionMinHeight(40), 64);
    EXPECT_EQ(PCardRules::bookDescriptionKey("Emma"), "book-description-popup-content-Emma");
    EXPECT_EQ(PCardRules::articleDescriptionKey("Unit 1"),
              "article-description-popup-content-Unit 1");
}

// Packs sizes into the variant list that wrapLayout takes. A size of -1 by -1 stands for a hidden
// item.
QVariantList sizes(std::initializer_list<QSizeF> list) {
    QVariantList out;
    for (const QSizeF& s : list)
        out.append(s);
    return out;
}

TEST(PCardRules, WrapLayoutBreaksRunsAndSkipsHiddenItems) {
    // GIVEN three chips and a hidden one, in a row 120 wide, 8 apart with runs 6 apart
    const QVariantList items = sizes({{50, 20}, {-1, -1}, {60, 20}, {40, 10}});

    // WHEN they are laid out
    const QVariantMap layout = PCardRules::wrapLayout(items, 120, 8, 6, false);

    // THEN the third does not fit and starts the second run; the hidden one takes no room
    const QVariantList p = layout["positions"].toList();
    // The hidden item keeps its slot in the list, so positions can be matched to items by index.
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].toPointF(), QPointF(0, 0));
    // The hidden item adds no gap either: 50 + 8 = 58. This chip ends at 118, and the next would
    // need 118 + 8 + 40 = 166 of the 120 available, so it drops to y = 20 + 6 = 26. The total
    // height is then 26 + 10 = 36, and the width is that of the longest run, 118.
    EXPECT_EQ(p[2].toPointF(), QPointF(58, 0));
    EXPECT_EQ(p[3].toPointF(), QPointF(0, 26));
    EXPECT_DOUBLE_EQ(layout["width"].toDouble(), 118);
    EXPECT_DOUBLE_EQ(layout["height"].toDouble(), 36);

    // Centred across, the short chip sits in the middle of its run; unbounded, nothing wraps.
    const QVariantMap centred = PCardRules::wrapLayout(sizes({{50, 20}, {40, 10}}), 0, 8, 4, true);
    const QVariantList c = centred["positions"].toList();
    // A width of 0 means no limit here, so both chips share one run of height 20, and the chip of
    // height 10 is placed at (20 - 10) / 2 = 5.
    EXPECT_EQ(c[1].toPointF(), QPointF(58, 5));
    EXPECT_DOUBLE_EQ(centred["height"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(PCardRules::wrapLayout({}, 100, 8, 6, false)["height"].toDouble(), 0);
}

TEST(PCardRules, CoverHeightAndMetricsFollowItsWidth) {
    // Without a height of its own the cover gets 1.28 times its width; a given height is used as
    // it is.
    EXPECT_DOUBLE_EQ(PCardRules::coverHeight(100, QVariant()), 128);
    EXPECT_DOUBLE_EQ(PCardRules::coverHeight(100, 90), 90);

    const QVariantMap m = PCardRules::coverMetrics(100);
    EXPECT_DOUBLE_EQ(m["top"].toDouble(), 22);
    EXPECT_DOUBLE_EQ(m["bottom"].toDouble(), 13);
    EXPECT_DOUBLE_EQ(m["categorySize"].toDouble(), 18);
    EXPECT_DOUBLE_EQ(m["labelSize"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(m["lightShadowOffset"].toDouble(), -0.6);
    // A tiny cover keeps a drawable font size instead of a negative one.
    EXPECT_DOUBLE_EQ(PCardRules::coverMetrics(5)["categorySize"].toDouble(), 1);
}

TEST(PCardRules, SelectedCardsTakeTheirAccentColours) {
    const QColor accent = argb(0xFF10B981);
    const QColor border = argb(0xFFE2E8F0);
    const QColor primary = argb(0xFF6366F1);

    EXPECT_EQ(PCardRules::selectionBorderColor(true, accent, border), accent);
    EXPECT_EQ(PCardRules::selectionBorderColor(false, accent, border), border);
    EXPECT_DOUBLE_EQ(PCardRules::selectionBorderWidth(true), 1.6);
    EXPECT_DOUBLE_EQ(PCardRules::indicatorBorderWidth(false), 1.5);

    // The vocabulary card's border: the selected colour (primary when none) at alpha 0.65.
    const QColor own = PCardRules::vocabularyBookBorderColor(true, accent, primary, border);
    // QColor::rgb() reports an opaque alpha whatever the colour holds, so this compares red, green
    // and blue only. The alpha is checked separately, with a tolerance that allows for rounding to
    // 8 bits, where 0.65 becomes 166 / 255, about 0.651.
    EXPECT_EQ(own.rgb(), accent.rgb());
    EXPECT_NEAR(own.alphaF(), 0.65, 0.005);
    const QColor fallback =
        PCardRules::vocabularyBookBorderColor(true, QVariant(), primary, border);
    EXPECT_EQ(fallback.rgb(), primary.rgb());
    EXPECT_EQ(PCardRules::vocabularyBookBorderColor(false, accent, primary, border), border);
    EXPECT_FALSE(PCardRules::vocabularyBookShadowVisible(true));
    EXPECT_TRUE(PCardRules::vocabularyBookShadowVisible(false));
    // What counts is whether a value was given, not whether it is truthy: 0 enables reordering,
    // and only an absent value turns it off here.
    EXPECT_FALSE(PCardRules::reorderEnabled(QVariant()));
    EXPECT_TRUE(PCardRules::reorderEnabled(0));
}

TEST(PCardRules, SectionCardIsWideFromFiniteWidthsOf560) {
    struct Case {
        double width;
        bool wide;
    };
    // Infinity would pass a bare `>= 560`, so the rule has to ask for a finite width as well. NaN
    // fails any such comparison by itself.
    const Case cases[] = {
        {559, false},
        {560, true},
        {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PCardRules::sectionCardWide(c.width), c.wide) << c.width;
}

TEST(PVocabularySectionCardBase, CollapsedMenuValuesRunTheirAction) {
    struct Case {
        const char* value;
        int start, listening, edit;
    };
    // The last two values must leave all three counters at zero: a value without one of these
    // actions is ignored rather than sent to some default.
    const Case cases[] = {
        {"_start_dictation", 1, 0, 0}, {"_listening", 0, 1, 0}, {"_edit", 0, 0, 1},
        {"_word_card_study", 0, 0, 0}, {"unknown", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new card and new spies for each value keep the counts from adding up across cases.
        PVocabularySectionCardBase card;
        QSignalSpy start(&card, &PVocabularySectionCardBase::startDictation);
        QSignalSpy listening(&card, &PVocabularySectionCardBase::listening);
        QSignalSpy edit(&card, &PVocabularySectionCardBase::edit);

        card.handleCollapsedMenuSelected(QString::fromLatin1(c.value));

        EXPECT_EQ(start.count(), c.start) << c.value;
        EXPECT_EQ(listening.count(), c.listening) << c.value;
        EXPECT_EQ(edit.count(), c.edit) << c.value;
    }
    // The menu's entries carry exactly the values that dispatch.
    const QVariantList entries = PCardRules::collapsedMenuEntries("开始听写", "编辑");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].toMap()["label"].toString(), QString::fromUtf8("随身听"));
    // Ties the two halves together: a value changed in the entries but not in the dispatch would
    // come back as None, and its menu item would do nothing.
    for (const QVariant& e : entries)
        EXPECT_NE(PCardRules::collapsedMenuAction(e.toMap()["value"]), SectionCardAction::None);
}

TEST(PCardRules, TodayPlanColoursFollowTheBrightness) {
    const QVariantMap dark = PCardRules::todayPlanColors(true);
    // In the light theme heading and item title share one colour, while in the dark theme they
    // differ, so the two keys cannot be merged.
    const QVariantMap light = PCardRules::todayPlanColors(false);
    EXPECT_EQ(dark["heading"].value<QColor>(), argb(0xFFF1F5F9));
    EXPECT_EQ(dark["itemTitle"].value<QColor>(), argb(0xFFE2E8F0));
    EXPECT_EQ(dark["secondary"].value<QColor>(), argb(0xFF94A3B8));
    EXPECT_EQ(light["heading"].value<QColor>(), argb(0xFF1E293B));
    EXPECT_EQ(light["itemTitle"].value<QColor>(), argb(0xFF1E293B));
    EXPECT_EQ(light["secondary"].value<QColor>(), argb(0xFF64748B));
    EXPECT_EQ(PCardRules::todayPlanItemKey(2), "p-book-detail-today-plan-item-2");
}

}  // namespace
