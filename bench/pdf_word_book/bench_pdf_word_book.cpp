// The printable word book's HTML document for a book of 3000 words, in each layout, beside one
// parse of that book's JSON (goal ≤ 1×: the document is a walk over words already read), the two
// timed in turns; and the number of A4 pages each layout breaks the book into.
#include "services/pdf_word_book/pdf_word_book_html.h"
#include "services/utils/json_parse.h"

#include "floor_reporter.h"
#include "practice_books.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using corvanta::Json;
using corvanta::PdfWordBookHtml;
using corvanta::PdfWordBookLayout;

// Times the building of the word book's HTML in two layouts against jsonParse on the text of the
// same book. main generates the book, dumps it to text and converts its words once, so the timed
// build starts from ready WordData and the timed parse from ready text. For each layout the two
// run alternately, and the pages are counted in the HTML itself, without rendering it.
constexpr int kRounds = 30;
constexpr double kGoal = 1.0;

// Flattens chapters and sections in reading order, giving 10 × 15 × 20 = 3000 words. On a const
// Json, operator[] requires the key to exist, so these names must match those makePracticeBook
// writes.
QList<corvanta::WordData> wordsOf(const Json& book) {
    QList<corvanta::WordData> words;
    for (const Json& chapter : book) {
        for (const Json& section : chapter["chapter_data"]) {
            for (const Json& word : section["words_data"]) {
                words.append(corvanta::WordData::fromJson(word));
            }
        }
    }
    return words;
}

PdfWordBookHtml::Inputs inputsFor(PdfWordBookLayout layout, QList<corvanta::WordData> words) {
    return {.brandName = QStringLiteral("Corvanta"),
            .chapterName = QStringLiteral("Chapter 0"),
            .corpusLabel = QStringLiteral("Heavy Book 0"),
            .layout = layout,
            .primaryColor = QColor(QStringLiteral("#3b82f6")),
            .sectionName = QStringLiteral("Section 0"),
            .words = std::move(words),
            .webAppOrigin = QStringLiteral("https://corvanta.test")};
}

int pagesIn(const QString& html) {
    // The match runs through the closing quote, so a section with a further class after page would
    // not be counted.
    return static_cast<int>(html.count(QStringLiteral("<section class=\"page\"")));
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QGuiApplication, which reads the variable when constructed. Offscreen
    // lets the program run without a display, and a platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const Json book = corvanta::bench::makePracticeBook(0, "name", std::nullopt, true);
    const std::string text = corvanta::jsonDump(book);
    const QList<corvanta::WordData> words = wordsOf(book);
    std::printf("a book of %lld words, %.1f KiB of JSON\n", static_cast<long long>(words.size()),
                static_cast<double>(text.size()) / 1024.0);
    for (const auto& [name, layout] :
         {std::pair{"dictation table", PdfWordBookLayout::dictationTable},
          std::pair{"word cards", PdfWordBookLayout::wordCards}}) {
        // Prepared outside the two lambdas, so filling the inputs is not timed.
        const PdfWordBookHtml::Inputs inputs = inputsFor(layout, words);
        int pages = 0;
        const corvanta::bench::AlternatedTimes times = corvanta::bench::alternate(
            kRounds, [&] { benchmark::DoNotOptimize(corvanta::jsonParse(text)); },
            [&] {
                const QString html = PdfWordBookHtml::build(inputs);
                // Captured by reference, so the last round's count is still there for the line
                // printed after the timing.
                pages = pagesIn(html);
                benchmark::DoNotOptimize(html);
            });
        corvanta::bench::printAlternated(
            std::string("PDF word book HTML of 3000 words, ") + name, times,
            "one parse of the book", kGoal);
        corvanta::bench::printAgainstGoal(std::string("PDF word book pages of 3000 words, ") + name,
                                          pages, "pages", 0);
    }
    return 0;
}
