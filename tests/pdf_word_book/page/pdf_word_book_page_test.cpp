// The word book page in QML: opened with a ready word list it shows the side panel with the
// mode cards beside the table preview, switches to the card preview, puts the controls in a bar
// at 900 logical pixels and below, and tells the controller when the preview has been drawn.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "chinese_texts.h"
#include "eventually.h"
#include "pages/pdf_word_book/pdf_word_book_controller.h"
#include "pages/pdf_word_book/pdf_word_book_page_installer.h"
#include "pages/pdf_word_book/pdf_word_book_preview_model.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// The route key here is the one givenOpening assigns and TearDown drops, so the three must change
// together. The object name "page" is how controller() finds the page. The window starts at 1280,
// above the 900 limit, so the first layout is the wide one.
const QByteArray kPage = R"(
import QtQuick
import Corvanta.PdfWordBook
Window {
    width: 1280
    height: 900
    visible: true
    PdfWordBookPage {
        objectName: "page"
        anchors.fill: parent
        routeState: ({ pageKey: "pdf-page-1" })
    }
}
)";

// Numbering starts at 1: readyWords(3) gives word1 to word3. The meanings use full-width
// parentheses, which the first test needs to tell the table's text from the cards'.
QList<WordData> readyWords(int count) {
    QList<WordData> words;
    for (int i = 0; i < count; ++i) {
        WordData word;
        word.word = QStringLiteral("word%1").arg(i + 1);
        word.phonetic = QStringLiteral("/wɜːd/");
        word.transStr = QStringLiteral("n. 单词（%1）").arg(i + 1);
        words.append(word);
    }
    return words;
}

class PdfWordBookPageView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
    }

    // Has to run before the window opens. The order inside matters too: assignPending receives
    // only the route key, so the opening must already be pending.
    void givenOpening(int words) {
        PdfWordBookOpening opening;
        opening.wrongOnly = true;
        opening.initialContent =
            PdfWordBookInitialContent{readyWords(words), QStringLiteral("错词汇总"),
                                      QStringLiteral("错词汇总"), QStringLiteral("3个错词")};
        PdfWordBookPageRequests::instance().setPending(
            std::make_shared<const PdfWordBookOpening>(std::move(opening)));
        PdfWordBookPageRequests::instance().assignPending(QStringLiteral("pdf-page-1"));
    }
    // The requests object is shared by the whole process, so the entry is dropped after each test,
    // also when an ASSERT ended the body early.
    void TearDown() override { PdfWordBookPageRequests::instance().drop("pdf-page-1"); }

    PdfWordBookController* controller() const {
        return window.item("page")->property("controller").value<PdfWordBookController*>();
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and QML items must not outlive their engine.
    QQmlEngine engine;
    testing::QmlSourceWindow window;
};

TEST_F(PdfWordBookPageView, showsTheReadyWordsAsTablePagesThenCardsAndTheBarWhenNarrow) {
    givenOpening(3);
    engine.addImportPath(QStringLiteral("qrc:/"));
    ASSERT_TRUE(window.open(engine, kPage, 1280, "pdf-word-book-preview-page-0", 900));
    PdfWordBookController* book = controller();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->screen(), PdfWordBookController::Screen::Content);
    EXPECT_TRUE(window.shown("pdf-word-book-mode-picker"));
    EXPECT_TRUE(window.shown("pdf-word-book-wrong-only-control"));
    EXPECT_FALSE(window.shown("pdf-word-book-mobile-bottom-bar"));
    // Three words fit on one page, so a second page would mean the pagination had split too early.
    EXPECT_FALSE(window.shown("pdf-word-book-preview-page-1"));
    // The words show as plain text in the table.
    const QStringList texts = testing::visibleTexts(*window.window());
    EXPECT_TRUE(texts.contains("word1"));
    EXPECT_TRUE(texts.contains(QStringLiteral("n. 单词（1）")));
    testing::saveScreenshot(*window.window(), "pdf_word_book_table_wide.png", 200);

    book->setLayout(PdfWordBookLayout::wordCards);
    ASSERT_EVENTUALLY(window.shown("pdf-word-card-number-2"), 5000);
    // The cards print half-width parentheses where the table keeps the full-width ones, so this
    // match cannot come from table text left on screen.
    EXPECT_TRUE(testing::visibleTexts(*window.window()).contains(QStringLiteral("n. 单词(1)")));
    testing::saveScreenshot(*window.window(), "pdf_word_book_cards_wide.png", 200);

    // 900 is the inclusive edge of the narrow layout, as isMobileWidth(900) below confirms. The
    // new layout may arrive later than the resize call, hence the polling.
    window.window()->resize(900, 900);
    ASSERT_EVENTUALLY(window.shown("pdf-word-book-mobile-bottom-bar"), 5000);
    EXPECT_FALSE(window.shown("pdf-word-book-mode-picker"));
    testing::saveScreenshot(*window.window(), "pdf_word_book_cards_narrow.png", 200);
    window.close();
}

TEST_F(PdfWordBookPageView, fromThreePagesTheListIsLazy) {
    givenOpening(30);
    engine.addImportPath(QStringLiteral("qrc:/"));
    ASSERT_TRUE(window.open(engine, kPage, 1280, "pdf-word-book-preview-page-0", 900));
    EXPECT_TRUE(window.shown("pdf-word-book-preview-list"));
    EXPECT_EQ(controller()->previewPages().size(), 3);
    window.close();
}

TEST(PdfWordBookPreviewGeometry, pagesAndPanels) {
    // An A4 sheet at 96 dots per inch: 210 / 25.4 * 96 = 793.70 wide and 297 / 25.4 * 96 = 1122.52
    // high.
    EXPECT_NEAR(PdfWordBookPreviewModel::kPageWidth, 793.7007874015749, 1e-9);
    EXPECT_NEAR(PdfWordBookPreviewModel::kPageHeight, 1122.5196850393702, 1e-9);
    // Narrower than a page and its margins: the pages shrink to the width, down to a quarter.
    EXPECT_DOUBLE_EQ(PdfWordBookPreviewModel::contentWidth(600), 600);
    // 837.70 is the page width plus a margin of 22 on both sides, so 600 gives a scale of about
    // 0.716.
    EXPECT_NEAR(PdfWordBookPreviewModel::fitScale(600), 600 / 837.7007874015749, 1e-9);
    EXPECT_DOUBLE_EQ(PdfWordBookPreviewModel::fitScale(1200), 1);
    // 100 / 837.70 is about 0.12, below the floor of 0.25, so the content stays 209.43 wide and
    // exceeds the space given.
    EXPECT_NEAR(PdfWordBookPreviewModel::contentWidth(100), 837.7007874015749 / 4, 1e-9);
    EXPECT_DOUBLE_EQ(PdfWordBookPreviewModel::contentWidth(1200), 1200);
    // Two pages need three gaps of 22, above, between and below: 2245.04 + 66 = 2311.04.
    EXPECT_NEAR(PdfWordBookPreviewModel::eagerHeight(2), 2 * 1122.5196850393702 + 3 * 22, 1e-9);
    EXPECT_TRUE(PdfWordBookController::isMobileWidth(900));
    EXPECT_FALSE(PdfWordBookController::isMobileWidth(901));
    EXPECT_DOUBLE_EQ(PdfWordBookController::sidePanelWidth(2000), 350);
    EXPECT_DOUBLE_EQ(PdfWordBookController::sidePanelWidth(1000), 320);
}

}  // namespace
}  // namespace corvanta
