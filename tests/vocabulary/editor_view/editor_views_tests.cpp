// The editor page in Qt Quick over its page state and a vocabulary in memory: each view loads
// without a warning wide and narrow, shows the main content its rules choose, and a keystroke in
// a row writes the row without a redraw.
#include "pages/personal_vocabulary/editor/view/personal_vocabulary_editor_page_state.h"

#include "models/personal_corpus_repository.h"
#include "router/app_route_observer.h"
#include "services/audio/reliable_audio_service.h"
#include "viewmodels/personal_word_manager.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "chinese_texts.h"
#include "eventually.h"
#include "qml_module_import.h"
#include "fake_timers.h"
#include "qml_test_helpers.h"
#include "recording_audio_player.h"
#include "task_outcome.h"

// Drives the real editor page in a QML window, with in-memory vocabularies behind it. A test
// builds a page request, and open() registers it under a new page key and loads QML whose
// routeState names that key. The test then finds items by name in the window and reads the page
// state through the page's pageState property, so what is drawn and what is stored can be checked
// against each other. Changes that reach the window later are polled with a timeout, while direct
// effects of a key press are checked at once. The fixture's managers stay alive behind the pages
// that a test opens and closes.
CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabulary)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabularyBatchImport)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabularyEditor)

namespace corvanta {
namespace {

// Splices the key into the QML source as a string literal: the first raw string ends with the
// opening quote and the second begins with the closing one. The key is not escaped, so it must
// hold no quote or backslash; the keys made by open(), such as editor-view-test-1, hold neither.
QByteArray pageWindow(const QString& pageKey) {
    return QByteArray(R"(
import QtQuick
import Corvanta.Shell
import Corvanta.PersonalVocabularyEditor
Window {
    visible: true
    color: AppDesignTheme.canvas
    AppRootOverlays {
        anchors.fill: parent
        page: PersonalVocabularyEditorPage {
            objectName: "page-under-test"
            routeState: ({ pageKey: ")") +
           pageKey.toUtf8() + R"(" })
        }
    }
}
)";
}

// Leaving out the audio gives a row with an empty audioSrc, which is how the draft below gets rows
// with and without audio.
PersonalWord word(const char* text, const char* audio = "") {
    PersonalWord w;
    w.word = QString::fromUtf8(text);
    w.audioSrc = QString::fromUtf8(audio);
    return w;
}

// gtest builds a new fixture for each test, so edits to the vocabulary in one test don't reach the
// next.
class PersonalVocabularyEditorViews : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no page opens over a vocabulary
    // that did not load.
    void SetUp() override {
        // Loaded before any page exists, because the views' Chinese labels are compared word for
        // word.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        // One chapter with two sections: index 0, Pets, has a row with audio and a translation and
        // a row with neither; index 1, Empty, has no rows. The word written with tags shows
        // whether a view would render it as rich text.
        manager = std::make_shared<PersonalWordManager>(
            std::make_shared<InMemoryPersonalCorpusRepository>(Json::parse(R"([
                {"chapter_name":"Animals","chapter_data":[
                    {"name":"Pets","words_data":[
                        {"word":"cat","trans":"猫","audio_src":"https://audio.example/cat.mp3"},
                        {"word":"<b>dog</b>"}]},
                    {"name":"Empty","words_data":[]}]}])")));
        ASSERT_TRUE(test::awaitOutcome(manager->loadCorpus()).value);
        // Starts with no chapters and serves only as the manager that a chapter import is given
        // beside its own scratch one.
        importTarget = std::make_unique<PersonalWordManager>(
            std::make_shared<InMemoryPersonalCorpusRepository>(Json::array()));
    }
    // Runs after a failed body too, so the window doesn't outlive the test. Tests that close the
    // view themselves reach close() a second time here.
    void TearDown() override { view.close(); }

    // Opens the page under a fresh key with the request.
    void open(PersonalVocabularyEditorPageRequest request, int width, const char* shownItem) {
        // The counter goes up before use, so the first key ends in 1 and a test that opens several
        // pages gives each its own key.
        const QString key = QStringLiteral("editor-view-test-%1").arg(++sequence);
        auto& requests = PersonalVocabularyEditorPageRequests::instance();
        // The request is parked first and then bound to the key. Both steps come before the window
        // loads, since the page created there knows its request only by that key.
        requests.setPending(
            std::make_shared<const PersonalVocabularyEditorPageRequest>(std::move(request)));
        requests.assignPending(key);
        // ASSERT returns from open() alone, not from the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(view.open(engine, pageWindow(key), width, QString::fromUtf8(shownItem)));
    }
    // Gives null when no page is found or the property holds another type. The pointer belongs to
    // the page now open, so it has to be fetched again after each open().
    PersonalVocabularyEditorPageState* pageState() const {
        QQuickItem* page = view.item(QStringLiteral("page-under-test"));
        return page ? page->property("pageState").value<PersonalVocabularyEditorPageState*>()
                    : nullptr;
    }
    // testIndex picks the section by position: 0 is Pets, 1 is Empty. The request shares the
    // fixture's manager instead of loading a new one.
    PersonalVocabularyEditorPageRequest editSection(int testIndex) const {
        PersonalVocabularyEditorPageRequest request;
        request.pageId = QStringLiteral("vocabulary-editor");
        request.arguments.manager = manager;
        request.arguments.testIndex = testIndex;
        return request;
    }
    // A new chapter resumed from a draft with two sections of its three rows.
    PersonalVocabularyEditorPageRequest chapterImport() const {
        PersonalVocabularyEditorPageRequest request;
        request.pageId = QStringLiteral("vocabulary-chapter-import-draft");
        // The scratch chapter's only section has no words; the three rows on the page come from
        // the draft.
        auto scratch = std::make_shared<
            PersonalWordManager>(std::make_shared<InMemoryPersonalCorpusRepository>(Json::parse(
            R"([{"chapter_name":"Trip","chapter_data":[{"name":"Imported","words_data":[]}]}])")));
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(test::awaitOutcome(scratch->loadCorpus()).value);
        request.arguments.manager = scratch;
        // A raw pointer: the fixture keeps ownership, and importTarget must live as long as the
        // page that uses it.
        request.arguments.chapterImportManager = importTarget.get();
        PersonalVocabularyImportDraft draft;
        draft.id = QStringLiteral("draft-1");
        draft.isChapterImport = true;
        draft.chapterName = QStringLiteral("Trip");
        draft.sectionName = QStringLiteral("Imported");
        draft.languageCode = QStringLiteral("english");
        // Only gate has audio. Airport therefore has audio for 1 of its 2 rows, which is the 50 %
        // the section header shows.
        draft.words = {word("gate", "https://audio.example/gate.mp3"), word("visa"), word("hotel")};
        // Sections refer to words by index: Airport holds gate and visa, Stay holds hotel. An
        // index must stay below the number of words, here 3.
        draft.sections = {{QStringLiteral("Airport"), {0, 1}, std::nullopt},
                          {QStringLiteral("Stay"), {2}, std::nullopt}};
        request.arguments.importDraft = draft;
        return request;
    }

    std::shared_ptr<PersonalWordManager> manager;
    std::unique_ptr<PersonalWordManager> importTarget;
    // Members are destroyed in reverse order, so the window goes before the engine it was loaded
    // with, and the engine before the managers. Keep view declared after engine.
    QQmlEngine engine;
    testing::QmlSourceWindow view;
    int sequence = 0;
};

// Runs the same section at both widths and ties each expectation to one flag, so an item that
// belongs to the wide layout must also be absent from the narrow one.
TEST_F(PersonalVocabularyEditorViews, aSectionShowsTableRowsWideAndCardsNarrow) {
    for (int width : {1200, 500}) {
        SCOPED_TRACE(width);
        // Created before open() so that warnings raised while the page loads are caught as well.
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open(editSection(0), width, "personal-word-row-0"));
        // The wide layout starts at 600, so 1200 is wide and 500 is narrow.
        const bool wide = width >= 600;
        EXPECT_EQ(view.shown(QStringLiteral("personal-vocabulary-editor-table-header")), wide);
        EXPECT_EQ(view.shown(QStringLiteral("editor-word-button-group-0")), wide);
        EXPECT_EQ(view.shown(QStringLiteral("editor-workflow-import-button")), wide);
        EXPECT_TRUE(view.shown(QStringLiteral("editor-workflow-split-button")));
        EXPECT_TRUE(view.shown(QStringLiteral("word-1")));
        const QStringList texts = testing::visibleTexts(*view.window());
        // The title is the section's name; words are data and show as typed.
        EXPECT_TRUE(texts.contains(QStringLiteral("Pets"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("<b>dog</b>"))) << texts.join(u'|').toStdString();
        // The split button is there at both widths, but its label is shortened on the narrow page.
        EXPECT_TRUE(texts.contains(wide ? QStringLiteral("拆分小节") : QStringLiteral("拆分")))
            << texts.join(u'|').toStdString();
        testing::saveScreenshot(*view.window(),
                                QStringLiteral("vocabulary_editor_section_%1.png").arg(width), 100);
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        view.close();
    }
}

// Types through real key events, so the path from the field to the stored row is tested along with
// the result.
TEST_F(PersonalVocabularyEditorViews, typingInTheWordFieldWritesTheRowAndDropsItsAudio) {
    ASSERT_NO_FATAL_FAILURE(open(editSection(0), 1200, "word-0"));
    PersonalVocabularyEditorPageState* state = pageState();
    ASSERT_NE(state, nullptr);
    // Taken before the first key, so that the comparison below covers everything the keystroke set
    // off.
    const int revision = state->revision();
    QQuickItem* field = view.item(QStringLiteral("word-0"));
    // Key events go to the window, which passes them to the item with focus; without this the
    // letter would not reach the field.
    field->forceActiveFocus();
    QTest::keyClick(view.window(), 's');
    const PersonalWord& row = state->controller()->words()[0];
    // The letter lands behind the existing text: cat becomes cats.
    EXPECT_EQ(row.word, QStringLiteral("cats"));
    // The audio spoke the old word.
    EXPECT_TRUE(row.audioSrc.isEmpty());
    EXPECT_TRUE(state->hasUnsavedChanges());
    // A keystroke redraws nothing.
    EXPECT_EQ(state->revision(), revision);
    QQuickItem* translation = view.item(QStringLiteral("trans-0"));
    translation->forceActiveFocus();
    QTest::keyClick(view.window(), 'y');
    // The row is read afresh after the second key. The translation grows from 猫 to 猫y, and the
    // dropped audio does not come back.
    EXPECT_EQ(state->controller()->words()[0].trans, QStringLiteral("猫y"));
    EXPECT_TRUE(state->controller()->words()[0].audioSrc.isEmpty());
}

// Walks one page through its states in order: no rows, one new row, a search without a match, and
// the row again once the search is cleared.
TEST_F(PersonalVocabularyEditorViews, anEmptySectionShowsTheEmptyStateAndASearchItsNoResults) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(editSection(1), 500, "personal-vocabulary-editor-empty-state"));
    EXPECT_TRUE(view.shown(QStringLiteral("personal-vocabulary-editor-add-word-button")));
    // Adding a word brings the list; a search that matches nothing the no-results state.
    PersonalVocabularyEditorPageState* state = pageState();
    state->handleWordCreationAction(QStringLiteral("add_word"));
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("personal-word-row-0")), 5000);
    // The only row is the blank one just added, so this query matches nothing although the section
    // is no longer empty.
    state->setWordSearchQuery(QStringLiteral("zebra"));
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("personal-vocabulary-editor-no-results")), 5000);
    state->clearWordSearchQuery();
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("personal-word-row-0")), 5000);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The section list draws word cards below 760 px of list width and the table from 760 on; the
// body's margins take 40 of the window.
TEST_F(PersonalVocabularyEditorViews, theSectionListSwitchesToTheTableAtSevenHundredSixty) {
    // Less the 40 of margins, 799 leaves 759 and gives cards, while 800 leaves exactly 760 and
    // gives the table.
    for (int width : {799, 800}) {
        SCOPED_TRACE(width);
        testing::QmlWarningCollector warnings(&engine);
        ASSERT_NO_FATAL_FAILURE(open(chapterImport(), width, "editor-import-section-header-0"));
        const bool table = width == 800;
        EXPECT_EQ(view.shown(QStringLiteral("editor-import-table-header-0")), table);
        EXPECT_EQ(view.shown(QStringLiteral("editor-import-desktop-word-0")), table);
        // The card and the table row of the same word exclude each other, so a layout drawing both
        // would fail at either width.
        EXPECT_EQ(view.shown(QStringLiteral("editor-import-mobile-word-0")), !table);
        // Only the first section starts open: its header and rows, the second one's header.
        EXPECT_TRUE(view.shown(QStringLiteral("editor-import-section-header-1")));
        // Word 2 is hotel, the only row of the second section. Both of its forms are checked, so
        // the section must be closed whichever layout is in use.
        EXPECT_FALSE(view.shown(QStringLiteral("editor-import-mobile-word-2")));
        EXPECT_FALSE(view.shown(QStringLiteral("editor-import-desktop-word-2")));
        EXPECT_EQ(view.text(QStringLiteral("editor-import-section-audio-0")),
                  QStringLiteral("50 %"));
        // A new chapter's title is its name, not a button.
        EXPECT_FALSE(pageState()->titleTappable());
        testing::saveScreenshot(
            *view.window(), QStringLiteral("vocabulary_editor_sections_%1.png").arg(width), 100);
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        view.close();
    }
}

// The toolbar's popups open over the page through their controllers: the split form takes
// digits only, the audio popup holds the language grid and the voice popup; the exit dialog of
// unsaved changes keeps the page when cancelled.
TEST_F(PersonalVocabularyEditorViews, thePopupsAndTheExitDialogOpenOverThePage) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(editSection(0), 1200, "editor-workflow-split-button"));
    PersonalVocabularyEditorPageState* state = pageState();
    testing::clickCentre(view.window(), view.item(QStringLiteral("editor-workflow-split-button")));
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("editor-import-section-size")), 5000);
    // The named item wraps the control; focus and text belong to the input field inside it.
    QQuickItem* size = testing::findItem(view.item(QStringLiteral("editor-import-section-size")),
                                         QStringLiteral("p-input-text-field"));
    ASSERT_NE(size, nullptr);
    size->forceActiveFocus();
    // Selects what the field already holds, so the digit replaces it instead of being added to it.
    QTest::keySequence(view.window(), QKeySequence::SelectAll);
    // A letter is dropped as it comes; the digit stays.
    QTest::keyClick(view.window(), 'a');
    QTest::keyClick(view.window(), '7');
    // State and field are compared separately: a letter refused by the state but left standing in
    // the field would fail the second check.
    EXPECT_EQ(state->sectionSizeText(), QStringLiteral("7"));
    EXPECT_EQ(size->property("text").toString(), QStringLiteral("7"));
    // Editing the size alone is a change.
    EXPECT_TRUE(state->hasUnsavedChanges());
    testing::saveScreenshot(*view.window(), QStringLiteral("vocabulary_editor_split_popup.png"),
                            100);
    state->splitPopupController()->close();

    state->openAudioGeneration();
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("editor-language-popup")), 5000);
    EXPECT_TRUE(view.shown(QStringLiteral("editor-speaker-popup")));
    testing::clickCentre(view.window(), view.item(QStringLiteral("editor-language-popup")));
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("editor-language-option-english")), 5000);
    // The 17 languages fill two columns, 9 in the first and 8 in the second, so the longer column
    // sets the 9 rows.
    EXPECT_EQ(state->languageGridRows(), 9);
    EXPECT_EQ(state->languageColumn(0).size(), 9);
    EXPECT_EQ(state->languageColumn(1).size(), 8);
    testing::saveScreenshot(*view.window(), QStringLiteral("vocabulary_editor_language_grid.png"),
                            100);
    // Choosing the current language changes nothing and closes the grid.
    testing::clickCentre(view.window(),
                         view.item(QStringLiteral("editor-language-option-english")));
    // Waits until the grid is gone before reading the language, so the click has been handled by
    // then.
    ASSERT_EVENTUALLY(!view.shown(QStringLiteral("editor-language-option-english")), 5000);
    EXPECT_EQ(state->languageId(), QStringLiteral("english"));
    state->audioGenerationPopupController()->close();
    ASSERT_EVENTUALLY(!view.shown(QStringLiteral("editor-language-popup")), 5000);

    // With unsaved changes a refused pop asks first; cancel stays.
    state->popInvoked();
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("personal-vocabulary-editor-exit-message")), 5000);
    EXPECT_TRUE(state->isExitPromptOpen());
    testing::clickCentre(view.window(),
                         view.item(QStringLiteral("personal-vocabulary-editor-exit-cancel")));
    ASSERT_EVENTUALLY(!state->isExitPromptOpen(), 5000);
    EXPECT_TRUE(view.shown(QStringLiteral("personal-word-row-0")));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// The creation popup's batch entry opens the batch import as a dialog over the wide page; the
// list it creates comes back as new rows. A row's play button plays its audio on a fresh player.
TEST_F(PersonalVocabularyEditorViews, theBatchEntryAddsRowsAndThePlayButtonPlaysARow) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(editSection(0), 1200, "personal-word-row-0"));
    PersonalVocabularyEditorPageState* state = pageState();
    testing::FakeTimers timers;
    std::vector<std::shared_ptr<testing::RecordingAudioPlayer>> players;
    QStringList loaded;
    // Must be set before the play button is clicked, so that the row plays through the recording
    // player and the load is noted instead of a real one being made.
    state->controller()->setPlayback(
        {.createPlayer = [&]() -> std::shared_ptr<AudioPlayer> {
             // Each player made is kept, so the count shows how many were created and the test can
             // end the playback itself.
             players.push_back(std::make_shared<testing::RecordingAudioPlayer>());
             return players.back();
         },
         .loadPlayer = [&](AudioPlayer* player,
                           QString source) -> QCoro::Task<ReliableAudioLoadResult> {
             // Noted before the await, so the address is on record even while the load is still
             // pending.
             loaded << source;
             const auto duration = co_await player->setUriSource(QUrl(source));
             co_return ReliableAudioLoadResult{duration, false};
         },
         .timers = timers.timers()});
    // Buttons are named by row id, not by position, so the id has to be read from the controller
    // first.
    const qint64 cat = state->controller()->rowIds()[0];
    testing::clickCentre(view.window(),
                         view.item(QStringLiteral("editor-word-audio-%1").arg(cat)));
    // Loading is a coroutine, so playback may start after the click returns; exactly one player,
    // played once, is expected.
    ASSERT_EVENTUALLY(players.size() == 1u && players[0]->plays == 1, 3000);
    EXPECT_EQ(loaded, QStringList{QStringLiteral("https://audio.example/cat.mp3")});
    EXPECT_EQ(state->controller()->playingRowId(), cat);
    // Reports the end of the audio by hand; the controller then has to clear its playing row.
    players[0]->finishPlayback();
    ASSERT_EVENTUALLY(!state->controller()->playingRowId().has_value(), 3000);

    state->handleWordCreationAction(QStringLiteral("batch_import_words"));
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("batch-vocabulary-import-card")), 5000);
    // Into an existing section: no heading of its own.
    EXPECT_FALSE(view.shown(QStringLiteral("batch-import-heading")));
    QQuickItem* field = view.item(QStringLiteral("batch-import-content-field"));
    ASSERT_NE(field, nullptr);
    // Sets the text as a whole instead of typing it, since only the resulting list matters here.
    field->setProperty("text", QStringLiteral("owl"));
    testing::clickCentre(view.window(), view.item(QStringLiteral("batch-import-generate-button")));
    ASSERT_EVENTUALLY(!view.shown(QStringLiteral("batch-vocabulary-import-card")), 5000);
    // The 2 rows of Pets plus the 1 imported make 3, and the new row comes last, at index 2.
    ASSERT_EQ(state->rowCount(), 3);
    EXPECT_EQ(state->controller()->words()[2].word, QStringLiteral("owl"));
    EXPECT_TRUE(state->hasUnsavedChanges());
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// A row's delete button asks through the shared confirm dialog; cancel keeps the row, confirm
// removes it and the next row takes its place. A section's delete button asks the same way.
TEST_F(PersonalVocabularyEditorViews, theDeleteButtonsAskBeforeRemovingARowOrASection) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_NO_FATAL_FAILURE(open(editSection(0), 1200, "personal-word-row-0"));
    PersonalVocabularyEditorPageState* state = pageState();
    const qint64 cat = state->controller()->rowIds()[0];
    // Built from the row's id, so the name stays with the cat row. Once that row is gone the name
    // must vanish, even though the dog row moves up to position 0 with its own id.
    const QString remove = QStringLiteral("editor-word-delete-%1").arg(cat);
    // The order matters: the second round can click the same button only because cancelling kept
    // the row.
    for (const char* answer : {"app-confirm-cancel", "app-confirm-confirm"}) {
        SCOPED_TRACE(answer);
        testing::clickCentre(view.window(), view.item(remove));
        ASSERT_EVENTUALLY(view.shown(QStringLiteral("app-confirm-confirm")), 5000);
        testing::clickCentre(view.window(), view.item(QString::fromUtf8(answer)));
        ASSERT_EVENTUALLY(!view.shown(QStringLiteral("app-confirm-confirm")), 5000);
    }
    ASSERT_EVENTUALLY(state->rowCount() == 1, 5000);
    EXPECT_EQ(state->controller()->words()[0].word, QStringLiteral("<b>dog</b>"));
    EXPECT_TRUE(state->hasUnsavedChanges());
    EXPECT_FALSE(view.shown(remove));
    view.close();

    ASSERT_NO_FATAL_FAILURE(open(chapterImport(), 1200, "editor-import-section-delete-1"));
    // The earlier pointer belonged to the page just closed, so the state is fetched again for the
    // new one.
    state = pageState();
    testing::clickCentre(view.window(), view.item(QStringLiteral("editor-import-section-delete-1")));
    ASSERT_EVENTUALLY(view.shown(QStringLiteral("app-confirm-confirm")), 5000);
    testing::clickCentre(view.window(), view.item(QStringLiteral("app-confirm-confirm")));
    ASSERT_EVENTUALLY(!view.shown(QStringLiteral("editor-import-section-header-1")), 5000);
    ASSERT_EQ(state->controller()->importSections().size(), 1u);
    EXPECT_EQ(state->controller()->importSections()[0].name, QStringLiteral("Airport"));
    // Deleting Stay takes its word along: 3 rows less hotel leave the 2 of Airport.
    EXPECT_EQ(state->rowCount(), 2);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
}

// Every announced navigation cancels the editor's running work; the listener goes with the page.
TEST_F(PersonalVocabularyEditorViews, anAnnouncedNavigationCancelsThePagesOperations) {
    ASSERT_NO_FATAL_FAILURE(open(editSection(0), 1200, "personal-word-row-0"));
    PersonalVocabularyEditorPageState* state = pageState();
    const qint64 before = state->controller()->pageOperationGeneration();
    appRouteObserver().notifyNavigationChanged();
    // Exactly one step per announcement; a listener registered twice would add two.
    EXPECT_EQ(state->controller()->pageOperationGeneration(), before + 1);
    // After this the state pointer must not be used. The second announcement has no expectation of
    // its own: it is there to reach a listener that outlived its page.
    view.close();
    appRouteObserver().notifyNavigationChanged();
}

// Below 600 px the page's own edge swipe asks before leaving unsaved changes; from 600 on
// there is no swipe.
TEST_F(PersonalVocabularyEditorViews, theNarrowEdgeSwipeGoesThroughTheExitGuard) {
    for (int width : {599, 600}) {
        SCOPED_TRACE(width);
        ASSERT_NO_FATAL_FAILURE(open(editSection(0), width, "word-0"));
        PersonalVocabularyEditorPageState* state = pageState();
        // Without this mark the page has nothing to lose, and the swipe would have no reason to
        // ask.
        state->controller()->markUnsavedChanges();
        QQuickWindow* window = view.window();
        // The press starts 8 px from the left edge and moves in steps of 20 to x = 200, with y
        // changing by only 2, so it reads as a horizontal drag from the edge and not as a tap or a
        // scroll.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(8, 500));
        for (int x = 20; x <= 200; x += 20) {
            QTest::mouseMove(window, QPoint(x, 502), 10);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 502), 10);
        // The guard sets its flag before the dialog is shown.
        EXPECT_EQ(state->isExitPromptOpen(), width < 600);
        if (width < 600) {
            ASSERT_EVENTUALLY(view.shown(QStringLiteral("personal-vocabulary-editor-exit-message")),
                              5000);
        }
        view.close();
    }
}

}  // namespace
}  // namespace corvanta
