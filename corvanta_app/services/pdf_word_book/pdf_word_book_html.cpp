/*
 * Builds the printable word book as one HTML document, either a dictation table or two columns of
 * word cards, on A4 pages of fixed size. It prepares the texts of each word, estimates in
 * millimetres how tall its row or card will be, cuts the list into page ranges from those
 * estimates, and then writes the style sheet, headers and pages into one string. Pages clip what
 * overflows, so the estimates and the style sheet have to change together: an estimate that is too
 * low can lose content on paper.
 */
#include "services/pdf_word_book/pdf_word_book_html.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "l10n/uii18n.h"
#include "services/backend/app_config.h"
#include "services/pdf_word_book/pdf_word_book_text_metrics.h"
#include "services/utils/text_semantics.h"
#include "services/utils/web_address.h"
#include "theme/app_font_sizes.h"

namespace corvanta {

namespace {

using Metrics = PdfWordBookTextMetrics;

// 2 px at 96 px per inch: the style sheet's reduction for long content.
constexpr double kTwoPixelsMm = 0.5291666666666666;

// The counterpart of calc(size - 2px) in the style sheet: a long text at 4 mm is measured at about
// 3.47 mm.
double htmlFontMm(bool longContent, double size) {
    return longContent ? size - kTwoPixelsMm : size;
}

// What the estimates and the markup both read of a word, made once a word.
struct WordTexts {
    bool longContent = false;
    QString phonetic;  // as shown; empty when nothing is left of it
    QString meaning;
};

WordTexts textsOf(const WordData& word) {
    return {Metrics::isLongContent(word), Metrics::displayPhonetic(word.phonetic),
            Metrics::normalizedMeaning(word.transStr)};
}

// A text's font and the width of its column, in millimetres.
struct TextBox {
    double fontMm = 0;
    double widthMm = 0;
};

struct LineCounts {
    int word = 1;
    int phonetic = 0;  // none when nothing of the phonetic is shown
    int meaning = 1;
};

// A phonetic with nothing to show counts zero lines, which lets the height formulas leave out its
// margin along with its text.
LineCounts lineCounts(const WordData& word, const WordTexts& texts, TextBox wordBox,
                      TextBox phoneticBox, TextBox meaningBox) {
    return {Metrics::lineCount(word.word, wordBox.fontMm, wordBox.widthMm),
            texts.phonetic.isEmpty()
                ? 0
                : Metrics::lineCount(texts.phonetic, phoneticBox.fontMm, phoneticBox.widthMm),
            Metrics::lineCount(texts.meaning, meaningBox.fontMm, meaningBox.widthMm)};
}

// Takes the taller of the word and meaning cells, and at least 15 mm, the cell height in the style
// sheet. With a = 4, b = 3 and one line each, the word cell is 4.8 + 3.2 + 3.6 + 0.8 = 12.4 and
// the meaning cell 5.4 + 3.2 = 8.6; 12.4 + 0.5 is raised to 15. Three meaning lines give 19.4 +
// 0.5 = 19.9.
double dictationRowHeightMm(const WordData& word, const WordTexts& texts) {
    const double a = htmlFontMm(texts.longContent, AppFontSizes::scaled(4));
    const double b = htmlFontMm(texts.longContent, AppFontSizes::scaled(3));
    const LineCounts lines = lineCounts(word, texts, {a, 29.8}, {b, 29.8}, {a, 31.9});
    // The factors lie a little above the style sheet's line heights, 1.2 against 1.1 for the word
    // and 1.15 for the phonetic. The 3.2 covers the cell's padding of 1.1 mm above and below with
    // 1 mm to spare.
    double wordColumn = lines.word * a * 1.2 + 3.2;
    if (lines.phonetic > 0) {
        wordColumn += lines.phonetic * b * 1.2 + 0.8;
    }
    const double meaningColumn = lines.meaning * a * 1.35 + 3.2;
    const double slack = texts.longContent ? 1.0 : 0.5;
    return std::max(std::max(wordColumn, meaningColumn) + slack, 15.0);
}

double cardHeightMm(const WordData& word, const WordTexts& texts) {
    const double a = htmlFontMm(texts.longContent, Metrics::cardTitlePoints(word));
    const double b = htmlFontMm(texts.longContent, AppFontSizes::scaled(4));
    // Narrower than the printed boxes, so that line counts err on the high side. A 90 mm card less
    // 8 mm of padding and 0.4 mm of border leaves 81.6 mm against 77; the word row gives up
    // another 9 mm for the number and has 72.6 mm against 68.
    const LineCounts lines = lineCounts(word, texts, {a, 68}, {b, 77}, {b, 77});
    double height = lines.word * a * 1.15 + 8;
    if (lines.phonetic > 0) {
        height += lines.phonetic * b * 1.2 + 1.5;
    }
    height += 2 + lines.meaning * b * 1.35;
    return height + (texts.longContent ? 1.0 : 0.5);
}

// The result runs parallel to the word list: texts[i] belongs to words.at(i), and the page ranges
// index both.
std::vector<WordTexts> textsOf(const QList<WordData>& words) {
    std::vector<WordTexts> texts;
    texts.reserve(std::size_t(words.size()));
    for (const WordData& word : words) {
        texts.push_back(textsOf(word));
    }
    return texts;
}

QString font(int base) {
    return PdfWordBookHtml::mm(AppFontSizes::scaled(base));
}

// Fills named placeholders in one fixed text. They do not clash with the CSS percentages, which
// here are followed by ';' or '}'. The colours go in unescaped, so they must be plain CSS colours;
// build passes hex ones.
QString styleSheet(const QString& layoutColor, const QString& primary) {
    const QString f3 = font(3);
    const QString f4 = font(4);
    const QString f6 = font(6);
    const QString f10 = font(10);
    // The height of a page: 297 mm less 15 above and 5 below leaves 277; the header takes 35, the
    // gap 3 and the card area 234, together 272. Both .page and .cards hide overflow, so growth
    // beyond the spare 5 mm has to come off the card area and off the limit the paginator uses.
    QString css = QStringLiteral(
        "@page{size:A4 portrait;margin:0}"
        "*{box-sizing:border-box}"
        "html,body{margin:0;padding:0;background:#fff;color:#334155;"
        "-webkit-print-color-adjust:exact;print-color-adjust:exact;"
        "-webkit-text-size-adjust:100%;text-size-adjust:100%;min-width:210mm}"
        "body{font-family:\"Times New Roman\",Times,\"PingFang SC\",\"Microsoft YaHei\",SimSun,"
        "serif}"
        ".page{position:relative;width:210mm;height:297mm;padding:15mm 10mm 5mm 10mm;"
        "overflow:hidden;break-inside:avoid;page-break-inside:avoid;background-color:#fff;"
        "background-image:radial-gradient(rgba(0,0,0,0.02) 1px,transparent 1px);"
        "background-size:4px 4px}"
        ".page+.page{break-before:page;page-break-before:always}"
        ".header{height:35mm;display:flex;flex-direction:column;justify-content:space-between}"
        ".brand{text-align:center;font-size:%F10%;line-height:1;font-weight:bold}"
        ".url{margin-top:1.5mm;text-align:center;color:%LAYOUT%;font-size:%F4%;font-weight:bold}"
        ".meta{display:flex;flex-direction:row;align-items:center;justify-content:space-between;"
        "gap:3mm;font-size:%F4%;line-height:1.2;font-weight:bold;white-space:nowrap;color:#000;"
        "width:100%}"
        ".meta>div{max-width:50%;overflow:hidden;text-overflow:ellipsis}"
        ".dictation{width:100%;margin-top:3mm;border:1px solid #b9c0c9;border-collapse:collapse;"
        "table-layout:fixed;font-size:%F4%}"
        ".dictation th,.dictation td{border:1px solid #b9c0c9;padding:1.1mm;"
        "vertical-align:middle;word-break:break-all;overflow-wrap:anywhere}"
        ".dictation th{height:8mm;background:#caf1d8;font-weight:bold;font-style:italic;"
        "text-align:left}"
        ".dictation td{height:15mm}"
        ".dictation tr{break-inside:avoid;page-break-inside:avoid}"
        ".no{width:7.9%;text-align:center}.dictation th.no{text-align:center}"
        ".word{width:23.1%}.entry{width:23%}.check{width:7.7%;text-align:center}"
        ".word-main-row,.card-word-row{display:flex;flex-direction:row;align-items:center;"
        "gap:1.5mm}"
        ".word-main{font-size:%F4%;line-height:1.1;font-weight:bold;white-space:normal;"
        "overflow-wrap:anywhere}"
        ".word-main.long-content{font-size:calc(%F4% - 2px)}"
        ".phonetic-small{margin-top:0.8mm;font-size:%F3%;line-height:1.15;white-space:normal;"
        "overflow-wrap:anywhere}"
        ".phonetic-small.long-content{font-size:calc(%F3% - 2px)}"
        ".dictation .entry.long-content{font-size:calc(%F4% - 2px)}"
        ".box{display:inline-block;width:5mm;height:5mm;border:1px solid #cbd5e1;"
        "border-radius:0.7mm}"
        ".cards{height:234mm;margin-top:3mm;display:flex;flex-direction:row;"
        "justify-content:space-between;column-gap:10mm;align-items:flex-start;overflow:hidden}"
        ".card-column{width:90mm;display:flex;flex-direction:column;row-gap:5mm}"
        ".card{position:relative;width:90mm;height:auto;padding:4mm;border:0.2mm solid #fff;"
        "border-radius:8px;overflow:hidden;box-shadow:none}"
        ".card-word-row{padding-right:9mm}"
        ".card-word{font-size:%F6%;line-height:1.1;font-weight:bold;white-space:normal;"
        "overflow-wrap:anywhere}"
        ".card-word.long-content{font-size:calc(%F6% - 2px)}"
        ".card-phonetic{margin-top:1.5mm;font-size:%F4%;line-height:1.15;color:#475569;"
        "white-space:normal;overflow-wrap:anywhere}"
        ".card-meaning{margin-top:2mm;font-size:%F4%;line-height:1.3;white-space:normal;"
        "overflow-wrap:anywhere}"
        ".card.long-content .card-phonetic,.card.long-content .card-meaning{"
        "font-size:calc(%F4% - 2px)}"
        ".card-no{position:absolute;top:4mm;right:4mm;width:8mm;height:8mm;border-radius:50%;"
        "background:#fff;display:flex;align-items:center;justify-content:center;"
        "font-size:%F4%;font-weight:bold}"
        "@media screen{"
        "html,body{background:#f6f8fd;min-width:210mm}"
        "::-webkit-scrollbar{width:6px;height:6px}"
        "::-webkit-scrollbar-track{background:transparent}"
        "::-webkit-scrollbar-thumb,::-webkit-scrollbar-thumb:hover{background:%PRIMARY%;"
        "border-radius:16px}"
        "html{scrollbar-width:thin;scrollbar-color:%PRIMARY% transparent}"
        "body{padding:0 5mm;width:100%;min-width:220mm;display:flex;flex-direction:column;"
        "align-items:center}"
        ".page{margin:10px 0;box-shadow:0 1mm 4mm rgba(0,0,0,0.18);flex-shrink:0}"
        "}"
        "@media print{"
        "@page{size:210mm 297mm;margin:0}"
        "html,body{width:210mm;height:auto;background:#fff;margin:0;padding:0;"
        "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
        ".page{width:210mm;height:297mm;margin:0;box-shadow:none;overflow:hidden;"
        "break-inside:avoid;page-break-inside:avoid}"
        ".page+.page{break-before:page;page-break-before:always}"
        "html.is-android{zoom:1.666667}"
        "}");
    css.replace(QStringLiteral("%F3%"), f3);
    css.replace(QStringLiteral("%F4%"), f4);
    css.replace(QStringLiteral("%F6%"), f6);
    css.replace(QStringLiteral("%F10%"), f10);
    css.replace(QStringLiteral("%LAYOUT%"), layoutColor);
    css.replace(QStringLiteral("%PRIMARY%"), primary);
    return css;
}

// build fills this by position, and most fields are QStrings, so a reordered field still compiles
// but puts its text in the wrong place of the header.
struct HeaderFacts {
    QString layoutColor;
    QString brand;
    QString chapterName;
    QString corpusLabel;
    int pageCount = 1;
    QString layoutTitle;
    QString sectionName;
    int wordCount = 0;
    QString origin;
};

// Appends `text` with the five markup characters written as entities, in one pass.
void appendEscaped(QString& out, QStringView text) {
    // Marks the start of the run not yet copied. For "a&b" the loop copies "a", adds the entity
    // and sets from to 2; the tail after the loop adds "b". The output is not scanned again, so
    // the ampersand of an entity is not escaped twice.
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1StringView entity;
        switch (text[i].unicode()) {
            case u'&': entity = QLatin1StringView("&amp;"); break;
            case u'<': entity = QLatin1StringView("&lt;"); break;
            case u'>': entity = QLatin1StringView("&gt;"); break;
            case u'"': entity = QLatin1StringView("&quot;"); break;
            case u'\'': entity = QLatin1StringView("&#39;"); break;
            default: continue;
        }
        out.append(text.mid(from, i - from));
        out.append(entity);
        from = i + 1;
    }
    out.append(text.mid(from));
}

// Texts escaped one after the other, `separator` between them.
void appendEscapedJoined(QString& out, std::initializer_list<QStringView> texts,
                         QLatin1StringView separator) {
    // The separator goes in as it is, so it must already be valid markup. An empty text keeps its
    // separator: A, an empty text and B joined by "_" give "A__B".
    bool first = true;
    for (const QStringView text : texts) {
        if (!std::exchange(first, false)) {
            out += separator;
        }
        appendEscaped(out, text);
    }
}

// Every page's header but for its page text, written once for the whole book: the markup before
// that text and after it.
struct HeaderParts {
    QString before;
    QString after;
};

// Colours the brand one character at a time and starts the palette again after its last colour:
// with nine colours the tenth character takes the first. The first part stops inside the second
// half of the meta line, where appendHeader puts the word count and page number.
HeaderParts headerParts(const HeaderFacts& facts) {
    const QStringList palette = PdfWordBookHtml::brandPalette();
    HeaderParts parts;
    QString& out = parts.before;
    out += QLatin1StringView("<header class=\"header\"><div><div class=\"brand\">");
    for (qsizetype i = 0; i < facts.brand.size(); ++i) {
        out += QLatin1StringView("<span style=\"color:");
        out += palette.at(i % palette.size());
        out += QLatin1StringView("\">");
        appendEscaped(out, QStringView(facts.brand).mid(i, 1));
        out += QLatin1StringView("</span>");
    }
    out += QLatin1StringView(" <span style=\"color:");
    out += facts.layoutColor;
    out += QLatin1StringView("\">");
    appendEscaped(out, facts.layoutTitle);
    out += QLatin1StringView("</span></div><div class=\"url\">");
    appendEscaped(out, facts.origin);
    out += QLatin1StringView("</div></div><div class=\"meta\"><div>");
    appendEscapedJoined(out, {facts.corpusLabel, facts.chapterName, facts.sectionName},
                        QLatin1StringView(" &gt;&gt; "));
    out += QLatin1StringView("</div><div>");
    parts.after = QStringLiteral("</div></div></header>");
    return parts;
}

// The count and page text is the one part that differs between pages, so it is translated and
// escaped here while the rest is copied.
void appendHeader(QString& out, const HeaderParts& parts, const HeaderFacts& facts,
                  int pageNumber) {
    out += parts.before;
    appendEscaped(out, UiI18n::tr(QStringLiteral("pdf.word.count.andPageFormat"),
                                  {facts.wordCount, pageNumber, facts.pageCount}));
    out += parts.after;
}

// The leading space lets the result follow a class name inside the attribute, as in "card
// long-content".
QLatin1StringView longClass(bool longContent) {
    return longContent ? QLatin1StringView(" long-content") : QLatin1StringView();
}

constexpr QLatin1StringView kCheckCell("<td class=\"check\"><span class=\"box\"></span></td>");

// Words [begin, end) of the whole list: the words of one page.
struct WordRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Made once and copied to the top of every table page, since each page is a table of its own. It
// ends with tbody open; appendDictationTable writes the rows and closes it.
QString dictationTableHead() {
    QString html = QStringLiteral("<table class=\"dictation\"><colgroup>");
    // With a fixed table layout the widths come from these col elements, not from the content, so
    // their order and number have to match the eight headings and the eight cells of a row.
    for (const char* column :
         {"no", "word", "entry", "check", "entry", "check", "entry", "check"}) {
        html += QLatin1StringView("<col class=\"");
        html += QLatin1StringView(column);
        html += QLatin1StringView("\">");
    }
    const auto heading = [&html](const char* key) {
        appendEscaped(html, UiI18n::tr(QLatin1String(key)));
    };
    html += QLatin1StringView("</colgroup><thead><tr><th class=\"no\">");
    heading("common.table.index");
    html += QLatin1StringView("</th><th>");
    heading("word.label");
    html += QLatin1StringView("</th><th>");
    heading("pdfWordBook.preview.meaningWord");
    html += QLatin1StringView("</th><th></th><th>");
    heading("pdfWordBook.preview.wordMeaning");
    html += QLatin1StringView("</th><th></th><th>");
    heading("pdfWordBook.preview.meaningWord");
    html += QLatin1StringView("</th><th></th></tr></thead><tbody>");
    return html;
}

// Of the three entry cells in a row, the first two stay empty and the last carries the meaning.
void appendDictationTable(QString& html, const QString& head, const QList<WordData>& words,
                          const std::vector<WordTexts>& texts, WordRange range) {
    html += head;
    for (qsizetype i = range.begin; i < range.end; ++i) {
        const WordData& word = words.at(i);
        const WordTexts& shown = texts[std::size_t(i)];
        const QLatin1StringView extra = longClass(shown.longContent);
        html += QLatin1StringView("<tr><td class=\"no\">");
        // Counts through the whole book, not the page: a range starting at 20 begins with number
        // 21.
        html += QString::number(i + 1);
        html += QLatin1StringView(
            "</td><td class=\"word\"><div class=\"word-main-row\"><div class=\"word-main");
        html += extra;
        html += QLatin1StringView("\">");
        appendEscaped(html, word.word);
        html += QLatin1StringView("</div></div>");
        if (!jsIsBlank(word.phonetic)) {
            html += QLatin1StringView("<div class=\"phonetic-small");
            html += extra;
            html += QLatin1StringView("\">");
            appendEscaped(html, shown.phonetic);
            html += QLatin1StringView("</div>");
        }
        html += QLatin1StringView("</td><td class=\"entry\"></td>");
        html += kCheckCell;
        html += QLatin1StringView("<td class=\"entry\"></td>");
        html += kCheckCell;
        html += QLatin1StringView("<td class=\"entry");
        html += extra;
        html += QLatin1StringView("\">");
        appendEscaped(html, shown.meaning);
        html += QLatin1StringView("</td>");
        html += kCheckCell;
        html += QLatin1StringView("</tr>");
    }
    html += QLatin1StringView("</tbody></table>");
}

// One column of a card page: every second word of the page's range from `first`.
void appendCardColumn(QString& html, const QStringList& palette, const QList<WordData>& words,
                      const std::vector<WordTexts>& texts, qsizetype first, qsizetype end) {
    html += QLatin1StringView("<div class=\"card-column\">");
    // Both columns stop at the page's end. In a range [4, 7) the left column takes words 4 and 6
    // and the right one word 5; a range of one word leaves the right column empty.
    for (qsizetype i = first; i < end; i += 2) {
        const WordData& word = words.at(i);
        const WordTexts& shown = texts[std::size_t(i)];
        const bool longContent = shown.longContent;
        const QLatin1StringView extra = longClass(longContent);
        html += QLatin1StringView("<article class=\"card");
        html += extra;
        html += QLatin1StringView("\" style=\"background:");
        // The colour follows the word's index in the book, so a page break does not restart the
        // palette; with six colours words 0 and 6 share one.
        html += palette.at(i % palette.size());
        html += QLatin1StringView("\"><div class=\"card-word-row\"><div class=\"card-word");
        html += extra;
        html += QLatin1StringView("\" style=\"");
        // The title size depends on the word, so it is written inline, where it beats the
        // .card-word rules of the style sheet. That includes the long-content rule, so the 2 px
        // reduction has to be repeated here.
        html += longContent ? QLatin1StringView("font-size:calc(")
                            : QLatin1StringView("font-size:");
        html += PdfWordBookHtml::mm(Metrics::cardTitlePoints(word));
        if (longContent) {
            html += QLatin1StringView(" - 2px)");
        }
        html += QLatin1StringView("\">");
        appendEscaped(html, word.word);
        html += QLatin1StringView("</div></div>");
        if (!jsIsBlank(word.phonetic)) {
            html += QLatin1StringView("<div class=\"card-phonetic\">");
            appendEscaped(html, shown.phonetic);
            html += QLatin1StringView("</div>");
        }
        html += QLatin1StringView("<div class=\"card-meaning\">");
        appendEscaped(html, shown.meaning);
        html += QLatin1StringView("</div><div class=\"card-no\">");
        html += QString::number(i + 1);
        html += QLatin1StringView("</div></article>");
    }
    html += QLatin1StringView("</div>");
}

// The table's pages: a page ends before the row that would pass its height or its row count.
QList<WordRange> dictationTablePageRanges(const QList<WordData>& words,
                                          const std::vector<WordTexts>& texts) {
    QList<WordRange> pages;
    qsizetype begin = 0;
    // Each page repeats the heading row, so it starts with that height used up.
    double used = PdfWordBookHtml::kTableHeadingMm;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const double height = dictationRowHeightMm(words.at(i), texts[std::size_t(i)]);
        // i > begin gives a page at least one row: a row taller than the page gets a page to
        // itself instead of leaving an empty one before it. If rows 0 and 1 fit and row 2 passes
        // the limit, [0, 2) is closed and row 2 opens the next page.
        if (i > begin && (i - begin >= PdfWordBookHtml::kMaxTableRowsPerPage ||
                          used + height > PdfWordBookHtml::kTablePageHeightMm)) {
            pages.append({begin, i});
            begin = i;
            used = PdfWordBookHtml::kTableHeadingMm;
        }
        used += height;
    }
    // Closes the last open range. With no words there is still one page, [0, 0), so the book has a
    // header and a table without rows.
    if (begin < words.size() || pages.isEmpty()) {
        pages.append({begin, words.size()});
    }
    return pages;
}

// The card pages: rows of two words side by side, a page ending before the row that would pass
// the card area.
QList<WordRange> cardPageRanges(const QList<WordData>& words,
                                const std::vector<WordTexts>& texts) {
    QList<WordRange> pages;
    qsizetype begin = 0;
    double used = 0;
    // Steps by pairs, so every range begins at an even index and a pair is not split between
    // pages. A last word without a partner has a right height of 0.
    for (qsizetype i = 0; i < words.size(); i += 2) {
        const double leftHeight = cardHeightMm(words.at(i), texts[std::size_t(i)]);
        const double rightHeight =
            i + 1 < words.size() ? cardHeightMm(words.at(i + 1), texts[std::size_t(i + 1)]) : 0;
        // The printed columns stack independently, but neither adds up to more than the sum of the
        // taller cards, so a page that fits by this sum fits in both columns as far as the
        // estimates hold.
        const double rowHeight = std::max(leftHeight, rightHeight);
        if (i > begin && used + PdfWordBookHtml::kCardRowGapMm + rowHeight >
                             PdfWordBookHtml::kCardAreaHeightMm) {
            pages.append({begin, i});
            begin = i;
            used = 0;
        }
        // The gap counts between rows, not before the first. With a gap of 5 mm, rows of 30, 40
        // and 30 mm bring the sum to 30, 75 and 110 mm.
        used += rowHeight + (i == begin ? 0 : PdfWordBookHtml::kCardRowGapMm);
    }
    if (begin < words.size() || pages.isEmpty()) {
        pages.append({begin, words.size()});
    }
    return pages;
}

}  // namespace

QString PdfWordBookHtml::escape(const QString& text) {
    QString escaped;
    appendEscaped(escaped, text);
    return escaped;
}

// Two digits a channel with a leading zero, so 7, 162, 128 gives "#07a280"; alpha is left out.
QString PdfWordBookHtml::colorToHex(const QColor& color) {
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

// Rounds to a whole number, halves away from zero: 4.4 gives "4mm" and 4.5 gives "5mm".
QString PdfWordBookHtml::mm(double value) {
    return QString::number(static_cast<qint64>(std::round(value))) + QStringLiteral("mm");
}

QString PdfWordBookHtml::layoutColor(PdfWordBookLayout layout) {
    return layout == PdfWordBookLayout::dictationTable ? QStringLiteral("#07a280")
                                                       : QStringLiteral("#2491f6");
}

QString PdfWordBookHtml::layoutTitle(PdfWordBookLayout layout) {
    return UiI18n::tr(layout == PdfWordBookLayout::dictationTable
                          ? QStringLiteral("dictation.recitation.sheet")
                          : QStringLiteral("word.cards"));
}

QStringList PdfWordBookHtml::brandPalette() {
    return {QStringLiteral("#2491f6"), QStringLiteral("#f63434"), QStringLiteral("#f69534"),
            QStringLiteral("#2491f6"), QStringLiteral("#07a280"), QStringLiteral("#f63434"),
            QStringLiteral("#2491f6"), QStringLiteral("#f69534"), QStringLiteral("#f63434")};
}

// Pages begin at even indexes, so with six colours the left column takes 0, 2 and 4 and the right
// one 1, 3 and 5. The size is a divisor in appendCardColumn, so the list must not be empty.
QStringList PdfWordBookHtml::cardPalette() {
    return {QStringLiteral("#fff6fa"), QStringLiteral("#fff8f3"), QStringLiteral("#f4fcf7"),
            QStringLiteral("#f3fbfd"), QStringLiteral("#f5f9ff"), QStringLiteral("#fbf7ff")};
}

// Prepares the texts for this one word, then runs the same formula as the paginator, so both
// arrive at the same height.
double PdfWordBookHtml::estimateDictationRowHeightMm(const WordData& word) {
    return dictationRowHeightMm(word, textsOf(word));
}

double PdfWordBookHtml::estimateCardHeightMm(const WordData& word) {
    return cardHeightMm(word, textsOf(word));
}

QList<QList<WordData>> PdfWordBookHtml::paginateDictationTablePages(const QList<WordData>& words) {
    QList<QList<WordData>> pages;
    for (const WordRange range : dictationTablePageRanges(words, textsOf(words))) {
        pages.append(words.mid(range.begin, range.end - range.begin));
    }
    return pages;
}

QList<PdfWordBookCardPage> PdfWordBookHtml::paginateCardPages(const QList<WordData>& words) {
    QList<PdfWordBookCardPage> pages;
    for (const WordRange range : cardPageRanges(words, textsOf(words))) {
        PdfWordBookCardPage page;
        // The page's first word goes left, the next right, and so on, matching the two
        // appendCardColumn calls in build. Each entry keeps its index in the whole list, not in
        // the page.
        for (qsizetype i = range.begin; i < range.end; ++i) {
            (i % 2 == range.begin % 2 ? page.left : page.right)
                .append(PdfWordBookCardEntry{words.at(i), static_cast<int>(i)});
        }
        pages.append(page);
    }
    return pages;
}

QString PdfWordBookHtml::build(const Inputs& inputs) {
    const bool table = inputs.layout == PdfWordBookLayout::dictationTable;
    // Pages are ranges of the word list, written straight into one document: no page copies the
    // words, no fragment is built apart and joined.
    const std::vector<WordTexts> texts = textsOf(inputs.words);
    const QList<WordRange> pages = table ? dictationTablePageRanges(inputs.words, texts)
                                         : cardPageRanges(inputs.words, texts);
    // The headers show the total, so the pages have to be cut before the markup is written. It is
    // at least 1, as an empty list still yields one page.
    const int pageCount = static_cast<int>(pages.size());
    const QString trimmedBrand = jsTrim(inputs.brandName);
    const QString brand = trimmedBrand.isEmpty() ? QStringLiteral("Corvanta") : trimmedBrand;
    const QString color = layoutColor(inputs.layout);
    const QString title = layoutTitle(inputs.layout);
    QString html;
    // About what a row or a card takes, so that the document grows a few times at most.
    html.reserve(16384 + inputs.words.size() * (table ? 560 : 400));
    html += QLatin1StringView(
        "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, "
        "user-scalable=yes\"><title>");
    appendEscaped(html, brand);
    html += QLatin1StringView(" - ");
    appendEscapedJoined(html, {inputs.corpusLabel, inputs.chapterName, inputs.sectionName, title},
                        QLatin1StringView("_"));
    // The script adds the class that the print rules of the style sheet answer with a zoom on
    // Android.
    html += QLatin1StringView(
        "</title><script>if(/Android/i.test(navigator.userAgent)){"
        "document.documentElement.classList.add('is-android');}</script><style>");
    html += styleSheet(color, colorToHex(inputs.primaryColor));
    html += QLatin1StringView("</style></head><body>");
    const HeaderFacts facts{
        color, brand, inputs.chapterName, inputs.corpusLabel, pageCount, title,
        inputs.sectionName, static_cast<int>(inputs.words.size()),
        // A sheet handed round shows no address of a local server.
        shownWebOrigin(inputs.webAppOrigin.value_or(AppConfig::current().webAppOrigin))};
    const HeaderParts header = headerParts(facts);
    const QString tableHead = table ? dictationTableHead() : QString();
    // Empty for the table, which draws no cards; appendCardColumn divides by its size and must not
    // run with it.
    const QStringList palette = table ? QStringList() : cardPalette();
    for (int page = 0; page < pageCount; ++page) {
        const WordRange range = pages.at(page);
        html += table
                    ? QLatin1StringView("<section class=\"page\" data-layout=\"dictation-table\">")
                    : QLatin1StringView("<section class=\"page\">");
        appendHeader(html, header, facts, page + 1);
        if (table) {
            appendDictationTable(html, tableHead, inputs.words, texts, range);
        } else {
            html += QLatin1StringView("<div class=\"cards\">");
            // In an empty book the second call starts at 1 with an end of 0, and its loop does not
            // run.
            appendCardColumn(html, palette, inputs.words, texts, range.begin, range.end);
            appendCardColumn(html, palette, inputs.words, texts, range.begin + 1, range.end);
            html += QLatin1StringView("</div>");
        }
        html += QLatin1StringView("</section>");
    }
    html += QLatin1StringView("</body></html>");
    return html;
}

// Compares the part before the first hyphen in lower case: "zh-CN" and "ZH" both count as "zh",
// and other codes take the app.brand.name text.
QString pdfWordBookBrandNameForLanguage(const QString& languageCode) {
    const QString language = jsToLowerCase(languageCode).section(QLatin1Char('-'), 0, 0);
    return UiI18n::tr(language == QStringLiteral("zh") ? QStringLiteral("vazevevo.rirevovi")
                                                       : QStringLiteral("app.brand.name"));
}

}  // namespace corvanta
