/*
 * Loads the real SectionEditPage into a window and checks it together with a live controller. Each
 * test opens a section at a chosen width, then clicks items or calls the controller and looks at
 * the other side for the effect. Items are found by name, and row names end in the word's
 * originalIndex. Effects that pass through bindings or events are polled for, since they need not
 * be visible right after the call. Several tests also collect QML warnings from before the page is
 * created and expect none.
 */
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "eventually.h"
#include "l10n/app_locale.h"
#include "l10n/uii18n.h"
#include "task_outcome.h"
#include "pages/dictation/section_editor/section_edit_controller.h"
#include "qml_module_import.h"
#include "qml_test_helpers.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInput)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SectionEditor)

namespace corvanta {
namespace {

// The indexes 10 to 12 differ from the positions 0 to 2, so "row-11" means the second word. The
// words cover three states: correct without an answer, answered with "banan", and neither.
TestData threeWords() {
    TestData section;
    section.id = QStringLiteral("s1");
    section.name = QStringLiteral("Unit 3");
    const char* texts[] = {"apple", "banana", "cherry"};
    for (int i = 0; i < 3; ++i) {
        WordData word;
        word.originalIndex = 10 + i;
        word.word = QString::fromLatin1(texts[i]);
        word.transStr = QStringLiteral("n. fruit %1").arg(i);
        word.correct = i == 0;
        word.inputValue = i == 1 ? QStringLiteral("banan") : QString();
        word.time = QStringLiteral("2024-03-05 07:08");
        section.wordsData.append(word);
    }
    return section;
}

// The page in an offscreen window, on a controller made here.
class SectionEditPageOnScreen : public ::testing::Test {
protected:
    // The texts are compared in English, so the locale must be loaded first. A fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(AppLocale{QStringLiteral("en"), {}, {}}))
                         .error);
    }

    // The checks in here end only this function when they fail. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that the test stops as well and does not go on with a missing
    // page.
    void open(TestData section, int width) {
        SectionEditRequest request;
        request.section = std::move(section);
        request.save = [this](TestData saved) -> QCoro::Task<> {
            savedSections.append(saved);
            co_return;
        };
        SectionEditEnvironment environment;
        environment.pop = [this](std::optional<TestData>) { ++pops; };
        controller = std::make_unique<SectionEditController>(request, environment);
        engine.addImportPath(QStringLiteral("qrc:/"));
        root = testing::createQmlObjectFromSource(engine, R"(
            import QtQuick
            import Corvanta.SectionEditor
            SectionEditPage { })");
        ASSERT_TRUE(root);
        // The controller is assigned after creation, so the page must also load cleanly while it
        // has none.
        root->setProperty("controller", QVariant::fromValue<QObject*>(controller.get()));
        page = qobject_cast<QQuickItem*>(root.get());
        // This places the page in the window's scene but does not pass on ownership; root still
        // owns it.
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(width, 640));
        window.resize(width, 640);
        window.show();
        ASSERT_TRUE(testing::waitForFrame(window));
    }
    QQuickItem* item(const QString& name) { return testing::findItem(page, name); }
    // Gives false both for an item that does not exist and for one that is hidden. Tests that care
    // about the difference use item directly.
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }

    // Members are destroyed in reverse order, so root goes before the controller it refers to, and
    // before the window and the engine. Keep that order when adding fields.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<SectionEditController> controller;
    std::unique_ptr<QObject> root;
    QQuickItem* page = nullptr;
    QList<TestData> savedSections;
    int pops = 0;
};

TEST_F(SectionEditPageOnScreen, desktopRowsShowEveryCellAndActOnTheController) {
    // Created before the page is opened, so warnings raised during loading are collected too.
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(threeWords(), 1200));
    // Row 10 is live at the start and has the input field. Row 11 compares its saved answer with
    // the word, and row 12 has the plain saved cell with no answer.
    for (const char* name : {"dictation-section-edit-toolbar", "dictation-section-edit-back-button",
                             "dictation-section-edit-search-field", "dictation-edit-select-all",
                             "dictation-edit-selected-count", "dictation-edit-bulk-menu",
                             "dictation-edit-save-button", "dictation-edit-row-11",
                             "dictation-edit-select-11", "dictation-edit-word-cell-11",
                             "dictation-edit-translation-cell-11", "dictation-edit-mastery-11",
                             "dictation-edit-status-11", "dictation-edit-input-shell-11",
                             "dictation-edit-input-10", "dictation-edit-saved-input-comparison-11",
                             "dictation-edit-saved-input-12"}) {
        EXPECT_TRUE(shown(QString::fromLatin1(name))) << name;
    }
    testing::saveScreenshot(window, QStringLiteral("section_edit_page_desktop.png"), 200);
    // The saved answer is coloured letter by letter against its word.
    QQuickItem* saved = testing::findItem(item(QStringLiteral("dictation-edit-saved-input-comparison-11")),
                                          QStringLiteral("dictation-saved-input-text"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->property("showComparison").toBool());
    EXPECT_EQ(saved->property("text").toString(), QStringLiteral("banan"));
    EXPECT_EQ(saved->property("targetText").toString(), QStringLiteral("banana"));
    // WHEN the correct toggle of the second word is clicked
    testing::clickCentre(&window, item(QStringLiteral("dictation-edit-status-11")));
    // THEN the controller marks it and the row follows
    ASSERT_EVENTUALLY(controller->section().wordsData[1].correct, 5000);
    // The first word was correct from the start, so the click makes it two of three, or 66.67.
    EXPECT_EQ(controller->section().correctRate, Json("66.67"));
    testing::clickCentre(&window, item(QStringLiteral("dictation-edit-select-12")));
    ASSERT_EVENTUALLY(controller->selection().contains(12), 5000);
    EXPECT_EVENTUALLY(item(QStringLiteral("dictation-edit-selected-count"))
                          ->property("text")
                          .toString()
                          .startsWith(QStringLiteral("1/3")),
                      5000);
    testing::clickCentre(&window, item(QStringLiteral("dictation-edit-save-button")));
    // The pop follows a completed save, so once it is seen the saved section can be read.
    ASSERT_EVENTUALLY(pops == 1, 5000);
    ASSERT_EQ(savedSections.size(), 1);
    EXPECT_TRUE(savedSections[0].wordsData[1].correct);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

TEST_F(SectionEditPageOnScreen, phoneRowsAndTheBottomToolbar) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(threeWords(), 420));
    EXPECT_TRUE(shown(QStringLiteral("dictation-edit-mobile-row-10")));
    // The desktop row must not exist at this width, which is stricter than being hidden.
    EXPECT_FALSE(item(QStringLiteral("dictation-edit-row-10")));
    EXPECT_TRUE(shown(QStringLiteral("dictation-edit-save-button")));
    testing::saveScreenshot(window, QStringLiteral("section_edit_page_phone.png"), 200);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

TEST_F(SectionEditPageOnScreen, aSectionWithoutWordsShowsOnlyTheEmptyStateOnWideScreens) {
    // Only the words are removed; the id and name stay, so the empty state depends on the word
    // list alone.
    TestData empty = threeWords();
    empty.wordsData.clear();
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(empty, 1200));
    EXPECT_TRUE(shown(QStringLiteral("dictation-section-edit-empty")));
    EXPECT_EQ(item(QStringLiteral("dictation-section-edit-empty"))->property("text").toString(),
              UiI18n::tr(QStringLiteral("current.section.word.data")));
    EXPECT_FALSE(shown(QStringLiteral("dictation-edit-save-button")));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

TEST_F(SectionEditPageOnScreen, aQueryThatMatchesNothingSaysSo) {
    ASSERT_NO_FATAL_FAILURE(open(threeWords(), 1200));
    // The query is set on the controller and not typed, so this checks that the page follows the
    // controller. The item is the same one as for a section without words, and its text tells the
    // two cases apart.
    controller->updateSearchQuery(QStringLiteral("zzz"));
    ASSERT_EVENTUALLY(shown(QStringLiteral("dictation-section-edit-empty")), 5000);
    EXPECT_EQ(item(QStringLiteral("dictation-section-edit-empty"))->property("text").toString(),
              UiI18n::tr(QStringLiteral("common.noMatching.words")));
    controller->clearSearchQuery();
    // The last row is visible again once the query is gone, so the empty result was not lasting.
    EXPECT_EVENTUALLY(shown(QStringLiteral("dictation-edit-row-12")), 5000);
}

}  // namespace
}  // namespace corvanta
