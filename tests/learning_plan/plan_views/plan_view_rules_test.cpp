// The plan views' fixed rules: the text hash, tag and cover colours, grid pictures, the card's
// dark-theme colours, the grid and book-selection geometry, and the scope lookup.
#include "pages/learning_plan/shared/learning_plan_book_styles.h"
#include "pages/learning_plan/shared/learning_plan_scope.h"
#include "pages/learning_plan/shared/learning_plan_view_rules.h"

#include "pages/learning_plan/page/learning_plan_page_controller.h"

#include <QFile>
#include <QImageReader>
#include <QObject>

#include <gtest/gtest.h>

#include "qml_test_helpers.h"

namespace corvanta {
namespace {

// Fields left out stay empty, so a case can show which single field decides a result.
PlanBook bookWith(QString id, QStringList tags = {}, QString label = {}, QString category = {}) {
    PlanBook book;
    book.id = std::move(id);
    book.tags = std::move(tags);
    book.label = std::move(label);
    book.category = std::move(category);
    return book;
}

// Both values are 0xAARRGGBB. The alpha byte counts, so an opaque colour needs its leading FF.
PlanColorPair pair(quint32 background, quint32 foreground) {
    return {QColor::fromRgba(background), QColor::fromRgba(foreground)};
}

// Each step multiplies the running value by 31 and adds the next UTF-16 unit. "ab" gives 97 * 31 +
// 98 = 3105, and "专八" gives 19987 * 31 + 20843 = 640440. The empty string stays at 0, which the
// cover rules rely on for a book without an id.
TEST(PlanTextHash, walksUtf16UnitsModuloTwoToThe31) {
    EXPECT_EQ(learningPlanTextHash(QString()), 0);
    EXPECT_EQ(learningPlanTextHash(QStringLiteral("a")), 97);
    EXPECT_EQ(learningPlanTextHash(QStringLiteral("ab")), 3105);
    // Long enough to pass 2^31 on the way.
    EXPECT_EQ(learningPlanTextHash(QStringLiteral("everyday-english-words")), 345272032);
    EXPECT_EQ(learningPlanTextHash(QStringLiteral("专八")), 640440);
}

TEST(PlanTagStyles, fixedPositionsAndHashedTagsIgnoreCaseAndBlanks) {
    EXPECT_EQ(bookTagSemanticIndex(QStringLiteral(" 英语 ")), 2);
    EXPECT_EQ(bookTagStyleFor(QStringLiteral(" 英语 ")), pair(0xFFFFF1DD, 0xFFD98A25));
    EXPECT_EQ(bookTagSemanticIndex(QStringLiteral("个人")), 8);
    // Outside the table the index is the hash, beyond 9; the palette takes it modulo 10.
    EXPECT_EQ(bookTagSemanticIndex(QStringLiteral("English")), 543726192);
    // The tag is trimmed and lower-cased before hashing. "english" hashes to 543726192, which
    // modulo 10 is 2, so it shares the colours of "英语", whose fixed index is 2.
    EXPECT_EQ(bookTagStyleFor(QStringLiteral("  ENGLISH")), pair(0xFFFFF1DD, 0xFFD98A25));
    EXPECT_EQ(bookTagStyleFor(QStringLiteral("ab")), bookTagStyleFor(QStringLiteral(" AB ")));
    // "ab" hashes to 3105, and 3105 % 10 picks palette entry 5.
    EXPECT_EQ(bookTagStyleFor(QStringLiteral("ab")), pair(0xFFE0F7FA, 0xFF0891B2));
}

// Two lookups run on the same tags with different case rules. "IELTS" and "ielts" both get cover
// 2, but the upper-case form falls to the catch-all leading colours. A tag without a fixed cover
// uses its hash modulo 5: "french" hashes to 881088922 and so gets cover 2. A book without tags
// gets cover 0.
TEST(PlanCoverStyles, coverIndexIgnoresCaseButTheLeadingTagStyleDoesNot) {
    struct Case {
        QStringList tags;
        int coverIndex;
        PlanColorPair leading;
    };
    const PlanColorPair catchAll = pair(0xFFEAE8FF, 0xFF7367F0);
    const QList<Case> cases{
        {{QStringLiteral("IELTS")}, 2, catchAll},
        {{QStringLiteral("ielts")}, 2, pair(0xFFFCE8F0, 0xFFF24C88)},
        {{QStringLiteral("专八")}, 4, catchAll},
        {{QStringLiteral("cet4")}, 4, pair(0xFFFFF1DD, 0xFFD98A25)},
        {{QStringLiteral("french")}, learningPlanTextHash(QStringLiteral("french")) % 5,
         pair(0xFFE7EEFF, 0xFF4F8CFF)},
        // The first raw tag decides: blanks and repeats are gone first.
        {{QStringLiteral("  "), QStringLiteral(" toefl "), QStringLiteral("gre")}, 1,
         pair(0xFFE7F8F2, 0xFF27B98B)},
        {{}, 0, catchAll},
    };
    for (const Case& c : cases) {
        const PlanBook book = bookWith(QStringLiteral("b"), c.tags);
        EXPECT_EQ(bookCoverPaletteIndex(book), c.coverIndex) << c.tags.join(u',').toStdString();
        EXPECT_EQ(bookSelectionTagStyle(book), c.leading) << c.tags.join(u',').toStdString();
    }
    const PlanBook ielts = bookWith(QStringLiteral("b"), {QStringLiteral("IELTS")});
    // The gradient follows the cover index, so the upper-case tag still gets the ielts cover
    // although its leading tag style is the catch-all.
    EXPECT_EQ(learningPlanFeatureTesseraBookCoverGradient(ielts),
              (PlanCoverGradient{QColor::fromRgba(0xFFFF829B), QColor::fromRgba(0xFFE95074)}));
    EXPECT_EQ(bookCoverAccentColor(ielts), QColor::fromRgba(0xFFFF5252));
    // An everyday book has its own leading colours, whatever its tags.
    EXPECT_EQ(bookSelectionTagStyle(bookWith(QStringLiteral("personal-1"), {QStringLiteral("ielts")})),
              pair(0xFFE9F1FD, 0xFF4A85F7));
}

// The picture lookup trims and lower-cases the id, while the everyday check compares it as
// written: " Personal_Corpus " gets picture 20 but is not an everyday book. Other ids are hashed
// modulo 26, so " Everyday-English-Words " becomes 345272032 % 26 = 14. The id "x" hashes to 120,
// and 120 % 26 = 16 is what the tagged row gets; the 19 in the next two rows therefore comes from
// the label and the category.
TEST(PlanGridCovers, specialBooksKeywordsThenTheIdHash) {
    struct Case {
        PlanBook book;
        int index;
        bool everyday;
    };
    const QList<Case> cases{
        {bookWith(QStringLiteral("personal-words")), 20, true},
        {bookWith(QStringLiteral(" Personal_Corpus ")), 20, false},
        {bookWith(QStringLiteral("personal_corpus")), 20, true},
        {bookWith(QStringLiteral("review_corpus")), 22, false},
        {bookWith(QStringLiteral("x"), {QStringLiteral("图解听力")}), 16, false},
        {bookWith(QStringLiteral("x"), {}, QStringLiteral("旅行场景")), 19, false},
        {bookWith(QStringLiteral("x"), {}, {}, QStringLiteral("英语听力")), 19, false},
        {bookWith(QString()), 0, false},
        {bookWith(QStringLiteral(" Everyday-English-Words ")), 14, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bookGridCoverIndex(c.book), c.index) << c.book.id.toStdString();
        EXPECT_EQ(learningPlanFeatureIsEverydayPlanBook(c.book), c.everyday)
            << c.book.id.toStdString();
    }
    // Indexes start at 0 but file names at 01, so index 0, from the empty id's hash, names
    // book-cover-01.
    EXPECT_EQ(bookGridCoverAsset(bookWith(QString())),
              QStringLiteral("assets/app_images/learning_plan/plan_book_covers/book-cover-01.webp"));
    EXPECT_TRUE(learningPlanFeatureIsProtectedPlanBook(bookWith(QStringLiteral("review_corpus"))));
    // An everyday book is not thereby protected: "personal-1" has everyday colours in the cover
    // test above, yet is unprotected here.
    EXPECT_FALSE(learningPlanFeatureIsProtectedPlanBook(bookWith(QStringLiteral("personal-1"))));
}

TEST(PlanGridCovers, everyPictureIsPackagedAndReadsAsWebP) {
    // The range matches the modulo of the grid cover index, so each index the hash can yield has a
    // picture. Adding pictures means changing both together.
    for (int index = 0; index < 26; ++index) {
        // The number is index + 1 in base 10, padded to two digits: 0 gives 01 and 25 gives 26.
        // The ":/" prefix reads from the compiled-in Qt resources, not from disk.
        const QString path = QStringLiteral(":/assets/app_images/learning_plan/plan_book_covers/"
                                            "book-cover-%1.webp")
                                 .arg(index + 1, 2, 10, QLatin1Char('0'));
        QImageReader reader(path);
        // The format check catches a picture in another encoding under a .webp name, and the read
        // below also decodes the pixels. Both need Qt's WebP image plugin at run time.
        EXPECT_EQ(reader.format(), QByteArray("webp")) << path.toStdString();
        EXPECT_FALSE(reader.read().isNull()) << path.toStdString();
    }
}

// The light theme returns its input untouched. The dark theme swaps particular light colours for
// its own surfaces, and a colour outside that set, such as the deep blue, passes through
// unchanged. Two nearly equal tints, F0F2FF and F0F3FF, both become the selected surface.
TEST(PlanCardColours, darkThemesMapLightColoursOntoTheirSurfaces) {
    const AppDesignTheme light = AppDesignTheme::light();
    const AppDesignTheme dark = AppDesignTheme::dark();
    const QColor grey = QColor::fromRgba(0xFFF5F6F8);
    const QColor deep = QColor::fromRgba(0xFF334169);
    EXPECT_EQ(planCardColor(light, Qt::white), QColor(Qt::white));
    EXPECT_EQ(planCardColor(light, grey), grey);
    EXPECT_EQ(planCardColor(dark, Qt::white), dark.surface);
    EXPECT_EQ(planCardColor(dark, QColor::fromRgba(0xFFF0F2FF)), dark.surfaceSelected);
    EXPECT_EQ(planCardColor(dark, QColor::fromRgba(0xFFF0F3FF)), dark.surfaceSelected);
    EXPECT_EQ(planCardColor(dark, grey), dark.surfaceMuted);
    EXPECT_EQ(planCardColor(dark, deep), deep);
}

// The padding of 20 is taken from both sides and the content width stops at 0, so a width of 20
// gives 0 and not -20. The cover height is the content width over 2.28 but at least 76: a width of
// 150 leaves 110, and 110 / 2.28 is about 48, so 76 applies. The layout is compact up to and
// including 640.
TEST(PlanBookGridGeometry, contentWidthCoverHeightAndLayout) {
    struct Case {
        double width;
        double contentWidth;
        double coverHeight;
        bool compact;
    };
    const QList<Case> cases{
        {500, 460, 460 / 2.28, true},
        {1000, 960, 960 / 2.28, false},
        {150, 110, 76, true},
        {20, 0, 76, true},
        {640, 600, 600 / 2.28, true},
        {641, 601, 601 / 2.28, false},
    };
    for (const Case& c : cases) {
        const PlanBookGridLayout layout = PlanBookGridLayout::forWidth(c.width, 20);
        EXPECT_DOUBLE_EQ(layout.contentWidth, c.contentWidth) << c.width;
        EXPECT_DOUBLE_EQ(layout.coverHeight, c.coverHeight) << c.width;
        EXPECT_EQ(layout.compact, c.compact) << c.width;
        EXPECT_DOUBLE_EQ(layout.cardHeight, c.coverHeight + 110) << c.width;
    }
    // Worked through: 960 / 2.28 is about 421.05, plus the fixed 110 under the cover.
    EXPECT_NEAR(PlanBookGridLayout::forWidth(1000, 20).cardHeight, 531.05, 0.01);
    EXPECT_TRUE(PlanBookGridLayout::narrowCard(110));
    EXPECT_FALSE(PlanBookGridLayout::narrowCard(200));
}

// The first spelling wins: " Daily " is kept as "Daily", and the later "daily" is dropped as a
// repeat.
TEST(PlanBookGridLabels, trimmedWithoutBlanksOrCaseRepeats) {
    EXPECT_EQ(learningPlanEffectiveTagLabels({QStringLiteral(" Daily "), QStringLiteral("daily"),
                                              QString(), QStringLiteral("Exam")}),
              (QStringList{QStringLiteral("Daily"), QStringLiteral("Exam")}));
}

// The figures fit an 18 gap and a minimum card of 320. Two columns need 2 * 320 + 18 = 658, so 650
// stays at one; three need 996, so 900 stays at two. There (900 - 18) / 2 would be 441, but the
// card is held to 400. A single column is not held to that and fills the width, as 650 shows. At
// 1000 the cards share 1000 - 36 = 964.
TEST(BookSelectionGeometry, columnsAndCardWidthsAtTheSectionWidth) {
    struct Case {
        double width;
        int columns;
        double cardWidth;
    };
    const QList<Case> cases{
        {420, 1, 420},  {600, 1, 600},        {650, 1, 650},  {658, 2, 320},
        {900, 2, 400},  {1000, 3, 964.0 / 3}, {1200, 3, 388},
    };
    for (const Case& c : cases) {
        const BookSelectionGridLayout layout = BookSelectionGridLayout::forWidth(c.width);
        EXPECT_EQ(layout.columns, c.columns) << c.width;
        EXPECT_NEAR(layout.cardWidth, c.cardWidth, 1e-9) << c.width;
    }
}

// Either condition is enough. The width limit is exclusive, so 900 moves the toolbar out of the
// bottom bar unless the target stage keeps it there.
TEST(BookSelectionToolbar, bottomBarUnder900OrOnTheTargetStage) {
    EXPECT_TRUE(bookSelectionToolbarInBottomBar(899, false));
    EXPECT_FALSE(bookSelectionToolbarInBottomBar(900, false));
    EXPECT_TRUE(bookSelectionToolbarInBottomBar(900, true));
    EXPECT_TRUE(bookSelectionToolbarInBottomBar(1400, true));
}

// Up to an offset of 108 the filters are wanted whatever the direction. Beyond that a change of +1
// hides them, -1 shows them, and 0 keeps the current state, so a pause in scrolling does not make
// the panel flicker.
TEST(BookSelectionFilterPanel, shownNearTheTopElseFollowsDirectionChanges) {
    struct Case {
        double offset;
        int change;
        bool visibleNow;
        bool wanted;
    };
    const QList<Case> cases{
        {0, +1, false, true},    {108, +1, true, true},    {109, +1, true, false},
        {500, -1, false, true},  {500, 0, true, true},     {500, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bookSelectionFiltersWanted(c.offset, c.change, c.visibleNow), c.wanted)
            << c.offset << " " << c.change << " " << c.visibleNow;
    }
}

// The drag distance is subtracted, so the content follows the pointer: moving by -30 raises the
// offset from 0 to 30. The result is clamped to the extents, so 190 + 30 = 220 becomes 200, and 10
// - 30 = -20 becomes 0.
TEST(BookSelectionLanguageRow, aMouseDragMovesTheOffsetWithinItsExtents) {
    EXPECT_DOUBLE_EQ(learningPlanDragScrollOffset(0, -30, 0, 200), 30);
    EXPECT_DOUBLE_EQ(learningPlanDragScrollOffset(190, -30, 0, 200), 200);
    EXPECT_DOUBLE_EQ(learningPlanDragScrollOffset(10, 30, 0, 200), 0);
    // A row that fits has no room to move.
    EXPECT_DOUBLE_EQ(learningPlanDragScrollOffset(0, -30, 0, 0), 0);
}

TEST(PlanBookMaps, fieldsSurviveTheRoundTripAndLooksAreDerived) {
    PlanBook book = bookWith(QStringLiteral("cet-4"), {QStringLiteral("cet4"), QStringLiteral(" 考试 ")},
                             QStringLiteral("四级词汇"), QStringLiteral("cet4"));
    book.wordCount = 3200;
    book.sectionCount = 40;
    book.kind = QStringLiteral("article");
    book.language = QStringLiteral("english");
    book.colorSeed = ColorSeed::orange;
    const QVariantMap map = planBookForQml(book);
    // Converting to a map and back must give an equal book, so a field that takes part in the
    // comparison has to be handled in both directions.
    EXPECT_EQ(planBookFromQml(map), book);
    // These entries are made for display: rawTags holds the trimmed labels, so " 考试 " comes out
    // without its blanks.
    EXPECT_EQ(map.value(QStringLiteral("rawTags")).toStringList(),
              (QStringList{QStringLiteral("cet4"), QStringLiteral("考试")}));
    EXPECT_EQ(map.value(QStringLiteral("accentColor")).value<QColor>(), QColor::fromRgba(0xFFD98A25));
    EXPECT_TRUE(map.value(QStringLiteral("articleType")).toBool());
}

TEST(LearningPlanScopeLookup, nearestScopeOrNone) {
    QObject outside;
    EXPECT_EQ(LearningPlanScope::maybeOf(&outside), nullptr);
    EXPECT_EQ(LearningPlanScope::maybePlanOf(&outside), nullptr);

    QObject page;
    LearningPlanController plan;
    auto* scope = new LearningPlanScope(&page);
    auto* controller = new LearningPlanPageController([] {}, [](const LoginUser&) {}, &plan,
                                                      std::nullopt, &page);
    // The view is a grandchild of the page and the scope is a direct child of it. The lookup
    // therefore has to climb the parents and look among their children, not just along the parent
    // chain.
    QObject* view = new QObject(new QObject(&page));
    // A scope without a controller answers like no scope at all.
    EXPECT_EQ(LearningPlanScope::maybeOf(view), nullptr);
    int notified = 0;
    QObject::connect(scope, &LearningPlanScope::controllerChanged, [&] { ++notified; });
    scope->setController(controller);
    // Setting the same controller again must not signal, so the count below stays at 1.
    scope->setController(controller);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(LearningPlanScope::maybeOf(view), controller);
    EXPECT_EQ(LearningPlanScope::maybePlanOf(view), &plan);
    // plan is declared after page and so is destroyed first, while the controller lives on as a
    // child of page. Disposing here happens while the plan it points to still exists.
    controller->dispose();
}

}  // namespace
}  // namespace corvanta
