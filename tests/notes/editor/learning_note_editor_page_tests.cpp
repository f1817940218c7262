/*
 * Checks how the note editor page decides whether it may close, first on the state objects alone
 * and then on the QML page in a window. A close request with unsaved text goes to the askToSave
 * callback, whose answer is true to save and leave, false to leave without saving, or no value to
 * stay. Saving runs through the editor state and its gated api, and the page asks its owner to
 * close only if that save succeeds. The remaining tests cover the keyboard, the back button and
 * the tabs. What the api should hold or fail has to be chosen before the editor is built, or set
 * on the api afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "chinese_texts.h"
#include "coroutine_gate.h"
#include "gated_notes_api.h"
#include "memory_preference_store.h"
#include "pages/learning_notes/editor/learning_note_editor_page_state.h"
#include "pages/learning_notes/editor/tiptap_learning_note_editor_state.h"
#include "qml_test_helpers.h"
#include "router/app_route_observer.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// Several rounds are needed because a resumed coroutine may queue further events. The fixed count
// also lets this return while a call is still parked at a gate, where waiting for the work to
// finish would hang.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

class LearningNoteEditorPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        user.email = QStringLiteral("me@example.com");
        TiptapLearningNoteEditorState::setApiFactory([this] {
            auto api = std::make_unique<testing::GatedNotesApi>();
            // The lists are copied when the api is made, so a test fills held and failing before
            // givenPage(). Later changes to the fixture's lists do not reach an existing api.
            api->held = held;
            api->failing = failing;
            apis.push_back(api.get());
            return api;
        });
    }
    void TearDown() override { TiptapLearningNoteEditorState::setApiFactory({}); }

    // A page over an editor of "apple"; its dialog answers `answer` once the gate lets it.
    void givenPage() {
        // The cache, user and word are set before componentComplete(), the order in which QML
        // would assign them, so the editor starts with its inputs in place.
        editor = std::make_unique<TiptapLearningNoteEditorState>();
        editor->setLocalCache(cache);
        editor->setUser(user);
        editor->setWord(QStringLiteral("apple"));
        editor->componentComplete();
        settle();
        page = std::make_unique<LearningNoteEditorPageState>();
        page->setEditor(editor.get());
        // The answer is read after the gate opens, not when the dialog is asked for. The coroutine
        // reaches the fixture through the closure's captured pointer, so the closure must still
        // exist when it resumes.
        page->setAskToSave([this](QQuickItem*) -> QCoro::Task<std::optional<bool>> {
            ++asked;
            if (holdDialog) {
                auto wait = dialogGate.wait();
                co_await wait;
            }
            co_return answer;
        });
        // Counting the signals, rather than noting that one came, lets a test tell a single close
        // from a repeated one.
        QObject::connect(page.get(), &LearningNoteEditorPageState::closeEditorRequested,
                         [this] { ++closes; });
    }
    // Needs givenPage() first, as both editor and page are dereferenced. It also proves the
    // precondition of the closing tests: without unsaved changes the dialog would not be asked at
    // all.
    void givenTypedText() {
        editor->tiptapChanged(QStringLiteral("<p>typed</p>"));
        ASSERT_TRUE(page->unsavedChanges());
    }
    // Returns the newest api, so at least one must have been made. The vector does not own its
    // entries, which are valid only while the editor state keeps them.
    testing::GatedNotesApi& api() { return *apis.back(); }

    LoginUser user;
    MemoryPreferenceStore store;
    // Takes the address of store, which therefore has to be declared above it and is destroyed
    // after it.
    LearningNoteLocalCache cache{&store};
    QStringList held;
    QStringList failing;
    std::vector<testing::GatedNotesApi*> apis;
    std::unique_ptr<TiptapLearningNoteEditorState> editor;
    // Declared after editor, so the page is destroyed before the editor it was given.
    std::unique_ptr<LearningNoteEditorPageState> page;
    QQuickItem context;
    // No value by default, which stands for a cancelled dialog.
    std::optional<bool> answer;
    bool holdDialog = false;
    testing::CoroutineGate dialogGate;
    int asked = 0;
    int closes = 0;
};

TEST_F(LearningNoteEditorPageTest, withoutUnsavedChangesBackClosesAtOnce) {
    givenPage();
    // No event processing follows, so this path has to finish within the call itself.
    page->requestClose(&context);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(asked, 0);
}

// The answer and saveFails set up a case, while saves and closes are what it expects. The field
// saves means that a save was sent, not that it succeeded: in aFailedSaveStays it is true although
// closes is false.
struct CloseCase {
    const char* name;
    std::optional<bool> answer;
    bool saveFails;
    bool saves;
    bool closes;
};

class LearningNoteEditorPageClosing : public LearningNoteEditorPageTest,
                                      public ::testing::WithParamInterface<CloseCase> {};

TEST_P(LearningNoteEditorPageClosing, theDialogsAnswerDecidesWhetherToSaveAndLeave) {
    const CloseCase& c = GetParam();
    // Must come before givenPage(), since the api copies the failing list when it is created.
    if (c.saveFails) {
        failing << QStringLiteral("save");
    }
    givenPage();
    givenTypedText();
    answer = c.answer;
    // Awaiting the task runs the whole exchange of dialog, save and close to its end. The
    // expectations below therefore judge a finished request, including the cases where nothing
    // should happen.
    test::awaitOutcome(page->requestCloseTask(&context));
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(api().calls.contains(QStringLiteral("save:apple")), c.saves);
    EXPECT_EQ(closes, c.closes ? 1 : 0);
    EXPECT_FALSE(page->closeDialogOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LearningNoteEditorPageClosing,
    ::testing::Values(CloseCase{"cancelStays", std::nullopt, false, false, false},
                      CloseCase{"doNotSaveLeaves", false, false, false, true},
                      CloseCase{"saveThenLeaves", true, false, true, true},
                      CloseCase{"aFailedSaveStays", true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Holding the dialog keeps the first request suspended while the second arrives. The second must
// be dropped, not queued, or releasing the gate would lead to another question or a second close.
TEST_F(LearningNoteEditorPageTest, backPressedTwiceQuicklyAsksOnce) {
    givenPage();
    givenTypedText();
    holdDialog = true;
    answer = false;
    page->requestClose(&context);
    page->requestClose(&context);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(page->closeDialogOpen());
    dialogGate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 3000));
    EXPECT_FALSE(page->closeDialogOpen());
}

TEST_F(LearningNoteEditorPageTest, aNavigationWhileTheDialogsSaveRunsCancelsItAndThePageStays) {
    held << QStringLiteral("save");
    givenPage();
    givenTypedText();
    answer = true;
    bool finished = false;
    // The lambda captures nothing and takes what it needs as parameters, because the closure is a
    // temporary that is gone before the coroutine resumes. Parameters live in the coroutine's own
    // frame, but finished is still a reference to a local of this test.
    [](LearningNoteEditorPageState* page, QQuickItem* context, bool& finished) -> QCoro::Task<> {
        co_await page->requestCloseTask(context);
        finished = true;
    }(page.get(), &context, finished);
    // The navigation has to happen while the save is really out, so the test first waits until the
    // call is parked at the gate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api().gates[QStringLiteral("save")].parked() == 1; }, 3000));
    EXPECT_TRUE(editor->busy());
    // WHEN the learner goes to another route
    appRouteObserver().notifyNavigationChanged();
    // THEN the save ends cancelled, nothing was confirmed and the page did not close
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 3000));
    EXPECT_FALSE(editor->busy());
    EXPECT_EQ(closes, 0);
    // The cache holds no entry for the word, so the cancelled save was not recorded as done.
    EXPECT_FALSE(cache.readNow(user, QStringLiteral("apple")));
    // The gate opens only now, which shows that the task above ended through the navigation and
    // not through a server answer.
    api().gates[QStringLiteral("save")].release();
    settle();
}

// The page derives its state from the rectangle: a non-empty one means an open keyboard, an empty
// one a closed keyboard. Opening changes the first two radii from 0 to 12, while the last two are
// 12 throughout.
TEST_F(LearningNoteEditorPageTest, anOnScreenKeyboardRoundsAllFourEditorCorners) {
    givenPage();
    EXPECT_FALSE(page->keyboardOpen());
    EXPECT_EQ(page->editorRadii(), QVariantList({0, 0, 12, 12}));
    page->setKeyboardRectangle(QRectF(0, 500, 800, 300));
    EXPECT_TRUE(page->keyboardOpen());
    EXPECT_EQ(page->editorRadii(), QVariantList({12, 12, 12, 12}));
    page->setKeyboardRectangle(QRectF());
    EXPECT_EQ(page->editorRadii(), QVariantList({0, 0, 12, 12}));
}

TEST_F(LearningNoteEditorPageTest, theBackButtonShowsForAnEmbeddedEditorOrWhenTheNavigatorCanPop) {
    givenPage();
    EXPECT_FALSE(page->showBackButton());
    page->setNavigatorCanPop(true);
    EXPECT_TRUE(page->showBackButton());
    // Reset first, so that the last expectation rests on closable alone.
    page->setNavigatorCanPop(false);
    page->setClosable(true);
    EXPECT_TRUE(page->showBackButton());
}

// The page in a window, with the real dialog and an on-screen keyboard simulated through the
// state's keyboard rectangle.
QByteArray pageWindow() {
    // The last argument adds a closed counter to the window, which closeAction increments and the
    // tests read as a window property. The parentheses around the note make QML read the braces as
    // an object and not as a block of statements.
    return testing::overlayWindowSource("Corvanta.LearningNotes", R"(LearningNoteEditorPage {
            anchors.fill: parent
            user: givenUser
            note: ({ id: "7", word: "apple" })
            embedded: true
            closeAction: function() { closed += 1 }
        })",
                                        QSize(900, 700), "    property int closed: 0");
}

// Reuses the base fixture for its api factory and account, but does not call givenPage(), so the
// page and editor members stay null. The QML page creates its own states, which pageStateOf() and
// editorOf() fetch from the open window.
class LearningNoteEditorPageView : public LearningNoteEditorPageTest {
protected:
    void SetUp() override {
        // Runs first because it fills in the user's email, and the context property below takes a
        // copy of the user.
        LearningNoteEditorPageTest::SetUp();
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.rootContext()->setContextProperty(QStringLiteral("givenUser"),
                                                 QVariant::fromValue(user));
    }
    void TearDown() override {
        view.close();
        LearningNoteEditorPageTest::TearDown();
    }
    LearningNoteEditorPageState* pageStateOf() {
        return view.item(QStringLiteral("learning-note-editor-page"))
            ->property("pageState")
            .value<LearningNoteEditorPageState*>();
    }
    TiptapLearningNoteEditorState* editorOf() {
        return view.item(QStringLiteral("learning-note-editor"))
            ->property("state")
            .value<TiptapLearningNoteEditorState*>();
    }

    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(LearningNoteEditorPageView, anUnsavedEditAsksBeforeLeavingAndDoNotSaveCloses) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_TRUE(view.open(engine, pageWindow(), 900, QStringLiteral("learning-note-editor-tabs"), 700));
    // GIVEN the embedded editor with both tabs and its back button
    EXPECT_TRUE(view.shown(QStringLiteral("learning-note-editor-toolbar")));
    EXPECT_TRUE(view.shown(QStringLiteral("learning-note-editor-back-button")));
    // Typing waits for the first load to end, so that the load cannot overlap with the edit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorOf()->loading(); }, 3000));
    // WHEN the learner has typed and presses back
    editorOf()->tiptapChanged(QStringLiteral("<p>typed</p>"));
    testing::clickCentre(view.window(), view.item(QStringLiteral("learning-note-editor-back-button")));
    // THEN the dialog asks; cancel stays
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("learning-note-unsaved-cancel")); }, 3000));
    const QStringList texts = testing::visibleTexts(*view.window());
    EXPECT_TRUE(texts.contains(QStringLiteral("保存修改"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("有未保存的修改，是否保存？")));
    testing::saveScreenshot(*view.window(), QStringLiteral("learning_note_editor_page_dialog.png"), 100);
    testing::clickCentre(view.window(), view.item(QStringLiteral("learning-note-unsaved-cancel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageStateOf()->closeDialogOpen(); }, 3000));
    EXPECT_FALSE(view.shown(QStringLiteral("learning-note-unsaved-cancel")));
    EXPECT_EQ(view.window()->property("closed").toInt(), 0);
    // WHEN back again and do not save
    testing::clickCentre(view.window(), view.item(QStringLiteral("learning-note-editor-back-button")));
    // That the dialog comes up again also shows that cancelling kept the unsaved text, since a
    // page without changes closes without asking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("learning-note-unsaved-discard")); }, 3000));
    testing::clickCentre(view.window(), view.item(QStringLiteral("learning-note-unsaved-discard")));
    // THEN the owner closes the editor and nothing was saved
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.window()->property("closed").toInt() == 1; }, 3000));
    EXPECT_FALSE(api().calls.contains(QStringLiteral("save:apple")));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

TEST_F(LearningNoteEditorPageView, theKeyboardHidesTheBarAndTheTabsAndTheStripSwitchesTabs) {
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_TRUE(view.open(engine, pageWindow(), 900, QStringLiteral("learning-note-editor-tabs"), 700));
    // The strip's second entry shows the classmates' panel.
    testing::clickCentre(view.window(), view.item(QStringLiteral("learning-note-editor-tab-classmate")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("classmate-notes-panel")); }, 3000));
    EXPECT_FALSE(view.shown(QStringLiteral("learning-note-editor")));
    // The way back goes through the state instead of a click, so the view has to follow a tab
    // change made from code as well.
    pageStateOf()->selectTab(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("learning-note-editor")); }, 3000));
    // WHEN an on-screen keyboard covers the lower part of the window
    pageStateOf()->setKeyboardRectangle(QRectF(0, 400, 900, 300));
    // THEN the bar and the strip give their height to the editor, whose corners all round
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.shown(QStringLiteral("learning-note-editor-toolbar")); }, 3000));
    EXPECT_FALSE(view.shown(QStringLiteral("learning-note-editor-tabs")));
    // Read from the QML item and not from the page state, which proves that the computed radii
    // reach the drawn editor.
    EXPECT_EQ(view.item(QStringLiteral("learning-note-editor"))->property("borderRadius").toList(),
              QVariantList({12, 12, 12, 12}));
    pageStateOf()->setKeyboardRectangle(QRectF());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("learning-note-editor-tabs")); }, 3000));
    EXPECT_EQ(view.item(QStringLiteral("learning-note-editor"))->property("borderRadius").toList(),
              QVariantList({0, 0, 12, 12}));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace corvanta
