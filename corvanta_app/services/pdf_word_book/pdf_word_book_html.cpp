#include "services/pdf_word_book/pdf_word_book_html.h"

#include <algorithm>
#include <cmath>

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

double htmlFontMm(const WordData& word, double size) {
    return Metrics::isLongContent(word) ? size - kTwoPixelsMm : size;
}

QString font(int base) {
    return PdfWordBookHtml::mm(AppFontSizes::scaled(base));
}

QString styleSheet(const QString& layoutColor, const QString& primary) {
    const QString f3 = font(3);
    const QString f4 = font(4);
    const QString f6 = font(6);
    const QString f10 = font(10);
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

struct HeaderFacts {
    QString layoutColor;
    QString brand;
    QString chapterName;
    QString corpusLabel;
    int pageCount = 1;
    int pageNumber = 1;
    QString layoutTitle;
    QString sectionName;
    int wordCount = 0;
    QString origin;
};

QString header(const HeaderFacts& facts) {
    const QStringList palette = PdfWordBookHtml::brandPalette();
    QString brand;
    for (qsizetype i = 0; i < facts.brand.size(); ++i) {
        brand += QStringLiteral("<span style=\"color:") + palette.at(i % palette.size()) +
                 QStringLiteral("\">") + PdfWordBookHtml::escape(QString(facts.brand.at(i))) +
                 QStringLiteral("</span>");
    }
    brand += QStringLiteral(" <span style=\"color:") + facts.layoutColor + QStringLiteral("\">") +
             PdfWordBookHtml::escape(facts.layoutTitle) + QStringLiteral("</span>");
    const QString pageText = UiI18n::tr(QStringLiteral("pdf.word.count.andPageFormat"),
                                        {facts.wordCount, facts.pageNumber, facts.pageCount});
    return QStringLiteral("<header class=\"header\"><div><div class=\"brand\">") + brand +
           QStringLiteral("</div><div class=\"url\">") + PdfWordBookHtml::escape(facts.origin) +
           QStringLiteral("</div></div><div class=\"meta\"><div>") +
           PdfWordBookHtml::escape(facts.corpusLabel) + QStringLiteral(" &gt;&gt; ") +
           PdfWordBookHtml::escape(facts.chapterName) + QStringLiteral(" &gt;&gt; ") +
           PdfWordBookHtml::escape(facts.sectionName) + QStringLiteral("</div><div>") +
           PdfWordBookHtml::escape(pageText) + QStringLiteral("</div></div></header>");
}

QString longClass(bool longContent) {
    return longContent ? QStringLiteral(" long-content") : QString();
}

const QString kCheckCell = QStringLiteral("<td class=\"check\"><span class=\"box\"></span></td>");

QString dictationTable(const QList<WordData>& words, int firstNumber) {
    QString html = QStringLiteral("<table class=\"dictation\"><colgroup>");
    for (const char* column :
         {"no", "word", "entry", "check", "entry", "check", "entry", "check"}) {
        html += QStringLiteral("<col class=\"") + QLatin1String(column) + QStringLiteral("\">");
    }
    const auto heading = [](const char* key) {
        return PdfWordBookHtml::escape(UiI18n::tr(QLatin1String(key)));
    };
    html += QStringLiteral("</colgroup><thead><tr><th class=\"no\">") +
            heading("common.table.index") + QStringLiteral("</th><th>") + heading("word.label") +
            QStringLiteral("</th><th>") + heading("pdfWordBook.preview.meaningWord") +
            QStringLiteral("</th><th></th><th>") + heading("pdfWordBook.preview.wordMeaning") +
            QStringLiteral("</th><th></th><th>") + heading("pdfWordBook.preview.meaningWord") +
            QStringLiteral("</th><th></th></tr></thead><tbody>");
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WordData& word = words.at(i);
        const QString extra = longClass(Metrics::isLongContent(word));
        html += QStringLiteral("<tr><td class=\"no\">") + QString::number(firstNumber + i + 1) +
                QStringLiteral(
                    "</td><td class=\"word\"><div class=\"word-main-row\">"
                    "<div class=\"word-main") +
                extra + QStringLiteral("\">") + PdfWordBookHtml::escape(word.word) +
                QStringLiteral("</div></div>");
        if (!jsTrim(word.phonetic).isEmpty()) {
            html += QStringLiteral("<div class=\"phonetic-small") + extra + QStringLiteral("\">") +
                    PdfWordBookHtml::escape(Metrics::displayPhonetic(word.phonetic)) +
                    QStringLiteral("</div>");
        }
        html += QStringLiteral("</td><td class=\"entry\"></td>") + kCheckCell +
                QStringLiteral("<td class=\"entry\"></td>") + kCheckCell +
                QStringLiteral("<td class=\"entry") + extra + QStringLiteral("\">") +
                PdfWordBookHtml::escape(Metrics::normalizedMeaning(word.transStr)) +
                QStringLiteral("</td>") + kCheckCell + QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table>");
}

QString cardColumn(const QList<PdfWordBookCardEntry>& entries) {
    const QStringList palette = PdfWordBookHtml::cardPalette();
    QString html = QStringLiteral("<div class=\"card-column\">");
    for (const PdfWordBookCardEntry& entry : entries) {
        const bool longContent = Metrics::isLongContent(entry.word);
        const QString extra = longClass(longContent);
        const QString title = PdfWordBookHtml::mm(Metrics::cardTitlePoints(entry.word));
        const QString size =
            longContent ? QStringLiteral("font-size:calc(") + title + QStringLiteral(" - 2px)")
                        : QStringLiteral("font-size:") + title;
        html += QStringLiteral("<article class=\"card") + extra +
                QStringLiteral("\" style=\"background:") +
                palette.at(entry.index % palette.size()) +
                QStringLiteral("\"><div class=\"card-word-row\"><div class=\"card-word") + extra +
                QStringLiteral("\" style=\"") + size + QStringLiteral("\">") +
                PdfWordBookHtml::escape(entry.word.word) + QStringLiteral("</div></div>");
        if (!jsTrim(entry.word.phonetic).isEmpty()) {
            html += QStringLiteral("<div class=\"card-phonetic\">") +
                    PdfWordBookHtml::escape(Metrics::displayPhonetic(entry.word.phonetic)) +
                    QStringLiteral("</div>");
        }
        html += QStringLiteral("<div class=\"card-meaning\">") +
                PdfWordBookHtml::escape(Metrics::normalizedMeaning(entry.word.transStr)) +
                QStringLiteral("</div><div class=\"card-no\">") + QString::number(entry.index + 1) +
                QStringLiteral("</div></article>");
    }
    return html + QStringLiteral("</div>");
}

}  // namespace

QString PdfWordBookHtml::escape(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

QString PdfWordBookHtml::colorToHex(const QColor& color) {
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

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

QStringList PdfWordBookHtml::cardPalette() {
    return {QStringLiteral("#fff6fa"), QStringLiteral("#fff8f3"), QStringLiteral("#f4fcf7"),
            QStringLiteral("#f3fbfd"), QStringLiteral("#f5f9ff"), QStringLiteral("#fbf7ff")};
}

double PdfWordBookHtml::estimateDictationRowHeightMm(const WordData& word) {
    const double a = htmlFontMm(word, AppFontSizes::scaled(4));
    const double b = htmlFontMm(word, AppFontSizes::scaled(3));
    const QString phonetic = Metrics::displayPhonetic(word.phonetic);
    const int wordLines = Metrics::lineCount(word.word, a, 29.8);
    const int phoneticLines = phonetic.isEmpty() ? 0 : Metrics::lineCount(phonetic, b, 29.8);
    const int meaningLines = Metrics::lineCount(Metrics::normalizedMeaning(word.transStr), a, 31.9);
    double wordColumn = wordLines * a * 1.2 + 3.2;
    if (phoneticLines > 0) {
        wordColumn += phoneticLines * b * 1.2 + 0.8;
    }
    const double meaningColumn = meaningLines * a * 1.35 + 3.2;
    const double slack = Metrics::isLongContent(word) ? 1.0 : 0.5;
    return std::max(std::max(wordColumn, meaningColumn) + slack, 15.0);
}

double PdfWordBookHtml::estimateCardHeightMm(const WordData& word) {
    const double a = htmlFontMm(word, Metrics::cardTitlePoints(word));
    const double b = htmlFontMm(word, AppFontSizes::scaled(4));
    const QString phonetic = Metrics::displayPhonetic(word.phonetic);
    const int wordLines = Metrics::lineCount(word.word, a, 68);
    const int phoneticLines = phonetic.isEmpty() ? 0 : Metrics::lineCount(phonetic, b, 77);
    const int meaningLines = Metrics::lineCount(Metrics::normalizedMeaning(word.transStr), b, 77);
    double height = wordLines * a * 1.15 + 8;
    if (phoneticLines > 0) {
        height += phoneticLines * b * 1.2 + 1.5;
    }
    height += 2 + meaningLines * b * 1.35;
    return height + (Metrics::isLongContent(word) ? 1.0 : 0.5);
}

QList<QList<WordData>> PdfWordBookHtml::paginateDictationTablePages(const QList<WordData>& words) {
    QList<QList<WordData>> pages;
    QList<WordData> current;
    double used = kTableHeadingMm;
    for (const WordData& word : words) {
        const double height = estimateDictationRowHeightMm(word);
        if (!current.isEmpty() &&
            (current.size() >= kMaxTableRowsPerPage || used + height > kTablePageHeightMm)) {
            pages.append(current);
            current.clear();
            used = kTableHeadingMm;
        }
        current.append(word);
        used += height;
    }
    if (!current.isEmpty() || pages.isEmpty()) {
        pages.append(current);
    }
    return pages;
}

QList<PdfWordBookCardPage> PdfWordBookHtml::paginateCardPages(const QList<WordData>& words) {
    QList<PdfWordBookCardPage> pages;
    PdfWordBookCardPage page;
    double used = 0;
    const auto finish = [&] {
        if (page.left.isEmpty() && page.right.isEmpty()) {
            return;
        }
        pages.append(page);
        page = {};
        used = 0;
    };
    for (qsizetype i = 0; i < words.size(); i += 2) {
        const PdfWordBookCardEntry left{words.at(i), static_cast<int>(i)};
        const double leftHeight = estimateCardHeightMm(left.word);
        std::optional<PdfWordBookCardEntry> right;
        double rightHeight = 0;
        if (i + 1 < words.size()) {
            right = PdfWordBookCardEntry{words.at(i + 1), static_cast<int>(i + 1)};
            rightHeight = estimateCardHeightMm(right->word);
        }
        const double rowHeight = std::max(leftHeight, rightHeight);
        if (!page.left.isEmpty() && used + kCardRowGapMm + rowHeight > kCardAreaHeightMm) {
            finish();
        }
        page.left.append(left);
        if (right) {
            page.right.append(*right);
        }
        used += rowHeight + (page.left.size() == 1 ? 0 : kCardRowGapMm);
    }
    finish();
    if (pages.isEmpty()) {
        pages.append(PdfWordBookCardPage{});
    }
    return pages;
}

QString PdfWordBookHtml::build(const Inputs& inputs) {
    const bool table = inputs.layout == PdfWordBookLayout::dictationTable;
    const QList<QList<WordData>> tablePages =
        table ? paginateDictationTablePages(inputs.words) : QList<QList<WordData>>{};
    const QList<PdfWordBookCardPage> cardPages =
        table ? QList<PdfWordBookCardPage>{} : paginateCardPages(inputs.words);
    const int pageCount = static_cast<int>(table ? tablePages.size() : cardPages.size());
    const QString trimmedBrand = jsTrim(inputs.brandName);
    const QString brand = trimmedBrand.isEmpty() ? QStringLiteral("Corvanta") : trimmedBrand;
    const QString color = layoutColor(inputs.layout);
    const QString title = layoutTitle(inputs.layout);
    const QString documentTitle = escape(brand) + QStringLiteral(" - ") +
                                  escape(inputs.corpusLabel) + QLatin1Char('_') +
                                  escape(inputs.chapterName) + QLatin1Char('_') +
                                  escape(inputs.sectionName) + QLatin1Char('_') + escape(title);
    QString html = QStringLiteral(
                       "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, "
                       "user-scalable=yes\"><title>") +
                   documentTitle +
                   QStringLiteral(
                       "</title><script>if(/Android/i.test(navigator.userAgent)){"
                       "document.documentElement.classList.add('is-android');}</script><style>") +
                   styleSheet(color, colorToHex(inputs.primaryColor)) +
                   QStringLiteral("</style></head><body>");
    HeaderFacts facts{
        color, brand, inputs.chapterName, inputs.corpusLabel, pageCount, 1, title,
        inputs.sectionName, static_cast<int>(inputs.words.size()),
        // A sheet handed round shows no address of a local server.
        shownWebOrigin(inputs.webAppOrigin.value_or(AppConfig::current().webAppOrigin))};
    int numbered = 0;
    for (int page = 0; page < pageCount; ++page) {
        facts.pageNumber = page + 1;
        html += table ? QStringLiteral("<section class=\"page\" data-layout=\"dictation-table\">")
                      : QStringLiteral("<section class=\"page\">");
        html += header(facts);
        if (table) {
            html += dictationTable(tablePages.at(page), numbered);
            numbered += static_cast<int>(tablePages.at(page).size());
        } else {
            html += QStringLiteral("<div class=\"cards\">") + cardColumn(cardPages.at(page).left) +
                    cardColumn(cardPages.at(page).right) + QStringLiteral("</div>");
        }
        html += QStringLiteral("</section>");
    }
    return html + QStringLiteral("</body></html>");
}

QString pdfWordBookBrandNameForLanguage(const QString& languageCode) {
    const QString language = jsToLowerCase(languageCode).section(QLatin1Char('-'), 0, 0);
    return UiI18n::tr(language == QStringLiteral("zh") ? QStringLiteral("vazevevo.rirevovi")
                                                       : QStringLiteral("app.brand.name"));
}

}  // namespace corvanta
