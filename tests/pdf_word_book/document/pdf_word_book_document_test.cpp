// The word book's pages: the millimetre estimates, the two paginations, and the HTML document's
// fragments, escaping and brand.
#include <gtest/gtest.h>

#include <QColor>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSignalSpy>

#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "locale_controller.h"
#include "services/pdf_word_book/pdf_word_book_html.h"
#include "services/pdf_word_book/pdf_word_book_text_metrics.h"
#include "task_outcome.h"
#include "theme/app_font_sizes.h"

namespace corvanta {
namespace {

using Metrics = PdfWordBookTextMetrics;

// The defaults leave phonetic and meaning empty, so a test that passes a single text measures that
// text alone.
WordData word(const QString& text, const QString& phonetic = {}, const QString& meaning = {}) {
    WordData data;
    data.word = text;
    data.phonetic = phonetic;
    data.transStr = meaning;
    return data;
}

// Names count from 1 while list positions count from 0: "w1" sits at index 0. The pagination tests
// use this to tell which word landed where.
QList<WordData> shortWords(int count) {
    QList<WordData> words;
    for (int i = 0; i < count; ++i) {
        words.append(
            word(QStringLiteral("w%1").arg(i + 1), QStringLiteral("ˈæpl"), QStringLiteral("苹果")));
    }
    return words;
}

// Reduces the pages to their row counts, in page order, so a whole pagination can be compared with
// a list such as {12, 1}.
QList<int> tablePageSizes(const QList<WordData>& words) {
    QList<int> sizes;
    for (const auto& page : PdfWordBookHtml::paginateDictationTablePages(words)) {
        sizes.append(static_cast<int>(page.size()));
    }
    return sizes;
}

int count(const QString& html, const QString& needle) {
    return static_cast<int>(html.count(needle));
}

class PdfWordBookDocument : public ::testing::Test {
protected:
    // Runs once for the suite, not before each test. A test that replaces the interface texts must
    // therefore load the Chinese ones again before it ends, or the tests after it would read the
    // wrong language.
    static void SetUpTestSuite() {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    }
    // The font scale is shared state outside the fixture, and the estimates depend on it.
    // Resetting it on both sides keeps a test that enlarges the type from shifting the page breaks
    // of the next one.
    void SetUp() override { AppFontSizes::updateScale(1.0); }
    void TearDown() override { AppFontSizes::updateScale(1.0); }

    // Fixes the names, colour and origin, so tests vary just the layout, the words and the brand.
    // The expected titles, headings and digests below depend on these fixed values; changing one
    // here changes them too.
    static QString build(PdfWordBookLayout layout, const QList<WordData>& words,
                         const QString& brand = QStringLiteral("词书")) {
        return PdfWordBookHtml::build({.brandName = brand,
                                       .chapterName = QStringLiteral("第一章"),
                                       .corpusLabel = QStringLiteral("日常英语"),
                                       .layout = layout,
                                       .primaryColor = QColor(QStringLiteral("#123456")),
                                       .sectionName = QStringLiteral("第1节"),
                                       .words = words,
                                       .webAppOrigin = QStringLiteral("https://web.example")});
    }
};

TEST_F(PdfWordBookDocument, textUnitsLinesAndLongContentFollowTheCodePoints) {
    // A Chinese character counts as one unit and a Latin letter as 0.55, so ten of them give 10
    // and 5.5. Multiplied by the type size in millimetres, the units become an estimated text
    // width.
    EXPECT_DOUBLE_EQ(Metrics::textUnits(QStringLiteral("一二三四五六七八九十")), 10.0);
    EXPECT_DOUBLE_EQ(Metrics::textUnits(QStringLiteral("abcdefghij")), 5.5);
    // A pair is one code point, a lone surrogate one by itself.
    EXPECT_EQ(Metrics::codePointCount(QStringLiteral("a\U0001F600") + QChar(0xD800)), 3);
    // Blank text still takes one line. In the next check, 20 characters of 4 mm are 80 mm wide,
    // and 80 / 31.9 = 2.5 rounds up to 3 lines.
    EXPECT_EQ(Metrics::lineCount(QStringLiteral("   "), 4, 31.9), 1);
    EXPECT_EQ(Metrics::lineCount(QString(20, QChar(0x4E00)), 4, 31.9), 3);

    // The limits are 40 characters for the word, 60 for the phonetic and 80 for the meaning.
    // Content is long only above a limit, and passing one of the three is enough.
    const QString forty(40, QLatin1Char('a'));
    EXPECT_FALSE(Metrics::isLongContent(word(forty)));
    EXPECT_TRUE(Metrics::isLongContent(word(forty + "a")));
    EXPECT_FALSE(Metrics::isLongContent(word("a", QString(60, QLatin1Char('e')))));
    EXPECT_TRUE(Metrics::isLongContent(word("a", QString(61, QLatin1Char('e')))));
    EXPECT_TRUE(Metrics::isLongContent(word("a", {}, QString(81, QChar(0x4E00)))));
    // Untrimmed: blanks count.
    EXPECT_TRUE(Metrics::isLongContent(word(QString(41, QLatin1Char(' ')))));

    // The outer blanks and slashes are stripped and the rest is wrapped again as "/ … /". When
    // nothing is left inside, the result is empty instead of a bare pair of slashes.
    EXPECT_EQ(Metrics::displayPhonetic(QStringLiteral(" /ˈæpl/ ")), QStringLiteral("/ ˈæpl /"));
    EXPECT_EQ(Metrics::displayPhonetic(QStringLiteral(" / / ")), QString());
    // Full-width brackets, semicolons and commas become their ASCII forms, while the Chinese
    // characters between them stay as they are.
    EXPECT_EQ(Metrics::normalizedMeaning(QStringLiteral("n.（水果）苹果；苹果树，果")),
              QStringLiteral("n.(水果)苹果;苹果树,果"));
}

TEST_F(PdfWordBookDocument, longWordsGetSmallerTitlesAndMoreSlack) {
    const WordData longWord = word(QString(41, QLatin1Char('a')));
    const WordData plain = word(QStringLiteral("apple"));
    EXPECT_DOUBLE_EQ(Metrics::cardTitlePoints(plain), 6);
    EXPECT_DOUBLE_EQ(Metrics::cardTitlePoints(longWord), 5);
    // Long content takes 2 off the size, but 2.5 gives 1 and not 0.5: the reduction stops at a
    // floor, so the type cannot shrink to nothing.
    EXPECT_DOUBLE_EQ(Metrics::effectivePoints(longWord, 4), 2);
    EXPECT_DOUBLE_EQ(Metrics::effectivePoints(longWord, 2.5), 1);
    EXPECT_DOUBLE_EQ(Metrics::effectivePoints(plain, 4), 4);

    // A row of 25 Chinese characters of meaning: 4 lines of 4 mm, 1.35 high, + 3.2 + 0.5.
    const WordData tall = word(QStringLiteral("a"), {}, QString(25, QChar(0x4E00)));
    // 25 characters of 4 mm are 100 mm, and 100 / 31.9 = 3.1 rounds up to 4 lines. That gives 21.6
    // + 3.7 = 25.3 mm, the row height the page-break cases build on.
    EXPECT_DOUBLE_EQ(PdfWordBookHtml::estimateDictationRowHeightMm(tall), 4 * 4 * 1.35 + 3.2 + 0.5);
    // The same over 80 characters is long content: 2 px smaller type and 1 mm of slack.
    const WordData tallLong = word(QStringLiteral("a"), {}, QString(81, QChar(0x4E00)));
    // 2 px at 96 px to the inch is 2 * 25.4 / 96 = 0.529 mm, which leaves 3.47 mm. Then 81 * 3.47
    // / 31.9 = 8.8 rounds up to 9 lines, and the row comes to about 46.4 mm.
    const double a = 4 - 0.5291666666666666;
    const int lines = static_cast<int>(std::ceil(81 * a / 31.9));
    EXPECT_DOUBLE_EQ(PdfWordBookHtml::estimateDictationRowHeightMm(tallLong),
                     lines * a * 1.35 + 3.2 + 1.0);
    // One line of meaning would need just 4 * 1.35 + 3.7 = 9.1 mm, so the 15 mm here is the least
    // height a row is given.
    EXPECT_DOUBLE_EQ(PdfWordBookHtml::estimateDictationRowHeightMm(plain), 15.0);
    // A card: title 6 mm, phonetic and meaning 4 mm.
    EXPECT_DOUBLE_EQ(PdfWordBookHtml::estimateCardHeightMm(shortWords(1).first()),
                     6 * 1.15 + 8 + 4 * 1.2 + 1.5 + 2 + 4 * 1.35 + 0.5);
}

TEST_F(PdfWordBookDocument, fontScaleGrowsEveryEstimate) {
    const WordData tall = word(QStringLiteral("a"), {}, QString(25, QChar(0x4E00)));
    const double before = PdfWordBookHtml::estimateDictationRowHeightMm(tall);
    // The scale has to reach both the estimate and the written font size. If just one of them
    // grew, pages broken by the estimate would no longer fit the type that is printed.
    AppFontSizes::updateScale(1.25);
    EXPECT_EQ(AppFontSizes::scaled(4), 5);
    EXPECT_GT(PdfWordBookHtml::estimateDictationRowHeightMm(tall), before);
    EXPECT_NE(build(PdfWordBookLayout::dictationTable, shortWords(1)).indexOf("font-size:5mm"), -1);
}

// The name becomes part of the test's name, so it must be unique among the cases and hold no
// spaces or punctuation.
struct TableCase {
    const char* name;
    QList<WordData> words;
    QList<int> pageSizes;
};

class TablePagination : public PdfWordBookDocument,
                        public ::testing::WithParamInterface<TableCase> {};

TEST_P(TablePagination, breaksAtTwelveRowsOrTheHeight) {
    EXPECT_EQ(tablePageSizes(GetParam().words), GetParam().pageSizes);
}

QList<WordData> withHugeMiddle() {
    // 500 characters make 55 lines of the smaller type, about 262 mm. The row goes between two
    // short ones to show that it is neither split nor dropped: it gets a page to itself and the
    // word after it starts a new one.
    QList<WordData> words = shortWords(2);
    words.insert(1, word(QStringLiteral("huge"), {}, QString(500, QChar(0x4E00))));
    return words;
}

QList<WordData> tallRows(int count) {
    QList<WordData> words;
    for (int i = 0; i < count; ++i) {
        // 4 lines of meaning: 25.3 mm a row, so eight fill 8 + 202.4 and the ninth breaks.
        words.append(word(QStringLiteral("t"), {}, QString(25, QChar(0x4E00))));
    }
    return words;
}

// An empty list yields one page without rows, not zero pages. Twelve short rows take 12 * 15 + 8 =
// 188 mm, less than the 210.4 mm that eight tall rows fill, so the row limit breaks the short
// lists and the height breaks the tall one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TablePagination,
    ::testing::Values(TableCase{"empty", {}, {0}}, TableCase{"twelve", shortWords(12), {12}},
                      TableCase{"thirteen", shortWords(13), {12, 1}},
                      TableCase{"twentyFive", shortWords(25), {12, 12, 1}},
                      TableCase{"tallerThanAPage", withHugeMiddle(), {1, 1, 1}},
                      TableCase{"byHeight", tallRows(9), {8, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfWordBookDocument, cardsPairUpAndBreakAtTheCardArea) {
    // Cards are dealt left, right, left, so reading across the rows keeps the list order, and an
    // odd count leaves the right column one card shorter.
    const QList<PdfWordBookCardPage> three = PdfWordBookHtml::paginateCardPages(shortWords(3));
    ASSERT_EQ(three.size(), 1);
    ASSERT_EQ(three[0].left.size(), 2);
    ASSERT_EQ(three[0].right.size(), 1);
    EXPECT_EQ(three[0].left[0].word.word, "w1");
    EXPECT_EQ(three[0].left[1].word.word, "w3");
    EXPECT_EQ(three[0].right[0].word.word, "w2");

    // Rows of 29.1 mm with 5 mm gaps: seven rows fill 233.7 of 234 mm.
    const QList<PdfWordBookCardPage> fifteen = PdfWordBookHtml::paginateCardPages(shortWords(15));
    // The heights add up as 7 * 29.1 + 6 * 5 = 233.7 mm, with gaps only between rows; an eighth
    // row would need 267.8 mm. Fourteen cards fill the first page and the fifteenth moves on.
    ASSERT_EQ(fifteen.size(), 2);
    EXPECT_EQ(fifteen[0].left.size(), 7);
    EXPECT_EQ(fifteen[0].right.size(), 7);
    EXPECT_EQ(fifteen[1].left.size(), 1);
    // The index is the zero-based position in the whole list and does not restart on a new page.
    // The printed number and the card colour follow from that position.
    EXPECT_EQ(fifteen[1].left[0].index, 14);
    EXPECT_TRUE(fifteen[1].right.isEmpty());

    const QList<PdfWordBookCardPage> none = PdfWordBookHtml::paginateCardPages({});
    ASSERT_EQ(none.size(), 1);
    EXPECT_TRUE(none[0].left.isEmpty() && none[0].right.isEmpty());
}

TEST_F(PdfWordBookDocument, tableDocumentHasOnePageSectionPerPageAndNumbersRunOn) {
    const QString html = build(PdfWordBookLayout::dictationTable, shortWords(13));
    EXPECT_TRUE(
        html.startsWith("<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"));
    EXPECT_EQ(count(html, "<section class=\"page\" data-layout=\"dictation-table\">"), 2);
    // Eight columns on each of the two pages: every page carries its own table with its own column
    // widths.
    EXPECT_EQ(count(html, "<col class="), 16);
    // The second page starts at 13.
    const qsizetype second = html.indexOf("<section", html.indexOf("</section>"));
    EXPECT_NE(html.indexOf("<td class=\"no\">13</td>", second), -1);
    // The first 13 in the whole document is also the first one after the second page begins, so
    // the number does not appear on page one.
    EXPECT_EQ(html.indexOf("<td class=\"no\">13</td>"),
              html.indexOf("<td class=\"no\">13</td>", second));
    EXPECT_NE(html.indexOf("<div class=\"phonetic-small\">/ ˈæpl /</div>"), -1);
    EXPECT_NE(html.indexOf("<div class=\"url\">https://web.example</div>"), -1);
    EXPECT_NE(html.indexOf("日常英语 &gt;&gt; 第一章 &gt;&gt; 第1节"), -1);
    EXPECT_NE(html.indexOf(UiI18n::tr("pdf.word.count.andPageFormat", {13, 2, 2})), -1);
    EXPECT_NE(html.indexOf("#07a280"), -1);
    EXPECT_NE(html.indexOf("background:#123456"), -1);
    // Empty answer columns and three boxes a row.
    EXPECT_EQ(count(html, "<span class=\"box\"></span>"), 13 * 3);
}

TEST_F(PdfWordBookDocument, cardsFollowThePositionInTheWholeList) {
    const QString html = build(PdfWordBookLayout::wordCards, shortWords(7));
    EXPECT_EQ(count(html, "<section class=\"page\">"), 1);
    EXPECT_EQ(count(html, "data-layout"), 0);
    EXPECT_EQ(count(html, "<div class=\"card-column\">"), 2);
    // The seventh card: number 7 on the first colour again.
    const qsizetype seventh = html.indexOf("<div class=\"card-no\">7</div>");
    // Stops the test if the card is missing. A search backwards from -1 would start at the end of
    // the document and could find some other card's article.
    ASSERT_NE(seventh, -1);
    const qsizetype article = html.lastIndexOf("<article", seventh);
    EXPECT_TRUE(html.mid(article).startsWith(
        QStringLiteral("<article class=\"card\" style=\"background:#fff6fa\">")));
    EXPECT_NE(html.indexOf("style=\"font-size:6mm\">w1</div>"), -1);

    const QString longCard =
        build(PdfWordBookLayout::wordCards, {word(QString(41, QLatin1Char('a')))});
    EXPECT_NE(longCard.indexOf("<article class=\"card long-content\""), -1);
    EXPECT_NE(longCard.indexOf("style=\"font-size:calc(5mm - 2px)\""), -1);
}

TEST_F(PdfWordBookDocument, emptyListsStillPrintOnePage) {
    const QString table = build(PdfWordBookLayout::dictationTable, {});
    EXPECT_EQ(count(table, "<section"), 1);
    EXPECT_NE(table.indexOf("<tbody></tbody>"), -1);
    const QString cards = build(PdfWordBookLayout::wordCards, {});
    EXPECT_EQ(count(cards, "<section"), 1);
    // Both columns are written even when they hold no cards, so the two-column structure does not
    // depend on the number of words.
    EXPECT_NE(cards.indexOf("<div class=\"cards\"><div class=\"card-column\"></div>"
                            "<div class=\"card-column\"></div></div>"),
              -1);
}

TEST_F(PdfWordBookDocument, wordTextsAreWrittenEscapedInBothLayouts) {
    const WordData risky =
        word(QStringLiteral("<b>R&D</b>"), QStringLiteral("//"), QStringLiteral("\"研发\"；'R'"));
    // A brand of blanks counts as no brand, and the title falls back to "Corvanta".
    const QString table = build(PdfWordBookLayout::dictationTable, {risky}, QStringLiteral("  "));
    EXPECT_NE(table.indexOf("<title>Corvanta - 日常英语_第一章_第1节_"), -1);
    EXPECT_NE(table.indexOf("<div class=\"word-main\">&lt;b&gt;R&amp;D&lt;/b&gt;</div>"), -1);
    EXPECT_EQ(table.indexOf("<b>R&D"), -1);
    // Slashes only: the element stays, empty.
    EXPECT_NE(table.indexOf("<div class=\"phonetic-small\"></div>"), -1);
    // The first semicolon after the closing quote belongs to the entity; the second is the
    // meaning's own, turned from full-width to ASCII. Normalizing and escaping both have to
    // happen.
    EXPECT_NE(table.indexOf("&quot;研发&quot;;&#39;R&#39;"), -1);
    const QString cards = build(PdfWordBookLayout::wordCards, {risky});
    EXPECT_NE(cards.indexOf(">&lt;b&gt;R&amp;D&lt;/b&gt;</div>"), -1);
    EXPECT_EQ(cards.indexOf("<b>R&D"), -1);
}

// GIVEN a book of every kind of word (markup characters, long texts, slashes, blank and
// full-width texts, pairs of surrogates) over many pages WHEN either layout is built THEN the
// document is byte for byte the one it always was: the faster writing changed no output.
TEST_F(PdfWordBookDocument, bothLayoutsWriteTheDocumentTheyAlwaysWrote) {
    QList<WordData> words = {
        word(QStringLiteral("<b>R&D</b>"), QStringLiteral("//"), QStringLiteral("\"研发\"；'R'")),
        word(QString(41, QLatin1Char('a')), QStringLiteral("/ə/"), QStringLiteral("长")),
        word(QStringLiteral("b"), QString(30, QChar(0x259)), QString(90, QChar(0x4E00))),
        word(QStringLiteral("\U0001F600 smile"), QStringLiteral(" \u3000 "),
             QStringLiteral("（笑），脸")),
        word(QStringLiteral("plain"), {}, {}),
        word(QStringLiteral("  "), QStringLiteral("/a/b/"), QStringLiteral("x&y<z>")),
    };
    // The meanings run from 1 to 50 characters and then start again at 1, so rows and cards of
    // many heights meet the page breaks.
    for (int i = 0; i < 60; ++i) {
        words.append(word(QStringLiteral("word%1").arg(i), QStringLiteral("ˈwɜːd"),
                          QString(i % 50 + 1, QChar(0x8BCD))));
    }
    // The digests cover the whole document, including the Chinese interface texts and the normal
    // font scale. An intended change to the markup, styles or those texts needs new digests here.
    const std::pair<PdfWordBookLayout, const char*> expected[] = {
        {PdfWordBookLayout::dictationTable,
         "da3bf5da71d1c64950969947b000d9f9752520b6b69657e8d1fcde33fe762689"},
        {PdfWordBookLayout::wordCards,
         "9fb7247e9ce6f6f7511820f11a8357fe6e500232c536f698b1826c766cb573f8"},
    };
    for (const auto& [layout, digest] : expected) {
        const QString html = build(layout, words, QStringLiteral("A<&'\"b"));
        EXPECT_EQ(QCryptographicHash::hash(html.toUtf8(), QCryptographicHash::Sha256)
                      .toHex()
                      .toStdString(),
                  digest)
            << html.toStdString();
    }
}

TEST_F(PdfWordBookDocument, brandColoursAndLanguages) {
    // The brand is coloured character by character, each in its own span. Escaping has to happen
    // per character as well, so "<" becomes one entity inside one span.
    const QString html = build(PdfWordBookLayout::wordCards, {}, QStringLiteral("A<"));
    EXPECT_NE(
        html.indexOf("<div class=\"brand\"><span style=\"color:#2491f6\">A</span>"
                     "<span style=\"color:#f63434\">&lt;</span> <span style=\"color:#2491f6\">"),
        -1);
    // Alpha is left out: the result is #rrggbb with two digits for each channel, so 10 is written
    // as "0a".
    EXPECT_EQ(PdfWordBookHtml::colorToHex(QColor(10, 20, 255, 128)), "#0a14ff");
    EXPECT_EQ(PdfWordBookHtml::colorToHex(QColor(10, 20, 255)), "#0a14ff");
    // Case does not matter and a region or script may follow, but "zh" must be the whole first
    // part of the tag: "zhx" is another language, and so is an empty one.
    for (const char* chinese : {"zh", "ZH-Hant", "zh-CN"}) {
        EXPECT_EQ(pdfWordBookBrandNameForLanguage(chinese), UiI18n::tr("vazevevo.rirevovi"));
    }
    for (const char* other : {"en", "ja", "zhx", ""}) {
        EXPECT_EQ(pdfWordBookBrandNameForLanguage(other), UiI18n::tr("app.brand.name"));
    }
}

// GIVEN a remote catalogue whose heading and page-count texts carry markup WHEN the table is
// built THEN they are written escaped too, so no catalogue text becomes markup or script.
TEST_F(PdfWordBookDocument, interfaceTextsFromTheRemoteCatalogueAreEscaped) {
    UiI18n::setRemoteCatalogLoader([](QString) -> QCoro::Task<std::optional<UiCatalog>> {
        co_return UiCatalog{{"common.table.index", "<script>x()</script>"},
                            {"pdf.word.count.andPageFormat", "<img src=x onerror=y>{0}"}};
    });
    // A language not loaded yet in this run: each is fetched once.
    const AppLocale english{QStringLiteral("en"), {}, {}};
    LocaleController::instance()->setLocale(english);
    UiI18nState* state = UiI18nState::instance();
    // The spy exists before the load starts, so it cannot miss the change. A wait sees only later
    // signals, so the check below first asks whether the syncs have already finished.
    QSignalSpy synced(state, &UiI18nState::activeRemoteSyncsChanged);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    ASSERT_TRUE(UiI18n::activeRemoteSyncs().isEmpty() || synced.wait(5000));
    // Proves that the remote text is really in use. Without it, the two checks for missing markup
    // below could pass on the ordinary texts.
    ASSERT_EQ(UiI18n::tr("common.table.index"), "<script>x()</script>");

    const QString html = build(PdfWordBookLayout::dictationTable, shortWords(1));
    EXPECT_EQ(html.indexOf("<script>x()"), -1);
    EXPECT_EQ(html.indexOf("<img"), -1);
    EXPECT_NE(html.indexOf("<th class=\"no\">&lt;script&gt;x()&lt;/script&gt;</th>"), -1);
    EXPECT_NE(html.indexOf("&lt;img src=x onerror=y&gt;1"), -1);

    // The catalogue loader and texts outlive this test, so both are put back for the tests that
    // run after it.
    UiI18n::setRemoteCatalogLoader({});
    ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
}

// GIVEN the web-app origin setting WHEN the header is written THEN a host others can reach is
// shown, and a loopback, private or local one (a development or test server) leaves the line
// empty: a sheet handed round never names the learner's own machine.
TEST_F(PdfWordBookDocument, theHeaderShowsOnlyAnOriginOthersCanReach) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://web.example", "https://web.example"},
        {"https://corvanta.example.com:8443", "https://corvanta.example.com:8443"},
        {"https://127.0.0.1:38693", ""},
        {"https://localhost:8443", ""},
        {"http://192.168.1.20", ""},
        {"https://10.0.0.5", ""},
        {"https://172.20.1.1", ""},
        {"https://[::1]:8443", ""},
        {"https://printer.local", ""},
        {"not an address", ""},
    };
    for (const auto& [origin, shown] : cases) {
        const QString html =
            PdfWordBookHtml::build({.brandName = QStringLiteral("词书"),
                                    .layout = PdfWordBookLayout::dictationTable,
                                    .primaryColor = QColor(QStringLiteral("#123456")),
                                    .webAppOrigin = QString::fromUtf8(origin)});
        // The closing tag is part of the search, so nothing may follow the expected text. For a
        // hidden origin, the element must still be there, with nothing in it.
        EXPECT_NE(html.indexOf(QStringLiteral("<div class=\"url\">") + QString::fromUtf8(shown) +
                               QStringLiteral("</div>")),
                  -1)
            << origin;
    }
}

}  // namespace
}  // namespace corvanta
