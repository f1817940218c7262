// The learning notes in the running application against the stand-in: on the demo account's
// "Everyday English Words" the notes tab takes a note typed with real key events and bolded, the
// note reaches the backend; the classmates' tab likes the demo classmate's shared note and
// switches sharing off; the my-notes page finds the note, takes an edit typed into its split
// editor and saved through the unsaved-changes dialog, and deletes another note; after a restart
// the note, the like and the switch are as left. From the home overview the my-notes page
// searches the learner's notes, opens one in the split editor (asking before an unsaved edit is
// left), deletes another, and on a narrow window opens the editor as its own page.
#include "app_end_to_end.h"

#include <memory>

#include "l10n/uii18n.h"
#include "pages/learning_notes/editor/learning_note_editor_page_state.h"
#include "pages/learning_notes/editor/learning_note_tiptap_web_view_state.h"
#include "services/backend/backend_api.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/learning_notes/learning_notes_api.h"
#include "qt_web_engine_view_platform.h"
#include "web_view_platform.h"
#include "web_engine_setup.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

#include <unistd.h>

// Emits the control block of a shared bool in this program, which exports it ahead of the web
// engine's copy (see tests/e2e/CMakeLists.txt).
[[maybe_unused]] const std::shared_ptr<bool> kProgramsOwnControlBlock = std::make_shared<bool>(false);

namespace corvanta {
namespace {

// Set up as the host does, before the shared main makes the application object.
const bool kWebEngineInitialised = testing::prepareWebEngineForTests();

class LearningNotesEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        AppEndToEnd::SetUp();
        installWebViewPlatform(std::make_shared<QtWebEngineViewPlatform>());
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        installWebViewPlatform(nullptr);
    }

    void openTheFruitSection() {
        ASSERT_NO_FATAL_FAILURE(enterSection(QStringLiteral("everyday-english-words"),
                                             QStringLiteral("Everyday English Words"),
                                             window->width(), 0));
        ASSERT_EQ(state()->wordList().value(0).word, QStringLiteral("apple"));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("dictation-settings-close-button")));
    }

    // The editor's web view on screen; pages kept in a stack may hold hidden ones.
    QQuickItem* editorWebView() const {
        QQuickItem* shownView = shownOne(QStringLiteral("learning-note-tiptap-webview"));
        return shownView ? shownView : item(QStringLiteral("learning-note-tiptap-webview"));
    }

    LearningNoteTiptapWebViewState* editorView() const {
        QQuickItem* webView = editorWebView();
        return webView ? webView->property("viewState").value<LearningNoteTiptapWebViewState*>()
                       : nullptr;
    }

    QString runInPage(const QString& script) {
        QQuickItem* webView = editorWebView();
        QJSEngine* js = qjsEngine(webView);
        if (!webView || !js) {
            return {};
        }
        QJSValue box = js->newObject();
        js->globalObject().setProperty(QStringLiteral("probeBox"), box);
        const QJSValue callback =
            js->evaluate(QStringLiteral("(function(r) { probeBox.result = String(r); })"));
        QMetaObject::invokeMethod(webView, "runJavaScript", Q_ARG(QString, script),
                                  Q_ARG(QJSValue, callback));
        waitFor([&] { return box.hasProperty(QStringLiteral("result")); }, 10000);
        return box.property(QStringLiteral("result")).toString();
    }

    // Adds a paragraph through the page's own update path, as a paste does (the first case
    // types with real key events).
    void editTheNote(const QString& text) {
        runInPage(QStringLiteral("window.learningNoteTiptap.setContent("
                                 "window.learningNoteTiptap.getHTML() + '<p>%1</p>', true); 1")
                      .arg(text));
        ASSERT_TRUE(waitFor([&] {
            return runInPage(QStringLiteral("window.learningNoteTiptap.getHTML()")).contains(text);
        }, 10000));
    }

    // Types at the start of the note in the shown editor with real key events (its first word
    // is plain, so the typed text is too).
    void typeAtTheStart(const std::string& text) {
        testing::clickCentre(window.get(), editorWebView());
        runInPage(QStringLiteral("document.querySelector('.ProseMirror').focus(); 1"));
        QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
        for (const char ch : text) {
            QTest::keyClick(window.get(), ch);
        }
        ASSERT_TRUE(waitFor([&] {
            return runInPage(QStringLiteral("window.learningNoteTiptap.getHTML()"))
                .contains(QString::fromStdString(text).trimmed());
        }, 10000)) << runInPage(QStringLiteral("window.learningNoteTiptap.getHTML()")).toStdString();
    }

    // The page's save button lies wholly inside the editor's view, however the toolbar wraps.
    void expectTheSaveButtonInSight() {
        EXPECT_EQ(runInPage(QStringLiteral(
                      "(() => { const r = document.getElementById('note-save')"
                      ".getBoundingClientRect(); return r.width > 0 && r.left >= 0 && r.top >= 0 &&"
                      " r.right <= window.innerWidth && r.bottom <= window.innerHeight; })()")),
                  QStringLiteral("true"));
    }

    // Taps the edit button of card `number` until the split shows: a tap while the list
    // reloads after a search is lost.
    void openInTheSplit(int number) {
        for (int attempt = 0; attempt < 5 && !shown(QStringLiteral("learning-notes-split")); ++attempt) {
            ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-edit-%1").arg(number)));
            waitFor([&] { return shown(QStringLiteral("learning-notes-split")); }, 3000);
        }
        ASSERT_TRUE(shown(QStringLiteral("learning-notes-split")));
    }

    // The split's editor page, named by its identity key, once its editor is ready.
    QString openedSplitEditor() {
        const bool splitReady = waitFor([&] {
            return shown(QStringLiteral("learning-notes-split")) && editorView() && editorView()->ready();
        }, 60000);
        if (!splitReady) {
            screenshot(QStringLiteral("learning_notes_e2e_split_missing.png"));
            return {};
        }
        for (QQuickItem* at = shownOne(QStringLiteral("learning-note-editor-card")); at; at = at->parentItem()) {
            if (at->objectName().startsWith(QStringLiteral("learning-note-editor-desktop-"))) {
                return at->objectName();
            }
        }
        return {};
    }

    // Gives the demo account these notes on the stand-in.
    void givenNotes(const std::vector<std::pair<const char*, const char*>>& notes) {
        ASSERT_TRUE(AuthSessionController::instance() && AuthSessionController::instance()->currentUser());
        const LoginUser demo = *AuthSessionController::instance()->currentUser();
        LearningNotesApi api(new BackendApi());
        for (const auto& [word, html] : notes) {
            const QString text = QString::fromUtf8(html);
            const auto saved = test::awaitOutcome(api.saveWordNote(
                learningNoteCharacterCount(text), std::nullopt, text, demo, QString::fromUtf8(word)));
            ASSERT_FALSE(saved.error) << word;
        }
        api.dispose();
    }

    // Taps the editor page's back button until the unsaved-changes dialog shows.
    void askToLeave() {
        for (int attempt = 0; attempt < 5 && !shownOne(QStringLiteral("learning-note-unsaved-save")); ++attempt) {
            ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-editor-back-button")));
            waitFor([&] { return shownOne(QStringLiteral("learning-note-unsaved-save")) != nullptr; }, 3000);
        }
        ASSERT_TRUE(shownOne(QStringLiteral("learning-note-unsaved-save")));
    }

    LearningNoteEditorPageState* editorPage(const QString& name) const {
        QQuickItem* page = shownOne(name);
        return page ? page->property("pageState").value<LearningNoteEditorPageState*>() : nullptr;
    }

    // Empties the search bar by its clear button, as the learner does.
    void clearTheSearch() {
        const QString bar = QStringLiteral("learning-notes-search-field");
        const auto clearButton = [&]() -> QQuickItem* {
            QQuickItem* field = shownOne(bar);
            QQuickItem* button =
                field ? testing::findItem(field, QStringLiteral("p-search-field-clear")) : nullptr;
            return button && button->isVisible() ? button : nullptr;
        };
        ASSERT_TRUE(waitFor([&] { return clearButton() != nullptr; })) << "no clear button";
        for (int attempt = 0; attempt < 5 && clearButton(); ++attempt) {
            testing::clickCentre(window.get(), clearButton());
            waitFor([&] { return !clearButton(); }, 3000);
        }
        ASSERT_FALSE(clearButton()) << "the search bar still holds its text";
    }

    // The number of the shown card of this word, or 0.
    int cardOf(const QString& word) const {
        for (int number = 1; number <= 5; ++number) {
            QQuickItem* shownWord = shownOne(QStringLiteral("learning-note-word-%1").arg(number));
            if (shownWord && shownWord->property("text").toString() == word) {
                return number;
            }
        }
        return 0;
    }

    QJsonArray storedNotes() {
        return QJsonDocument::fromJson(server.notesState()).object()[QStringLiteral("notes")].toArray();
    }
    QJsonObject storedNote(const QString& email, const QString& word) {
        for (const auto& value : storedNotes()) {
            const QJsonObject note = value.toObject();
            if (note[QStringLiteral("user_email")].toString() == email &&
                note[QStringLiteral("word")].toString() == word) {
                return note;
            }
        }
        return {};
    }
};

TEST_F(LearningNotesEndToEnd, aTypedNoteALikeAndTheSharingSwitchSurviveARestart) {
    ASSERT_TRUE(kWebEngineInitialised);
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenNotes({{"pear", "<p>a green pear</p>"}}));
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openTheFruitSection());
    // 1. The notes tab: the editor page gets ready empty, the prompt only its placeholder, and
    // its save button in sight.
    ASSERT_NO_FATAL_FAILURE(openStudyTab(2));
    ASSERT_TRUE(waitFor([&] { return editorView() && editorView()->ready(); }, 60000));
    screenshot(QStringLiteral("learning_notes_e2e_editor_wide.png"));
    const QString prompt = UiI18n::tr(QStringLiteral("common.ai.tips.aiPrompt"));
    EXPECT_EQ(runInPage(QStringLiteral("window.learningNoteTiptap.getHTML()")),
              QStringLiteral("<p></p>"));
    EXPECT_TRUE(runInPage(QStringLiteral(
                    "document.querySelector('.ProseMirror p').getAttribute('data-placeholder')"))
                    .startsWith(prompt));
    ASSERT_NO_FATAL_FAILURE(expectTheSaveButtonInSight());

    // 2. A note typed with real key events, its last word bolded with the editor's shortcut,
    // then saved from the page's save button.
    testing::clickCentre(window.get(), item(QStringLiteral("learning-note-tiptap-webview")));
    runInPage(QStringLiteral("document.querySelector('.ProseMirror').focus(); 1"));
    for (const char ch : std::string("remember apple")) {
        QTest::keyClick(window.get(), ch);
    }
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window.get(), Qt::Key_Left, Qt::ShiftModifier);
    }
    QTest::keyClick(window.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] {
        return runInPage(QStringLiteral("window.learningNoteTiptap.getHTML()"))
            .contains(QStringLiteral("<strong>apple</strong>"));
    }, 10000)) << runInPage(QStringLiteral("window.learningNoteTiptap.getHTML()")).toStdString();
    runInPage(QStringLiteral("document.getElementById('note-save').click(); 1"));
    ASSERT_TRUE(waitFor([&] {
        return storedNote(QStringLiteral("demo@corvanta.test"), QStringLiteral("apple"))
            [QStringLiteral("note")].toString().contains(QStringLiteral("<strong>apple</strong>"));
    }, 30000));
    EXPECT_FALSE(storedNote(QStringLiteral("demo@corvanta.test"), QStringLiteral("apple"))
                     [QStringLiteral("note")].toString().contains(prompt));
    screenshot(QStringLiteral("learning_notes_e2e_saved_wide.png"));

    // 3. The classmates' tab of a learner who shares (the demo account does): the classmates'
    // notes and no offer to share; like the demo classmate's note, then switch sharing off.
    ASSERT_NO_FATAL_FAILURE(openStudyTab(3));
    const bool listed = waitFor([&] { return shown(QStringLiteral("classmate-note-card-0")); }, 30000);
    if (!listed) {
        screenshot(QStringLiteral("learning_notes_e2e_classmates_missing.png"));
    }
    ASSERT_TRUE(listed);
    EXPECT_FALSE(shown(QStringLiteral("classmate-notes-enable-sharing")));
    click(QStringLiteral("classmate-note-like-0"));
    ASSERT_TRUE(waitFor([&] {
        const QJsonObject note = storedNote(QStringLiteral("lin@corvanta.test"), QStringLiteral("apple"));
        return note[QStringLiteral("thumbed_by")].toArray().contains(QStringLiteral("demo@corvanta.test"));
    }, 20000));
    screenshot(QStringLiteral("learning_notes_e2e_classmates_wide.png"));
    click(QStringLiteral("classmate-notes-sharing-switch"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("classmate-notes-enable-sharing")); }, 20000));
    window->resize(560, 800);
    screenshot(QStringLiteral("learning_notes_e2e_classmates_narrow.png"));

    // 4. My notes: the search finds the note; the split editor takes an edit typed as soon as
    // it is ready, which the unsaved-changes dialog's save keeps; the pear note is deleted.
    window->resize(1600, 900);
    go(QStringLiteral("/home/notes"));
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) && cardOf(QStringLiteral("pear")); }, 30000));
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("learning-notes-search-field"), QStringLiteral("apple")));
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) == 1 && !shownOne(QStringLiteral("learning-note-card-2")); }));
    ASSERT_NO_FATAL_FAILURE(openInTheSplit(1));
    const QString splitName = openedSplitEditor();
    ASSERT_FALSE(splitName.isEmpty());
    ASSERT_NO_FATAL_FAILURE(typeAtTheStart("sweet "));
    ASSERT_TRUE(waitFor([&] { return editorPage(splitName) && editorPage(splitName)->unsavedChanges(); }, 10000));
    screenshot(QStringLiteral("learning_notes_e2e_split_edit_wide.png"));
    ASSERT_NO_FATAL_FAILURE(askToLeave());
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-unsaved-save")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("learning-notes-split")); }, 30000));
    const QString savedNote =
        storedNote(QStringLiteral("demo@corvanta.test"), QStringLiteral("apple"))[QStringLiteral("note")].toString();
    EXPECT_TRUE(savedNote.contains(QStringLiteral("sweet"))) << savedNote.toStdString();
    EXPECT_TRUE(savedNote.contains(QStringLiteral("<strong>apple</strong>"))) << savedNote.toStdString();
    // The list shows the saved text.
    ASSERT_TRUE(waitFor([&] {
        return shownOne(QStringLiteral("learning-note-text-1")) &&
               shownOne(QStringLiteral("learning-note-text-1"))->property("text").toString().contains(QStringLiteral("sweet"));
    }, 30000));
    ASSERT_NO_FATAL_FAILURE(clearTheSearch());
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) && cardOf(QStringLiteral("pear")); }, 30000));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-delete-%1").arg(cardOf(QStringLiteral("pear")))));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("app-confirm-confirm")));
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) == 1 && !cardOf(QStringLiteral("pear")); }, 30000));
    EXPECT_TRUE(storedNote(QStringLiteral("demo@corvanta.test"), QStringLiteral("pear")).isEmpty());
    screenshot(QStringLiteral("learning_notes_e2e_my_notes_saved_wide.png"));

    // 5. Quit and start again: the note, the like and the switch are as left.
    // The sign-in stays across the restart.
    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openTheFruitSection());
    ASSERT_NO_FATAL_FAILURE(openStudyTab(2));
    ASSERT_TRUE(waitFor([&] {
        const QString html = editorView() && editorView()->ready()
                                 ? runInPage(QStringLiteral("window.learningNoteTiptap.getHTML()"))
                                 : QString();
        return html.contains(QStringLiteral("<strong>apple</strong>")) && html.contains(QStringLiteral("sweet"));
    }, 60000)) << runInPage(QStringLiteral("window.learningNoteTiptap.getHTML()")).toStdString();
    ASSERT_NO_FATAL_FAILURE(openStudyTab(3));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("classmate-notes-enable-sharing")); }, 30000));
    EXPECT_TRUE(storedNote(QStringLiteral("lin@corvanta.test"), QStringLiteral("apple"))
                    [QStringLiteral("thumbed_by")].toArray().contains(QStringLiteral("demo@corvanta.test")));
    screenshot(QStringLiteral("learning_notes_e2e_after_restart.png"));
    // My notes lists the edited note alone, on a narrow window too.
    go(QStringLiteral("/home/notes"));
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) == 1; }, 30000));
    EXPECT_FALSE(cardOf(QStringLiteral("pear")));
    EXPECT_TRUE(shownOne(QStringLiteral("learning-note-text-1"))->property("text").toString().contains(QStringLiteral("sweet")));
    screenshot(QStringLiteral("learning_notes_e2e_my_notes_after_restart_wide.png"));
    window->resize(700, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("learning-notes-mobile-toolbar")) && cardOf(QStringLiteral("apple")) == 1; }));
    screenshot(QStringLiteral("learning_notes_e2e_my_notes_after_restart_narrow.png"));
}

TEST_F(LearningNotesEndToEnd, myNotesFromTheHomeOverviewSearchEditGuardAndDelete) {
    ASSERT_TRUE(kWebEngineInitialised);
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    // Wide enough for the split beside the rail: the page itself is above 1100.
    window->resize(1600, 900);
    // GIVEN two notes of the demo account on the stand-in
    ASSERT_NO_FATAL_FAILURE(givenNotes({{"apple", "<p>a red <b>apple</b></p>"}, {"pear", "<p>a green pear</p>"}}));

    // 1. The home overview's notes shortcut opens the my-notes page with both cards.
    go(QStringLiteral("/"));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("tools-feature-module-notes")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/home/notes"); }))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) && cardOf(QStringLiteral("pear")); }, 30000));
    screenshot(QStringLiteral("learning_notes_e2e_my_notes_wide.png"));

    // 2. A search typed into the bar keeps the matching note only.
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("learning-notes-search-field"), QStringLiteral("pear")));
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("pear")) == 1 && !shownOne(QStringLiteral("learning-note-card-2")); }));
    screenshot(QStringLiteral("learning_notes_e2e_search_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clearTheSearch());
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) && cardOf(QStringLiteral("pear")); }));

    // 3. The apple note opens in the split; an unsaved edit asks before leaving.
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-edit-%1").arg(cardOf(QStringLiteral("apple")))));
    const QString splitName = openedSplitEditor();
    ASSERT_FALSE(splitName.isEmpty());
    ASSERT_NO_FATAL_FAILURE(editTheNote(QStringLiteral("sweet")));
    LearningNoteEditorPageState* firstPage = editorPage(splitName);
    ASSERT_TRUE(waitFor([&] { return editorPage(splitName) && editorPage(splitName)->unsavedChanges(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(askToLeave());
    screenshot(QStringLiteral("learning_notes_e2e_unsaved_dialog_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-unsaved-cancel")));
    ASSERT_TRUE(waitFor([&] { return !editorPage(splitName)->closeDialogOpen(); }));
    EXPECT_FALSE(shown(QStringLiteral("learning-note-unsaved-cancel")));
    EXPECT_TRUE(shown(QStringLiteral("learning-notes-split")));
    EXPECT_EQ(editorPage(splitName), firstPage);
    // Leaving again without saving closes the split; the server keeps the note as it was.
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-editor-back-button")));
    if (waitFor([&] { return shownOne(QStringLiteral("learning-note-unsaved-discard")) != nullptr; }, 3000)) {
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-unsaved-discard")));
    }
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("learning-notes-split")); }));
    EXPECT_FALSE(storedNote(QStringLiteral("demo@corvanta.test"), QStringLiteral("apple"))
                     [QStringLiteral("note")].toString().contains(QStringLiteral("sweet")));

    // 4. Deleting the pear note asks first, then removes it here and on the server.
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-delete-%1").arg(cardOf(QStringLiteral("pear")))));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("app-confirm-confirm")));
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) == 1 && !cardOf(QStringLiteral("pear")); }, 30000));
    EXPECT_TRUE(storedNote(QStringLiteral("demo@corvanta.test"), QStringLiteral("pear")).isEmpty());
    screenshot(QStringLiteral("learning_notes_e2e_after_delete_wide.png"));

    // 5. Narrow: the editor opens as its own page, and leaving it unsaved asks again.
    window->resize(700, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("learning-notes-mobile-toolbar")); }));
    screenshot(QStringLiteral("learning_notes_e2e_my_notes_narrow.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-edit-1")));
    ASSERT_TRUE(waitFor([&] { return location().contains(QStringLiteral("learning-note-editor")) && editorView() && editorView()->ready(); }, 60000))
        << location().toStdString();
    screenshot(QStringLiteral("learning_notes_e2e_editor_narrow.png"));
    ASSERT_NO_FATAL_FAILURE(expectTheSaveButtonInSight());
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-editor-back-button")));
    if (waitFor([&] { return shownOne(QStringLiteral("learning-note-unsaved-discard")) != nullptr; }, 3000)) {
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-unsaved-discard")));
    }
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/home/notes") && cardOf(QStringLiteral("apple")) == 1; }))
        << location().toStdString();
    screenshot(QStringLiteral("learning_notes_e2e_back_narrow.png"));
}

// GIVEN a note of the demo account WHEN the learner opens it from the notes list, reached by
// the rail, on a window where the editor is a page of its own THEN the rail still marks the
// notes, not Home.
TEST_F(LearningNotesEndToEnd, theRailMarksTheNotesWhileTheEditorPageShows) {
    ASSERT_TRUE(kWebEngineInitialised);
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(givenNotes({{"apple", "<p>a red apple</p>"}}));
    const QString notesEntry = QStringLiteral("primary-navigation-item:/home/notes");
    ASSERT_NO_FATAL_FAILURE(clickRailEntry(QStringLiteral("/home/notes")));
    ASSERT_TRUE(waitFor([&] { return cardOf(QStringLiteral("apple")) == 1; }, 30000));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("learning-note-edit-1")));
    ASSERT_TRUE(waitFor([&] { return location().contains(QStringLiteral("learning-note-editor")); }, 30000))
        << location().toStdString();
    EXPECT_TRUE(waitFor([&] {
        QQuickItem* notes = shownOne(notesEntry);
        QQuickItem* home = shownOne(QStringLiteral("primary-navigation-item:/"));
        return notes && home && notes->property("selected").toBool() &&
               !home->property("selected").toBool();
    }));
    screenshot(QStringLiteral("learning_notes_e2e_editor_rail.png"));
}

}  // namespace
}  // namespace corvanta
