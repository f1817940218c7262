// The local render in the real web engine: books of both layouts with Chinese and long content
// come back as PDFs whose pages are the pagination's, each A4, each holding its own words.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QPdfDocument>
#include <QPdfSelection>

#include "chinese_texts.h"
#include "services/pdf_word_book/pdf_printing_component.h"
#include "services/pdf_word_book/pdf_word_book_html.h"
#include "task_outcome.h"
#include "web_engine_setup.h"

namespace corvanta {
namespace {

const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

// A4 in points.
constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;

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

struct Rendered {
    std::unique_ptr<QPdfDocument> document;
    QByteArray bytes;
    std::unique_ptr<QBuffer> buffer;
};

Rendered render(const QString& html) {
    Rendered rendered;
    const auto outcome =
        test::awaitOutcome(pdfPrintingComponent()->convertHtml(html), std::chrono::seconds(60));
    if (outcome.error || !outcome.value) {
        ADD_FAILURE() << "the render failed";
        return rendered;
    }
    rendered.bytes = *outcome.value;
    rendered.buffer = std::make_unique<QBuffer>(&rendered.bytes);
    rendered.buffer->open(QIODevice::ReadOnly);
    rendered.document = std::make_unique<QPdfDocument>();
    rendered.document->load(rendered.buffer.get());
    return rendered;
}

QString pageText(QPdfDocument& document, int page) {
    // Extracted text may break lines anywhere, so compare without white space; the CJK faces
    // map some ideographs back to their compatibility forms (日 as the Kangxi radical), which
    // NFKC folds again.
    QString text = document.getAllText(page).text().normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString compact(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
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

    static void expectA4(QPdfDocument& document) {
        for (int page = 0; page < document.pageCount(); ++page) {
            const QSizeF size = document.pagePointSize(page);
            EXPECT_NEAR(size.width(), kA4Width, 1.0) << "page " << page;
            EXPECT_NEAR(size.height(), kA4Height, 1.0) << "page " << page;
        }
    }
};

TEST_F(PdfWordBookRender, theTableBookHasThePaginationsPagesAndWords) {
    ASSERT_TRUE(kWebEngineInitialised);
    const QList<WordData> words = bookWords();
    const auto pages = PdfWordBookHtml::paginateDictationTablePages(words);
    ASSERT_GE(pages.size(), 3);
    Rendered rendered = render(build(PdfWordBookLayout::dictationTable, words));
    ASSERT_TRUE(rendered.document);
    ASSERT_EQ(rendered.document->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(rendered.document->pageCount(), pages.size());
    expectA4(*rendered.document);
    for (int page = 0; page < pages.size() && page < rendered.document->pageCount(); ++page) {
        const QString text = pageText(*rendered.document, page);
        EXPECT_TRUE(text.contains(QStringLiteral("日常英语"))) << "page " << page;
        for (const WordData& word : pages.at(page)) {
            EXPECT_TRUE(text.contains(compact(word.word)))
                << word.word.toStdString() << " on page " << page;
        }
    }
    // The Chinese meanings come out as text, not as missing glyphs.
    EXPECT_TRUE(pageText(*rendered.document, 0).contains(QStringLiteral("苹果")));
}

TEST_F(PdfWordBookRender, theCardBookHasThePaginationsPagesAndWords) {
    ASSERT_TRUE(kWebEngineInitialised);
    QList<WordData> words = bookWords();
    words.append(bookWords());
    const auto pages = PdfWordBookHtml::paginateCardPages(words);
    ASSERT_GE(pages.size(), 2);
    Rendered rendered = render(build(PdfWordBookLayout::wordCards, words));
    ASSERT_TRUE(rendered.document);
    ASSERT_EQ(rendered.document->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(rendered.document->pageCount(), pages.size());
    expectA4(*rendered.document);
    for (int page = 0; page < pages.size() && page < rendered.document->pageCount(); ++page) {
        const QString text = pageText(*rendered.document, page);
        for (const auto& column : {pages.at(page).left, pages.at(page).right}) {
            for (const PdfWordBookCardEntry& entry : column) {
                EXPECT_TRUE(text.contains(compact(entry.word.word)))
                    << entry.word.word.toStdString() << " on page " << page;
            }
        }
    }
}

// GIVEN a document whose script would replace its text WHEN it is rendered locally THEN the
// script never runs: the printed page keeps the document's own text.
TEST_F(PdfWordBookRender, scriptsInTheDocumentDoNotRun) {
    ASSERT_TRUE(kWebEngineInitialised);
    Rendered rendered = render(QStringLiteral(
        "<!doctype html><html><body><p id=\"t\">STATICTEXT</p><script>"
        "document.getElementById('t').textContent='SCRIPTRAN';</script></body></html>"));
    ASSERT_TRUE(rendered.document);
    ASSERT_EQ(rendered.document->status(), QPdfDocument::Status::Ready);
    const QString text = pageText(*rendered.document, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("STATICTEXT")));
    EXPECT_FALSE(text.contains(QStringLiteral("SCRIPTRAN")));
}

}  // namespace
}  // namespace corvanta
