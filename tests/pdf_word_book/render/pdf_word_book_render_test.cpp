// The local render in the real web engine: books of both layouts with Chinese and long content
// come back as PDFs whose pages are the pagination's, each A4, each holding its own words. The
// stand-in backend's export renders the same book alike: the downloaded sheet and the locally
// saved one have the same pages, words, fonts and table rules, where the preview draws them.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>

#include "chinese_texts.h"
#include "devserver_fixture.h"
#include "no_frames.h"
#include "pdf_read_back.h"
#include "scripted_file_dialogs.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/backup/file_dialogs.h"
#include "services/network/wire_network_client.h"
#include "services/pdf_word_book/pdf_printing_component.h"
#include "services/pdf_word_book/pdf_word_book_export.h"
#include "services/pdf_word_book/pdf_word_book_html.h"
#include "task_outcome.h"
#include "web_engine_setup.h"
#include "widgets/app_processing_controller.h"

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

// The table's horizontal rules on a page drawn at `dotsPerMm`, from the top, in millimetres: rows
// where the border colour runs across most of the page's content width.
QList<double> tableRulesMm(const QImage& page, double dotsPerMm) {
    QList<double> rules;
    const int left = qRound(15 * dotsPerMm);
    const int right = qRound(195 * dotsPerMm);
    int run = -1;
    for (int y = 0; y < page.height(); ++y) {
        int grey = 0;
        for (int x = left; x < right; ++x) {
            const QColor colour = page.pixelColor(x, y);
            // The border's cool grey (#b9c0c9), not the heading row's green fill.
            grey += colour.red() < 235 && colour.red() > 120 &&
                    std::abs(colour.red() - colour.green()) < 20 &&
                    std::abs(colour.green() - colour.blue()) < 20;
        }
        const bool rule = grey > (right - left) * 8 / 10;
        if (rule && run < 0) {
            run = y;
        } else if (!rule && run >= 0) {
            rules.append((run + y - 1) / 2.0 / dotsPerMm);
            run = -1;
        }
    }
    return rules;
}

// GIVEN a table book with Chinese meanings and a long phrase WHEN the stand-in backend exports it
// and the local print renders it THEN both PDFs have the pagination's pages, each word and its
// Chinese meaning on its page, the CJK face embedded, and on page 1 the same table rules, at the
// millimetres where the preview draws its rows.
TEST_F(PdfWordBookRender, theDownloadedBookIsTheSheetThePreviewShows) {
    ASSERT_TRUE(kWebEngineInitialised);
    testing::DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    QTemporaryDir folder;
    auto dialogs = std::make_shared<testing::ScriptedFileDialogs>();
    dialogs->savePath = folder.filePath(QStringLiteral("downloaded.pdf"));
    setFileDialogs(dialogs);
    AppProcessingController processing{std::make_shared<testing::NoFrames>(), qtTimerFactory()};
    PdfWordBookExportOptions options;
    options.makeClient = [&server] {
        auto* network = new WireNetworkClient(QSslCertificate::fromPath(server.caFile()), nullptr);
        return new BackendHttpClient(network, BackendCrypto(), server.baseUrl());
    };
    options.processing = &processing;

    const QList<WordData> words = bookWords();
    const QString html = build(PdfWordBookLayout::dictationTable, words);
    const auto exported = test::awaitOutcome(
        downloadPdfWordBook(QStringLiteral("book.pdf"), html, options), std::chrono::seconds(120));
    setFileDialogs(nullptr);
    ASSERT_FALSE(exported.error);
    ASSERT_TRUE(exported.value && *exported.value);
    QFile saved(dialogs->savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray downloaded = saved.readAll();
    const auto rendered =
        test::awaitOutcome(pdfPrintingComponent()->convertHtml(html), std::chrono::seconds(60));
    ASSERT_TRUE(rendered.value);
    const QByteArray local = *rendered.value;

    const QList<QList<WordData>> pages = PdfWordBookHtml::paginateDictationTablePages(words);
    for (const auto& [label, pdf] :
         {std::pair{"downloaded", downloaded}, std::pair{"local", local}}) {
        SCOPED_TRACE(label);
        const testing::PdfReadBack book = testing::readPdf(pdf);
        ASSERT_TRUE(book.loaded);
        EXPECT_EQ(book.pageCount(), pages.size());
        EXPECT_TRUE(book.allA4());
        for (qsizetype page = 0; page < pages.size() && page < book.pageCount(); ++page) {
            for (const WordData& word : pages.at(page)) {
                // The first run of Chinese in the meaning, as the page prints it.
                const QString chinese =
                    QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]+"))
                        .match(word.transStr)
                        .captured();
                EXPECT_TRUE(book.pageHolds(page, word.word)) << word.word.toStdString();
                EXPECT_TRUE(!chinese.isEmpty() && book.pageHolds(page, chinese))
                    << word.word.toStdString();
            }
            EXPECT_TRUE(book.pageHolds(page, QStringLiteral(">>第一章>>")))
                << "the header's path on page " << page;
        }
        // The Chinese is drawn with an embedded CJK face, not left to the reader's fonts.
        EXPECT_TRUE(pdf.contains("/FontFile"));
        EXPECT_TRUE(pdf.contains("CJK"));
    }

    constexpr double kDotsPerMm = 4;
    const QImage downloadedPage = testing::renderPdfPage(downloaded, 0, kDotsPerMm);
    const QImage localPage = testing::renderPdfPage(local, 0, kDotsPerMm);
    downloadedPage.save(QStringLiteral("pdf_word_book_downloaded_page1.png"));
    localPage.save(QStringLiteral("pdf_word_book_local_page1.png"));
    const QList<double> downloadedRules = tableRulesMm(downloadedPage, kDotsPerMm);
    const QList<double> localRules = tableRulesMm(localPage, kDotsPerMm);
    ASSERT_EQ(downloadedRules.size(), localRules.size());
    for (qsizetype i = 0; i < localRules.size(); ++i) {
        EXPECT_NEAR(downloadedRules[i], localRules[i], 0.5) << "rule " << i;
    }
    // The preview's geometry: the table starts under 15 mm of padding, the 35 mm header and a
    // 3 mm gap; its heading row is 8 mm, each word row 15 mm.
    const double preview[] = {53, 61, 76, 91, 106, 121};
    ASSERT_GE(localRules.size(), qsizetype(std::size(preview)));
    for (std::size_t i = 0; i < std::size(preview); ++i) {
        EXPECT_NEAR(localRules[qsizetype(i)], preview[i], 1.0) << "rule " << i;
    }
}

}  // namespace
}  // namespace corvanta
