// The module's entry against the stand-in backend, every saved book read back with QtPdf:
// - a dictated section's completion summary exports its wrong words to the word book, saved
//   from the stand-in;
// - the wrong-words page's batch PDF opens the word book with the two chosen words as cards,
//   the scripted save dialog saves the stand-in's PDF, a cancelled save says so, and with the
//   stand-in failing the book is rendered locally and saved;
// - on "/home/pdf-word-book" the section selector and the mode cards decide what the preview
//   and the saved book hold, and the saved books outlast a restart.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "app_end_to_end.h"
#include "l10n/uii18n.h"
#include "pdf_read_back.h"
#include "scripted_file_dialogs.h"
#include "services/backup/file_dialogs.h"
#include "services/storage/app_directories.h"
#include "toast_texts.h"
#include "web_engine_setup.h"
#include "word_book_end_to_end.h"

namespace corvanta {
namespace {

const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

const QString kBook = QStringLiteral("everyday-english-words");
const QString kBookLabel = QStringLiteral("Everyday English Words");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfWordBookEndToEnd : public WordBookEndToEnd<AppEndToEnd> {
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

    // The calls the stand-in's export has had, oldest first.
    QJsonArray exportCalls() {
        return QJsonDocument::fromJson(server.configureWordBookPdf("{}"))
            .object()
            .value(QStringLiteral("calls"))
            .toArray();
    }

    // Picks a section of the demo book in the word book's section selector, opened by `opener`.
    void pickDemoSection(const QString& opener, int chapter, int section) {
        for (int attempt = 0; attempt < 3 && !historyPickerState(); ++attempt) {
            click(opener);
            waitFor([&] { return historyPickerState() != nullptr; }, 5000);
        }
        QObject* picker = historyPickerState();
        ASSERT_TRUE(picker) << opener.toStdString();
        const int book = picker->property("bookLabels").toStringList().indexOf(kBookLabel);
        ASSERT_GE(book, 0)
            << picker->property("bookLabels").toStringList().join(u',').toStdString();
        ASSERT_NO_FATAL_FAILURE(pickInDataSelector(QStringLiteral("words.text"), book));
        ASSERT_NO_FATAL_FAILURE(pickInDataSelector(QStringLiteral("chapter.text"), chapter));
        ASSERT_NO_FATAL_FAILURE(pickInDataSelector(QStringLiteral("section.actions"), section));
        EXPECT_EQ(picker->property("sectionIndex").toInt(), section);
        clickSettled(QStringLiteral("word-book-data-selector-confirm"));
        ASSERT_TRUE(waitFor([&] { return !historyPickerState(); }));
    }

    // The demo book among the learner's configured word books, as its row in "corpus_info";
    // its chapters are fetched when the catalogue is first read.
    void givenTheDemoBookConfigured() {
        ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
        Json row = Json::object();
        row["corpus_name"] = kBook.toStdString();
        row["corpus_label"] = kBookLabel.toStdString();
        row["type"] = "word";
        row["language"] = "english";
        PracticeDataStorage storage;
        ASSERT_TRUE(test::awaitOutcome(
                        storage.saveField(QStringLiteral("corpus_info"), Json::array({row}), true))
                        .value.value_or(false));
        PracticeDataStorage::notifyCorpusDataReplaced();
    }

    // The page on a narrow window, its controls in the bar above the preview.
    void narrowScreenshot(const QString& fileName) {
        window->resize(760, 900);
        ASSERT_TRUE(
            waitFor([&] { return shown(QStringLiteral("pdf-word-book-mobile-bottom-bar")); }));
        screenshot(fileName);
    }

    QStringList previewTexts() const { return testing::visibleTexts(*window); }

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
    const ::testing::AssertionResult opened = openChosenWrongWordsBook();
    if (!opened) {
        screenshot(QStringLiteral("pdf_word_book_e2e_not_opened.png"));
    }
    ASSERT_TRUE(opened);
    const QStringList texts = testing::visibleTexts(*window);
    EXPECT_TRUE(texts.contains(QStringLiteral("library")));
    EXPECT_TRUE(texts.contains(QStringLiteral("pilot")));
    EXPECT_FALSE(texts.contains(QStringLiteral("baggage")));
    EXPECT_TRUE(shown(QStringLiteral("pdf-word-book-mode-picker")));
    screenshot(QStringLiteral("pdf_word_book_e2e_cards_wide.png"));

    // WHEN the learner downloads THEN the stand-in's PDF is saved where the dialog said
    dialogs->savePath = folder.filePath(QStringLiteral("server.pdf"));
    ASSERT_NO_FATAL_FAILURE(download());
    ASSERT_TRUE(waitForBookSaved(30000));
    // The stand-in renders the book as the preview lays it out: its words are on the page.
    const testing::PdfReadBack downloaded = testing::readPdfFile(dialogs->savePath);
    ASSERT_TRUE(downloaded.loaded);
    EXPECT_EQ(downloaded.pageCount(), 1);
    EXPECT_TRUE(downloaded.pageHolds(0, QStringLiteral("library")));
    EXPECT_TRUE(downloaded.pageHolds(0, QStringLiteral("pilot")));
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
    ASSERT_TRUE(waitForBookSaved()) << testing::toastTexts().toStdString();
    const QByteArray local = fileBytes(dialogs->savePath);
    ASSERT_TRUE(local.startsWith("%PDF-"));
    const testing::PdfReadBack rendered = testing::readPdf(local);
    ASSERT_TRUE(rendered.loaded);
    EXPECT_EQ(rendered.pageCount(), 1);
    EXPECT_TRUE(rendered.pageHolds(0, QStringLiteral("library")));
    EXPECT_TRUE(rendered.pageHolds(0, QStringLiteral("pilot")));
    EXPECT_TRUE(rendered.allA4());

    ASSERT_NO_FATAL_FAILURE(narrowScreenshot(QStringLiteral("pdf_word_book_e2e_cards_narrow.png")));
}

// GIVEN the demo account dictating a section of "Everyday English Words" with two wrong answers
// WHEN its completion summary exports to PDF THEN the word book shows that section's two wrong
// words, and not the right ones, in the table preview; the book the stand-in makes of it is
// saved through the save dialog, and its A4 page holds both words.
TEST_F(PdfWordBookEndToEnd, theSummarysPdfShowsTheSectionsWrongWordsAndSavesThem) {
    ASSERT_TRUE(kWebEngineInitialised);
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(kBook, kBookLabel, 1280));
    QStringList wrong;
    ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(2, wrong));
    const QString rightWord = state()->wordList().value(2).word;
    const QList<WordData> wrongWords = state()->wordList().mid(0, 2);
    ASSERT_NO_FATAL_FAILURE(answerTheRestRight(2));
    ASSERT_TRUE(
        waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }, 60000));

    // The summary's export menu has no names for its rows: the PDF row is found by its text.
    const QString pdfRow = UiI18n::tr(QStringLiteral("export.pdf"));
    for (int attempt = 0; attempt < 3 && !testing::visibleTextItem(*window, pdfRow); ++attempt) {
        click(QStringLiteral("dictation-completion-export"));
        waitFor([&] { return testing::visibleTextItem(*window, pdfRow) != nullptr; }, 5000);
    }
    screenshot(QStringLiteral("pdf_word_book_e2e_summary_menu.png"));
    QQuickItem* row = testing::visibleTextItem(*window, pdfRow);
    ASSERT_TRUE(row);
    testing::clickCentre(window.get(), row);
    ASSERT_TRUE(previewShown());
    QObject* controller = bookController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->property("layout").toInt(), 0);
    EXPECT_EQ(controller->property("wordRange").toInt(), 1);
    EXPECT_EQ(controller->property("wordCount").toInt(), 2);
    const QStringList texts = previewTexts();
    EXPECT_TRUE(texts.contains(wrong.value(0))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains(wrong.value(1)));
    EXPECT_FALSE(texts.contains(rightWord));
    screenshot(QStringLiteral("pdf_word_book_e2e_summary_wide.png"));

    const testing::PdfReadBack saved =
        downloadTo(*dialogs, folder.filePath(QStringLiteral("summary.pdf")));
    ASSERT_TRUE(saved.loaded);
    EXPECT_EQ(saved.pageCount(), 1);
    EXPECT_TRUE(saved.allA4());
    EXPECT_TRUE(saved.pageHolds(0, wrong.value(0))) << saved.pageTexts.value(0).toStdString();
    EXPECT_TRUE(saved.pageHolds(0, wrong.value(1)));
    // Each word with its Chinese meaning, as the preview shows it.
    for (const WordData& word : wrongWords) {
        const QString chinese = QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]+"))
                                    .match(word.transStr)
                                    .captured();
        EXPECT_TRUE(!chinese.isEmpty() && saved.pageHolds(0, chinese)) << word.word.toStdString();
    }
    EXPECT_FALSE(saved.pageHolds(0, rightWord));
    // The file is named after the book, chapter and section the page shows.
    const QJsonArray calls = exportCalls();
    ASSERT_EQ(calls.size(), 1);
    const QString fileName = calls.at(0)[QStringLiteral("filename")].toString();
    for (const char* shownName : {"corpusLabel", "previewChapterName", "previewTestName"}) {
        const QString part = controller->property(shownName).toString();
        EXPECT_TRUE(!part.isEmpty() && fileName.contains(part))
            << fileName.toStdString() << " lacks " << shownName;
    }

    ASSERT_NO_FATAL_FAILURE(
        narrowScreenshot(QStringLiteral("pdf_word_book_e2e_summary_narrow.png")));
}

// GIVEN the demo account with the demo book configured, on "/home/pdf-word-book" WHEN a section is
// picked in the selector THEN the preview shows its words and the saved book holds them; WHEN
// another section and the card layout are chosen THEN both follow again; WHEN the app quits and
// starts again THEN the saved books are still there, and the page opens as new, with nothing
// chosen and the table layout.
TEST_F(PdfWordBookEndToEnd, theHomeToolsSelectorDecidesTheBookAndARestartKeepsTheFiles) {
    ASSERT_TRUE(kWebEngineInitialised);
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 860);
    ASSERT_NO_FATAL_FAILURE(givenTheDemoBookConfigured());
    go(QStringLiteral("/home/pdf-word-book"));
    const bool opened = waitFor(
        [&] { return shown(QStringLiteral("pdf-word-book-selection-empty-state")); }, 30000);
    screenshot(QStringLiteral("pdf_word_book_e2e_home_no_selection.png"));
    ASSERT_TRUE(opened) << location().toStdString() << " screen "
                        << (bookController() ? bookController()->property("screen").toInt() : -1);

    // Food and Drink > Meals.
    ASSERT_NO_FATAL_FAILURE(
        pickDemoSection(QStringLiteral("pdf-word-book-selection-empty-state"), 0, 1));
    ASSERT_TRUE(previewShown());
    EXPECT_TRUE(waitFor([&] { return previewTexts().contains(QStringLiteral("noodle")); }));
    EXPECT_FALSE(previewTexts().contains(QStringLiteral("apple")));
    EXPECT_EQ(bookController()->property("previewTestName").toString(), QStringLiteral("Meals"));
    screenshot(QStringLiteral("pdf_word_book_e2e_home_meals_wide.png"));
    const QString documents = AppDirectories::documents();
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString mealsPath = QDir(documents).filePath(QStringLiteral("meals.pdf"));
    const testing::PdfReadBack meals = downloadTo(*dialogs, mealsPath);
    ASSERT_TRUE(meals.loaded);
    EXPECT_TRUE(meals.pageHolds(0, QStringLiteral("noodle")));
    EXPECT_TRUE(meals.pageHolds(0, QStringLiteral("breakfast")));
    EXPECT_FALSE(meals.pageHolds(0, QStringLiteral("apple")));

    // Around Town > Transport, as cards.
    ASSERT_NO_FATAL_FAILURE(
        pickDemoSection(QStringLiteral("pdf-word-book-desktop-data-selector"), 2, 1));
    ASSERT_TRUE(previewShown());
    EXPECT_TRUE(waitFor([&] { return previewTexts().contains(QStringLiteral("bicycle")); }));
    EXPECT_FALSE(previewTexts().contains(QStringLiteral("noodle")));
    for (int attempt = 0; attempt < 3 && bookController()->property("layout").toInt() != 1;
         ++attempt) {
        click(QStringLiteral("pdf-word-book-mode-card-cards"));
        waitFor([&] { return bookController()->property("layout").toInt() == 1; }, 3000);
    }
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("pdf-word-card-number-0")); }));
    screenshot(QStringLiteral("pdf_word_book_e2e_home_transport_cards_wide.png"));
    const QString transportPath = QDir(documents).filePath(QStringLiteral("transport.pdf"));
    const testing::PdfReadBack transport = downloadTo(*dialogs, transportPath);
    ASSERT_TRUE(transport.loaded);
    EXPECT_TRUE(transport.pageHolds(0, QStringLiteral("bicycle")));
    EXPECT_FALSE(transport.pageHolds(0, QStringLiteral("noodle")));
    const QJsonArray calls = exportCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(
        calls.at(0)[QStringLiteral("filename")].toString().contains(QStringLiteral("Meals")));
    const QString transportName = calls.at(1)[QStringLiteral("filename")].toString();
    EXPECT_TRUE(transportName.contains(QStringLiteral("Transport")));
    EXPECT_TRUE(transportName.contains(UiI18n::tr(QStringLiteral("word.cards"))))
        << transportName.toStdString();
    ASSERT_NO_FATAL_FAILURE(
        narrowScreenshot(QStringLiteral("pdf_word_book_e2e_home_transport_cards_narrow.png")));

    ASSERT_NO_FATAL_FAILURE(restartSignedIn(1280, 860));
    const testing::PdfReadBack mealsAgain = testing::readPdfFile(mealsPath);
    ASSERT_TRUE(mealsAgain.loaded);
    EXPECT_EQ(mealsAgain.pageTexts, meals.pageTexts);
    const testing::PdfReadBack transportAgain = testing::readPdfFile(transportPath);
    ASSERT_TRUE(transportAgain.loaded);
    EXPECT_EQ(transportAgain.pageTexts, transport.pageTexts);
    go(QStringLiteral("/home/pdf-word-book"));
    ASSERT_TRUE(waitFor(
        [&] { return shown(QStringLiteral("pdf-word-book-selection-empty-state")); }, 30000))
        << location().toStdString();
    EXPECT_EQ(bookController()->property("layout").toInt(), 0);
    EXPECT_EQ(bookController()->property("wordRange").toInt(), 0);
    screenshot(QStringLiteral("pdf_word_book_e2e_home_after_restart.png"));
}

}  // namespace
}  // namespace corvanta
