// The history page in QML over a controller on fakes: it loads without a warning, wide and
// narrow, before a section is picked and with one applied, with screenshots.
#include "pages/history/history_page_controller.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "eventually.h"
#include "fake_timers.h"
#include "memory_preference_store.h"
#include "qml_test_helpers.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using testing::FakeTimers;

// The page takes its controller from the name `given`, so each test must set that context property
// before it opens the window.
const QByteArray kWindow = testing::overlayWindowSource(
    "Corvanta.History", "HistoryPage { givenController: given }", QSize(1400, 800));

TestData lesson() {
    TestData test;
    test.id = QStringLiteral("s0");
    test.name = QStringLiteral("Lesson 1");
    // Agrees with the entries made below: the words have 1, 2 and 3 answers, six in all, of which
    // two are "wrd", and 4 of 6 is 66.67 percent.
    test.correctRate = "66.67";
    for (int i = 0; i < 3; ++i) {
        WordData word;
        word.word = QStringLiteral("word%1").arg(i);
        word.transStr = QStringLiteral("单词");
        word.practiced = true;
        word.correct = i == 0;
        for (int n = 0; n < i + 1; ++n) {
            InputHistory entry;
            entry.timeSeconds = 1700000000 - n;
            // The newest answer, n = 0, is wrong for every word but the first; older ones are
            // right. That fits `correct`, which is true for the first word only.
            entry.value = n == 0 && i > 0 ? QStringLiteral("wrd") : word.word;
            word.inputHistory.append(entry);
        }
        test.wordsData.append(word);
    }
    return test;
}

// The view and the engine are declared after the controller and so are destroyed before it, which
// keeps the controller alive for as long as QML can refer to it.
class HistoryPageView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        // Lets the engine find QML modules in the resources built into the test; the window's
        // source imports one by name.
        engine.addImportPath(QStringLiteral("qrc:/"));
        PracticeDataAccountScope::bind(QStringLiteral("learner@example.com"));
        // Only what loading and picking need is filled in. A test that plays a word, adds words or
        // lets a load fail has to set those members as well.
        HistoryPageDependencies d;
        d.signedIn = [] { return true; };
        d.loadCatalog = []() -> QCoro::Task<std::shared_ptr<const QList<DictationCorpusCatalog>>> {
            DictationCorpusCatalog corpus;
            corpus.corpusName = QStringLiteral("book");
            corpus.corpusLabel = QStringLiteral("Everyday English Words");
            DictationChapterCatalog chapter;
            chapter.chapter.chapterName = QStringLiteral("Unit 1");
            chapter.sections.append({0, lesson()});
            corpus.chapters.append(chapter);
            co_return std::make_shared<const QList<DictationCorpusCatalog>>(
                QList<DictationCorpusCatalog>{corpus});
        };
        // Ignores its arguments and answers with the same lesson, so these tests say nothing about
        // which section was asked for.
        d.loadSelection = [](QString, int, int) -> QCoro::Task<std::optional<DictationSelection>> {
            DictationSelection selection;
            selection.test = lesson();
            co_return selection;
        };
        // Picks the first section at once, without a dialog, so showPicker can be called with no
        // item.
        d.choose = [](QQuickItem*, HistoryPickerTree, HistoryPickerChoice)
            -> QCoro::Task<std::optional<HistoryPickerChoice>> {
            co_return HistoryPickerChoice{0, 0, 0};
        };
        d.preferences = &store;
        d.timers = timers.timers();
        controller = std::make_unique<HistoryPageController>(d);
        // The books are loaded before any window opens, so the page starts at the invitation to
        // pick a section and not in its loading state.
        test::awaitOutcome(controller->loadCorpora());
    }
    // Also runs when an assertion has ended the test early, so the window is closed before the
    // fixture's members are destroyed.
    void TearDown() override { view.close(); }

    FakeTimers timers;
    MemoryPreferenceStore store;
    std::unique_ptr<HistoryPageController> controller;
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(HistoryPageView, showsTheInvitationAndThenTheSectionsTable) {
    engine.rootContext()->setContextProperty(QStringLiteral("given"), controller.get());
    // Created before the window, so that warnings given while the page loads are collected too.
    testing::QmlWarningCollector warnings(&engine);
    // The order of the widths matters. Both passes share one controller: the wide one starts
    // without a section and picks one, and the narrow one opens with that section already applied,
    // which is why each waits for a different first item.
    for (int width : {1400, 700}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(view.open(engine, kWindow, width,
                              width == 1400 ? "history-selection-empty-hero" : "history-table-header"));
        if (width == 1400) {
            test::awaitOutcome(controller->showPicker(nullptr));
            timers.advance(HistoryPageController::kApplyDelay.count());
            ASSERT_EVENTUALLY(!controller->generating(), 5000);
        }
        // The table replaces the invitation some time after the controller is done, so the header
        // is waited for before the items below are looked up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown("history-table-header"); }, 5000));
        // Row names join the word and its number in the list, so the second word, word1, is
        // word1#2.
        EXPECT_TRUE(view.shown(QStringLiteral("history-row-word1#2")));
        EXPECT_TRUE(view.shown(QStringLiteral("history-word-range-select")));
        // The source text is dropped in a narrow window: present at 1400, absent at 700.
        EXPECT_EQ(view.shown(QStringLiteral("history-source-text")), width > 900);
        testing::saveScreenshot(*view.window(), QStringLiteral("history_page_%1.png").arg(width),
                                300);
        view.close();
    }
    // Checked once after both passes, so a warning from either width fails the test.
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The text item under root that holds the text.
QQuickItem* textItemUnder(QQuickItem* root, const QString& text) {
    // The whole text must be equal, so a title cut short in the property itself or joined with
    // other text is not found.
    if (root->inherits("QQuickText") && root->property("text").toString() == text) {
        return root;
    }
    // Searches depth first and returns the first match, so the caller should pass a root under
    // which the text occurs once.
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = textItemUnder(child, text)) {
            return found;
        }
    }
    return nullptr;
}

// The header cell of the table that holds the item.
QQuickItem* headerCellOf(QQuickItem* item) {
    // Climbs from the item through its parents. It ends with null if none of them is a header
    // cell, and the caller asserts on that.
    while (item && !item->objectName().startsWith(QStringLiteral("p-data-table-header-cell-"))) {
        item = item->parentItem();
    }
    return item;
}

TEST_F(HistoryPageView, theSortableHeadersKeepTitleAndButtonsApartInsideTheirColumns) {
    // English titles are long: "Practice repeats" does not fit its column with both buttons.
    const AppLocale english{QStringLiteral("en"), {}, {}};
    LocaleController::instance()->setLocale(english);
    // The texts must be in place before the window opens, since the titles are looked up below by
    // their English wording.
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(english)).error);
    // The texts are shared by the whole process. The guard loads the Chinese ones again even when
    // an assertion leaves the test early, so later tests don't find English.
    const auto chineseAgain = qScopeGuard([] { test::awaitOutcome(test::loadChineseTexts()); });
    engine.rootContext()->setContextProperty(QStringLiteral("given"), controller.get());
    ASSERT_TRUE(view.open(engine, kWindow, 1280, "history-selection-empty-hero"));
    test::awaitOutcome(controller->showPicker(nullptr));
    timers.advance(HistoryPageController::kApplyDelay.count());
    ASSERT_EVENTUALLY(!controller->generating(), 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown("history-row-word1#2"); }, 5000));
    // Both pinned right, so that they are on screen in the picture.
    QQuickItem* table = view.item(QStringLiteral("history-table"));
    ASSERT_TRUE(table);
    // Pinning changes the table's columns, so header items are fetched only after the frames below
    // and not before.
    table->setProperty("practiceCountColumnFrozen", true);
    table->setProperty("correctRateColumnFrozen", true);
    // The columns are made again once the table knows its width.
    ASSERT_TRUE(testing::waitForFrame(*view.window()));
    ASSERT_TRUE(testing::waitForFrame(*view.window()));
    const struct {
        const char* title;
        const char* sort;
        const char* lock;
    } headers[] = {{"common.number.practice.sessions", "history-sort-count", "history-column-lock-count"},
                   {"common.accuracy", "history-sort-rate", "history-column-lock-rate"}};
    for (const auto& header : headers) {
        SCOPED_TRACE(header.lock);
        QQuickItem* sort = view.item(QLatin1String(header.sort));
        QQuickItem* lock = view.item(QLatin1String(header.lock));
        ASSERT_TRUE(sort && lock);
        // The cell is found from the lock button and the title is then searched inside it, so the
        // same words elsewhere in the window can't be taken for the title.
        QQuickItem* cell = headerCellOf(lock);
        ASSERT_TRUE(cell);
        QQuickItem* title = textItemUnder(cell, UiI18n::tr(QLatin1String(header.title)));
        ASSERT_TRUE(title);
        // All four rectangles are in scene coordinates, so they can be compared although the items
        // have different parents.
        const QRectF column = testing::drawnSceneRect(cell);
        const QRectF drawnTitle = testing::drawnSceneRect(title);
        const QRectF drawnSort = testing::drawnSceneRect(sort);
        const QRectF drawnLock = testing::drawnSceneRect(lock);
        EXPECT_TRUE(column.contains(drawnTitle));
        EXPECT_TRUE(column.contains(drawnSort));
        EXPECT_TRUE(column.contains(drawnLock));
        // Neighbours are compared in pairs: the title with the sort button, and the sort button
        // with the lock.
        EXPECT_FALSE(drawnTitle.intersects(drawnSort));
        EXPECT_FALSE(drawnSort.intersects(drawnLock));
    }
    testing::saveScreenshot(*view.window(), QStringLiteral("history_page_english_headers.png"), 300);
}

}  // namespace
}  // namespace corvanta
