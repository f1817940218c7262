// The module's entry against the stand-in backend: the wrong-words page's batch PDF opens the
// word book page with the two chosen words as cards, the scripted save dialog saves the
// stand-in's PDF, a cancelled save says so, and with the stand-in failing the book is rendered
// locally and saved, its pages read back with QtPdf.
#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>

#include "app_end_to_end.h"
#include "l10n/uii18n.h"
#include "scripted_file_dialogs.h"
#include "services/backup/file_dialogs.h"
#include "toast_texts.h"
#include "web_engine_setup.h"

namespace corvanta {
namespace {

const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfWordBookEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
        ASSERT_TRUE(folder.isValid());
        setFileDialogs(dialogs);
    }
    void TearDown() override {
        setFileDialogs(nullptr);
        AppEndToEnd::TearDown();
    }

    QObject* bookController() const {
        QQuickItem* page = shownOne(QStringLiteral("pdf-word-book-scaffold"));
        return page ? page->property("controller").value<QObject*>() : nullptr;
    }

    // Taps the first page's download button until the export has started (a tap can be lost
    // under load).
    void download() {
        testing::clearToasts();
        ASSERT_TRUE(waitFor([&] {
            QObject* controller = bookController();
            return controller && !controller->property("exporting").toBool();
        }));
        bool started = false;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            click(QStringLiteral("pdf-word-book-download-0"));
            started =
                waitFor([&] { return bookController()->property("exporting").toBool(); }, 5000);
        }
        ASSERT_TRUE(started);
    }

    QTemporaryDir folder;
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs =
        std::make_shared<testing::ScriptedFileDialogs>();
};

TEST_F(PdfWordBookEndToEnd, theBatchPdfSavesTheServersBookACancelAndALocalRender) {
    ASSERT_TRUE(kWebEngineInitialised);
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    window->resize(1280, 860);
    go(QStringLiteral("/home/words-card"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-grid")); }, 30000))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(0));
    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(1));
    // THEN the word book shows the two chosen wrong words as cards (a tap lost under load is
    // made again)
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        if (shown(QStringLiteral("wrong-words-export-selected"))) {
            click(QStringLiteral("wrong-words-export-selected"));
        }
        opened =
            waitFor([&] { return shown(QStringLiteral("pdf-word-book-preview-page-0")); }, 20000);
    }
    if (!opened) {
        screenshot(QStringLiteral("pdf_word_book_e2e_not_opened.png"));
    }
    ASSERT_TRUE(opened) << location().toStdString();
    ASSERT_TRUE(
        waitFor([&] { return !shown(QStringLiteral("pdf-word-book-generating-loading")); }));
    const QStringList texts = testing::visibleTexts(*window);
    EXPECT_TRUE(texts.contains(QStringLiteral("library")));
    EXPECT_TRUE(texts.contains(QStringLiteral("pilot")));
    EXPECT_FALSE(texts.contains(QStringLiteral("baggage")));
    EXPECT_TRUE(shown(QStringLiteral("pdf-word-book-mode-picker")));
    screenshot(QStringLiteral("pdf_word_book_e2e_cards_wide.png"));

    // WHEN the learner downloads THEN the stand-in's PDF is saved where the dialog said
    dialogs->savePath = folder.filePath(QStringLiteral("server.pdf"));
    ASSERT_NO_FATAL_FAILURE(download());
    ASSERT_TRUE(waitFor(
        [&] {
            return testing::toastTexts().contains(
                UiI18n::tr(QStringLiteral("pdf.download.started")));
        },
        30000));
    EXPECT_TRUE(fileBytes(dialogs->savePath).contains("Corvanta demo word book"));
    EXPECT_TRUE(dialogs->suggestedNames.last().endsWith(QStringLiteral(".pdf")));

    // WHEN the next save dialog is cancelled THEN the learner is told so
    dialogs->savePath.clear();
    ASSERT_NO_FATAL_FAILURE(download());
    ASSERT_TRUE(waitFor(
        [&] {
            return testing::toastTexts().contains(
                UiI18n::tr(QStringLiteral("common.download.cancelled")));
        },
        30000));

    // WHEN the stand-in fails THEN the book is rendered here and saved: one A4 page with both
    // words
    ASSERT_FALSE(
        server.configureWordBookPdf(R"({"mode":"error","msg":"render failed"})").isEmpty());
    dialogs->savePath = folder.filePath(QStringLiteral("local.pdf"));
    ASSERT_NO_FATAL_FAILURE(download());
    ASSERT_TRUE(waitFor(
        [&] {
            return testing::toastTexts().contains(
                UiI18n::tr(QStringLiteral("pdf.download.started")));
        },
        60000))
        << testing::toastTexts().toStdString();
    QByteArray local = fileBytes(dialogs->savePath);
    ASSERT_TRUE(local.startsWith("%PDF-"));
    EXPECT_FALSE(local.contains("Corvanta demo word book"));
    QBuffer buffer(&local);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(document.pageCount(), 1);
    const QString pageText = document.getAllText(0).text();
    EXPECT_TRUE(pageText.contains(QStringLiteral("library")));
    EXPECT_TRUE(pageText.contains(QStringLiteral("pilot")));
    EXPECT_NEAR(document.pagePointSize(0).width(), 595.28, 1.0);

    window->resize(760, 900);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("pdf-word-book-mobile-bottom-bar")); }));
    screenshot(QStringLiteral("pdf_word_book_e2e_cards_narrow.png"));
}

}  // namespace
}  // namespace corvanta
