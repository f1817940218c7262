// The local render in the real web engine: books of both layouts with Chinese and long content
// come back as PDFs whose pages are the pagination's, each A4, each holding its own words.
#include <gtest/gtest.h>

#include <QColor>

#include "chinese_texts.h"
#include "pdf_read_back.h"
#include "services/pdf_word_book/pdf_printing_component.h"
#include "services/pdf_word_book/pdf_word_book_html.h"
#include "task_outcome.h"
#include "web_engine_setup.h"

namespace corvanta {
namespace {

const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

QList<WordData> bookWords() {
    QList<WordData> words;
    const QStringList meanings = {QStringLiteral("n. 苹果；苹果树"), QStringLiteral("v. 跑（步）"),
                                  QStringLiteral("adj. 快乐的，幸福的")};
    for (int i = 0; i < 27; ++i) {
        WordData word;
        word.word = QStringLiteral("word%1").arg(i + 1);
        word.phonetic = QStringLiteral("/wɜːd/");
        word.transStr = meanings.at(i % meanings.size());
        words.append(word);
    }
    // Long content: a long phrase and a meaning of 90 Chinese characters.
    WordData phrase;
    phrase.word = QStringLiteral("longphrase to test how very long content wraps in the book");
    phrase.transStr = QString(90, QChar(0x5B66));
    words.insert(5, phrase);
    return words;
}

testing::PdfReadBack render(const QString& html) {
    const auto outcome =
        test::awaitOutcome(pdfPrintingComponent()->convertHtml(html), std::chrono::seconds(60));
    if (outcome.error || !outcome.value) {
        ADD_FAILURE() << "the render failed";
        return {};
    }
    return testing::readPdf(*outcome.value);
}

class PdfWordBookRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    }

    static QString build(PdfWordBookLayout layout, const QList<WordData>& words) {
        return PdfWordBookHtml::build({.brandName = QStringLiteral("科万达"),
                                       .chapterName = QStringLiteral("第一章"),
                                       .corpusLabel = QStringLiteral("日常英语"),
                                       .layout = layout,
                                       .primaryColor = QColor(QStringLiteral("#2491f6")),
                                       .sectionName = QStringLiteral("第1节"),
                                       .words = words,
                                       .webAppOrigin = QStringLiteral("https://web.example")});
    }

    // The rendered book has the pagination's pages, each A4 and holding its own words and the
    // book's label.
    static void expectPages(const QString& html, const QList<QStringList>& pageWords) {
        const testing::PdfReadBack book = render(html);
        ASSERT_TRUE(book.loaded);
        EXPECT_EQ(book.pageCount(), pageWords.size());
        EXPECT_TRUE(book.allA4());
        for (qsizetype page = 0; page < pageWords.size() && page < book.pageCount(); ++page) {
            EXPECT_TRUE(book.pageHolds(page, QStringLiteral("日常英语"))) << "page " << page;
            for (const QString& word : pageWords.at(page)) {
                EXPECT_TRUE(book.pageHolds(page, word))
                    << word.toStdString() << " on page " << page;
            }
        }
    }
};

TEST_F(PdfWordBookRender, theTableBookHasThePaginationsPagesAndWords) {
    ASSERT_TRUE(kWebEngineInitialised);
    const QList<WordData> words = bookWords();
    QList<QStringList> pageWords;
    for (const QList<WordData>& page : PdfWordBookHtml::paginateDictationTablePages(words)) {
        pageWords.append(QStringList());
        for (const WordData& word : page) {
            pageWords.last().append(word.word);
        }
    }
    ASSERT_GE(pageWords.size(), 3);
    // The Chinese meanings come out as text, not as missing glyphs.
    pageWords.first().append(QStringLiteral("苹果"));
    expectPages(build(PdfWordBookLayout::dictationTable, words), pageWords);
}

TEST_F(PdfWordBookRender, theCardBookHasThePaginationsPagesAndWords) {
    ASSERT_TRUE(kWebEngineInitialised);
    QList<WordData> words = bookWords();
    words.append(bookWords());
    QList<QStringList> pageWords;
    for (const PdfWordBookCardPage& page : PdfWordBookHtml::paginateCardPages(words)) {
        pageWords.append(QStringList());
        for (const auto& column : {page.left, page.right}) {
            for (const PdfWordBookCardEntry& entry : column) {
                pageWords.last().append(entry.word.word);
            }
        }
    }
    ASSERT_GE(pageWords.size(), 2);
    expectPages(build(PdfWordBookLayout::wordCards, words), pageWords);
}

// GIVEN a document whose script would replace its text WHEN it is rendered locally THEN the
// script never runs: the printed page keeps the document's own text.
TEST_F(PdfWordBookRender, scriptsInTheDocumentDoNotRun) {
    ASSERT_TRUE(kWebEngineInitialised);
    const testing::PdfReadBack page = render(QStringLiteral(
        "<!doctype html><html><body><p id=\"t\">STATICTEXT</p><script>"
        "document.getElementById('t').textContent='SCRIPTRAN';</script></body></html>"));
    ASSERT_TRUE(page.loaded);
    EXPECT_TRUE(page.pageHolds(0, QStringLiteral("STATICTEXT")));
    EXPECT_FALSE(page.pageHolds(0, QStringLiteral("SCRIPTRAN")));
}

}  // namespace
}  // namespace corvanta
