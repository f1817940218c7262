/*
 * Checks the page that lists a learner's notes, first as a bare state object and then as QML in a
 * window. The fixture's factory gives the page a fake client that holds notes by account, logs its
 * calls and can park or refuse them. State tests start the page with givenPage(), steer it through
 * that client and hand-driven timers, and compare the logged list calls with what the page shows.
 * The window tests let QML create the page, then click, resize and read items by name. Much of
 * this guards the order of overlapping loads: which are merged, ignored or dropped.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "chinese_texts.h"
#include "fake_timers.h"
#include "gated_notes_api.h"
#include "memory_preference_store.h"
#include "pages/learning_notes/classmates/classmate_notes_panel_state.h"
#include "pages/learning_notes/editor/tiptap_learning_note_editor_state.h"
#include "pages/learning_notes/list/learning_notes_page_state.h"
#include "qml_test_helpers.h"
#include "router/app_route_observer.h"
#include "services/learning_notes/learning_note_text.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using Body = LearningNotesPageState::Body;
using Screen = LearningNotesPageState::Screen;

// Several passes, because a resumed coroutine may queue its next step for a later pass. Fake
// timers do not move here; only timers.advance() moves them.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

// The default cookie lets a case change the address or the token alone.
LoginUser account(const QString& email, const QString& cookie = QStringLiteral("c1")) {
    LoginUser user;
    user.email = email;
    user.cookie = cookie;
    return user;
}

// Ids are plain and words are padded to three digits: prefix w and number 2 give id w2 and word
// w002. The word stands in bold in the HTML, so plain text can be told from markup.
std::vector<LearningNote> notesNamed(const QString& prefix, int count) {
    std::vector<LearningNote> notes;
    for (int i = 1; i <= count; ++i) {
        LearningNote note;
        note.id = prefix + QString::number(i);
        note.word = QStringLiteral("%1%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
        note.html = QStringLiteral("<p>note <b>") + note.word + QStringLiteral("</b></p>");
        note.noteCharNumber = 10;
        notes.push_back(note);
    }
    return notes;
}

class LearningNotesPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client receives copies of the fixture's settings. Once the page is built, a test
        // must change the live client through api() instead; the fixture's own lists then count
        // only for later clients.
        LearningNotesPageState::setApiFactory([this] {
            auto api = std::make_unique<testing::GatedNotesApi>();
            api->notesByAccount = server;
            api->held = held;
            api->failing = failing;
            apis.push_back(api.get());
            return api;
        });
    }
    void TearDown() override { LearningNotesPageState::setApiFactory({}); }

    // A started page for `user` whose first load has ended (unless it is held).
    void givenPage(std::optional<LoginUser> user = account(QStringLiteral("me@example.com"))) {
        // Everything is handed over before componentComplete(), so that the first load already
        // uses the fake timers, the cache and the account.
        page = std::make_unique<LearningNotesPageState>();
        page->setTimerFactory(timers.timers());
        page->setLocalCache(cache);
        // Reads the fixture's confirm when the question is asked, so a test can change the answer
        // while the page lives.
        page->setConfirm([this](QQuickItem*, QString) -> QCoro::Task<bool> { co_return confirm; });
        page->setUser(std::move(user));
        page->componentComplete();
        settle();
    }
    testing::GatedNotesApi& api() { return *apis.back(); }
    // List calls are logged as mine:page:size:keyword:account. For example, mine:1:20:w01:
    // followed by the address is page 1 of 20 rows, searched for w01; without a keyword two colons
    // meet.
    QStringList listCalls() const {
        return apis.back()->calls.filter(QStringLiteral("mine:"));
    }
    // Lets the held list calls go, once the load has reached its call past the overlay.
    void release() {
        settle();
        api().gates[QStringLiteral("mine")].release();
        settle();
    }
    // Empty both before any data has arrived and for a page without notes.
    QStringList shownWords() const {
        QStringList words;
        if (page->pageData()) {
            for (const LearningNote& note : page->pageData()->notes) {
                words << note.word;
            }
        }
        return words;
    }

    // With 20 rows a page, 41 notes make three pages of 20, 20 and 1. The paging tests build on
    // that single note on page 3.
    std::map<QString, std::vector<LearningNote>> server{
        {QStringLiteral("me@example.com"), notesNamed(QStringLiteral("w"), 41)}};
    QStringList held;
    QStringList failing;
    bool confirm = true;
    // Pointers to clients the page owns; they are good only while it lives.
    std::vector<testing::GatedNotesApi*> apis;
    testing::FakeTimers timers;
    MemoryPreferenceStore store;
    LearningNoteLocalCache cache{&store};
    // Declared last and so destroyed first, while the timers, store and cache it was given still
    // exist.
    std::unique_ptr<LearningNotesPageState> page;
};

TEST_F(LearningNotesPageTest, theFirstLoadShowsTheLoadingScreenThenNumberedCards) {
    // Must come before givenPage(), whose client copies the list when it is made.
    held << QStringLiteral("mine");
    givenPage();
    EXPECT_EQ(page->screen(), Screen::Loading);
    release();
    EXPECT_EQ(page->screen(), Screen::Content);
    EXPECT_EQ(page->body(), Body::Notes);
    EXPECT_EQ(listCalls(), QStringList({"mine:1:20::me@example.com"}));
    // Page 2 of 20 rows numbers its cards 21 to 40, each with its note's plain text.
    held.clear();
    // The live client has its own copy of the list, so clearing the fixture's is not enough to let
    // page 2 through.
    api().held.clear();
    page->setPage(2);
    settle();
    const QVariantList cards = page->cards();
    ASSERT_EQ(cards.size(), 20);
    // Numbers run on across pages: page 2 starts at 20 + 1.
    EXPECT_EQ(cards.first().toMap()[QStringLiteral("number")].toInt(), 21);
    EXPECT_EQ(cards.last().toMap()[QStringLiteral("number")].toInt(), 40);
    EXPECT_EQ(cards.first().toMap()[QStringLiteral("plainText")].toString(),
              QStringLiteral("note w021"));
}

TEST_F(LearningNotesPageTest, typingWithinTheDebounceLoadsOnceWithTheLastKeyword) {
    givenPage();
    page->setPage(2);
    settle();
    api().calls.clear();
    // The second keystroke restarts the 350 ms wait. Had the first timer kept running, it would
    // have fired 150 ms after that keystroke, well inside the 349 ms in which no call may appear.
    page->handleSearchChanged(QStringLiteral("w0"));
    timers.advance(200);
    page->handleSearchChanged(QStringLiteral("w01 "));
    timers.advance(349);
    EXPECT_TRUE(listCalls().isEmpty());
    timers.advance(1);
    settle();
    // The new keyword is sent trimmed and starts again at page 1, though page 2 was open.
    EXPECT_EQ(listCalls(), QStringList({"mine:1:20:w01:me@example.com"}));
    // Blanks in place of the keyword load without one.
    page->handleSearchChanged(QStringLiteral("   "));
    timers.advance(350);
    settle();
    EXPECT_EQ(listCalls().last(), QStringLiteral("mine:1:20::me@example.com"));
}

// Enter does not wait for the debounce: no timer is advanced here. As the keyword is unchanged,
// the page number stays at 3.
TEST_F(LearningNotesPageTest, enterWithTheSameKeywordReloadsTheCurrentPage) {
    givenPage();
    page->setPage(3);
    settle();
    api().calls.clear();
    page->handleSearchSubmitted(QString());
    settle();
    EXPECT_EQ(listCalls(), QStringList({"mine:3:20::me@example.com"}));
}

struct FallBackCase {
    const char* name;
    int leftOnServer;  // notes the server still holds after the deletion
    int shownPage;
    QStringList pagesAsked;
};

class LearningNotesPageFallBack : public LearningNotesPageTest,
                                  public ::testing::WithParamInterface<FallBackCase> {};

// After a deletion the page asks for its current page again and, while that comes back empty, for
// the one before it.
TEST_P(LearningNotesPageFallBack, deletingTheLastNoteOfAPageFallsBackToTheLastPageWithNotes) {
    const FallBackCase& c = GetParam();
    givenPage();
    page->setPage(3);
    settle();
    ASSERT_EQ(shownWords(), QStringList({"w041"}));
    // Another device removed notes meanwhile, so the server keeps only the first ones.
    auto& mine = api().notesByAccount[QStringLiteral("me@example.com")];
    // Keeps the first leftOnServer notes and puts the shown one behind them, so that it can still
    // be deleted. With 20 left, the server has w001 to w020 and w041, and the deletion leaves
    // exactly one full page.
    mine.resize(static_cast<size_t>(c.leftOnServer) + 1);
    mine.back() = page->pageData()->notes.front();
    api().calls.clear();
    ASSERT_TRUE(test::awaitOutcome(page->deleteTask(page->pageData()->notes.front(), nullptr)).value);
    // The reload and its fallbacks follow one another, so both flags must be down before the
    // result is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->loading() && !page->loadInFlight(); }, 3000));
    EXPECT_EQ(page->page(), c.shownPage);
    QStringList asked;
    for (const QString& call : listCalls()) {
        // Field 1 of the logged call is the page number.
        asked << call.section(QLatin1Char(':'), 1, 1);
    }
    EXPECT_EQ(asked, c.pagesAsked);
    EXPECT_FALSE(page->pageData()->notes.empty());
}

// With 40 notes left page 3 is empty and page 2 is full. With 20 left page 2, which would start at
// row 21, is empty too, so a third request is needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LearningNotesPageFallBack,
    ::testing::Values(FallBackCase{"toPageTwo", 40, 2, {"3", "2"}},
                      FallBackCase{"onToPageOne", 20, 1, {"3", "2", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearningNotesPageTest, pagingRequestsDuringALoadAndSizesOutsideTheChoicesAreIgnored) {
    givenPage();
    page->setPage(2);
    settle();
    held << QStringLiteral("mine");
    // Replaces the live client's list; the fixture's alone would not hold the coming load.
    api().held = held;
    page->load();
    // Both requests come while the load is in flight and are dropped, not queued: page and size
    // are unchanged at once, and one release is enough to finish.
    page->setPage(3);
    page->setPageSize(50);
    EXPECT_EQ(page->page(), 2);
    EXPECT_EQ(page->pageSize(), 20);
    release();
    api().held.clear();
    // 30 is not one of the offered sizes and changes nothing, even though no load is running now.
    page->setPageSize(30);
    EXPECT_EQ(page->pageSize(), 20);
    page->setPageSize(50);
    settle();
    EXPECT_EQ(page->pageSize(), 50);
    // A new size moves the rows between pages, so the list goes back to page 1.
    EXPECT_EQ(page->page(), 1);
    EXPECT_EQ(listCalls().last(), QStringLiteral("mine:1:50::me@example.com"));
}

TEST_F(LearningNotesPageTest, pageCountsAndTheFirstRowFollowTheTotal) {
    server[QStringLiteral("me@example.com")] = {};
    givenPage();
    // No notes still count as one page, so the page number always has a valid value.
    EXPECT_EQ(page->pageCount(), 1);
    EXPECT_EQ(page->screen(), Screen::EmptyHero);
    page->load();
    settle();
    EXPECT_EQ(page->firstRow(), 0);
    api().notesByAccount[QStringLiteral("me@example.com")] = notesNamed(QStringLiteral("w"), 41);
    page->load();
    settle();
    EXPECT_EQ(page->pageCount(), 3);
    page->setPage(9);
    settle();
    // A page past the end is cut to the last one: 41 notes at 20 a page give 3.
    EXPECT_EQ(page->page(), 3);
    // Counted from zero: (3 - 1) * 20 = 40, the row of the note numbered 41.
    EXPECT_EQ(page->firstRow(), 40);
}

TEST_F(LearningNotesPageTest, requestsDuringALoadMergeIntoOneFollowUp) {
    held << QStringLiteral("mine");
    givenPage();
    // Three requests arrive while the first load is held. They leave one follow-up behind, not
    // three.
    page->load();
    page->load();
    page->refreshAfterEditorSave();
    release();
    // The client still holds list calls, so the follow-up parks as well and needs a release of its
    // own.
    release();
    EXPECT_EQ(listCalls().size(), 2);
}

TEST_F(LearningNotesPageTest, aFailedLoadKeepsThePageAndShowsTheReloadMessage) {
    givenPage();
    api().failing << QStringLiteral("mine");
    page->load();
    settle();
    EXPECT_EQ(page->body(), Body::Error);
    EXPECT_FALSE(page->error().isEmpty());
    // The notes loaded before stay in the data although the body shows the error.
    EXPECT_EQ(shownWords().size(), 20);
    api().failing.clear();
    page->load();
    settle();
    EXPECT_EQ(page->body(), Body::Notes);
}

TEST_F(LearningNotesPageTest, aResultArrivingAfterANavigationIsDropped) {
    givenPage();
    api().held << QStringLiteral("mine");
    page->setPage(2);
    settle();
    // Makes sure the request really is out; otherwise the navigation would have nothing to cancel.
    ASSERT_EQ(api().gates[QStringLiteral("mine")].parked(), 1);
    appRouteObserver().notifyNavigationChanged();
    // Loading ends with the navigation itself, before the parked call has answered.
    EXPECT_FALSE(page->loading());
    release();
    // The answer for page 2 does arrive after the release, yet page 1's notes remain.
    EXPECT_EQ(shownWords().first(), QStringLiteral("w001"));
}

TEST_F(LearningNotesPageTest, onAWideWindowANoteGoneFromTheReloadedPageClosesTheSplit) {
    givenPage();
    page->setAvailableWidth(1280);
    // The index counts from zero, so 1 is note w2. The editor's key joins the note's id and word.
    page->openEditor(1);
    ASSERT_TRUE(page->splitShown());
    EXPECT_EQ(page->selectedEditorKey(), QStringLiteral("learning-note-editor-desktop-w2-w002"));
    page->load();
    settle();
    // The reload brings new note objects; the selection survives because the note is still among
    // them.
    EXPECT_TRUE(page->splitShown());
    std::erase_if(api().notesByAccount[QStringLiteral("me@example.com")],
                  [](const LearningNote& note) { return note.id == QLatin1String("w2"); });
    page->load();
    settle();
    EXPECT_FALSE(page->splitShown());
    EXPECT_FALSE(page->selectedNote());
}

TEST_F(LearningNotesPageTest, onANarrowWindowEditAsksThePageToPushTheEditor) {
    givenPage();
    page->setAvailableWidth(800);
    QVariant pushed;
    QObject::connect(page.get(), &LearningNotesPageState::pushEditorRequested,
                     [&](const QVariant& note) { pushed = note; });
    // On a narrow window there is no split. The request is a signal that arrives during this call,
    // so no settle() is needed, and no note becomes selected.
    page->openEditor(0);
    EXPECT_EQ(pushed.toMap()[QStringLiteral("word")].toString(), QStringLiteral("w001"));
    EXPECT_FALSE(page->selectedNote());
}

struct SessionCase {
    const char* name;
    LoginUser next;
    bool reloads;
};

class LearningNotesPageSessions : public LearningNotesPageTest,
                                  public ::testing::WithParamInterface<SessionCase> {};

// A session is the address plus the token, compared after trimming and, for the address, without
// regard to case. Only a real change of either starts the list over.
TEST_P(LearningNotesPageSessions, anotherAccountOrTokenResetsToPageOneAndRefreshedDataDoesNot) {
    const SessionCase& c = GetParam();
    server[QStringLiteral("other@example.com")] = notesNamed(QStringLiteral("o"), 3);
    givenPage();
    page->setPage(2);
    settle();
    api().calls.clear();
    page->setUser(c.next);
    settle();
    if (c.reloads) {
        EXPECT_EQ(listCalls(), QStringList({QStringLiteral("mine:1:20::") + c.next.email}));
        EXPECT_EQ(page->page(), 1);
    } else {
        EXPECT_TRUE(listCalls().isEmpty());
        EXPECT_EQ(page->page(), 2);
    }
}

// refreshedData differs from the first account by blanks and capitals alone, so it must not throw
// the learner back from page 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LearningNotesPageSessions,
    ::testing::Values(
        SessionCase{"anotherAccount", account(QStringLiteral("other@example.com")), true},
        SessionCase{"aNewToken", account(QStringLiteral("me@example.com"), QStringLiteral("c2")), true},
        SessionCase{"refreshedData", account(QStringLiteral(" ME@example.com "), QStringLiteral(" c1")),
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearningNotesPageTest, aLoadForTheEarlierAccountNeverShowsAfterASignInAsAnother) {
    server[QStringLiteral("other@example.com")] = notesNamed(QStringLiteral("o"), 3);
    held << QStringLiteral("mine");
    givenPage();
    // WHEN another account signs in while the first account's load is in flight
    page->setUser(account(QStringLiteral("other@example.com")));
    // THEN the first account's notes never show, and the new account's load follows
    release();
    // The follow-up is parked too, so an empty list here shows that the first account's answer was
    // dropped, not merely overwritten.
    EXPECT_TRUE(shownWords().isEmpty());
    EXPECT_EQ(listCalls().size(), 2);
    EXPECT_EQ(listCalls().last(), QStringLiteral("mine:1:20::other@example.com"));
    release();
    EXPECT_EQ(shownWords(), QStringList({"o001", "o002", "o003"}));
}

TEST_F(LearningNotesPageTest, deletingRemovesTheDraftAndAFailureLeavesTheList) {
    givenPage();
    // A copy, since the reload after the deletion replaces the list it comes from.
    const LearningNote first = page->pageData()->notes.front();
    const LoginUser me = *page->user();
    // A pending draft for the note, in the cache the page was given, which the deletion has to
    // clear as well.
    ASSERT_TRUE(cache.saveNow(5, QStringLiteral("<p>draft</p>"), first, true, me, first.word));
    // A refused confirmation sends nothing.
    confirm = false;
    ASSERT_TRUE(test::awaitOutcome(page->deleteTask(first, nullptr)).value);
    EXPECT_FALSE(api().calls.contains(QStringLiteral("delete:w001")));
    // A failed delete keeps the list and the draft.
    confirm = true;
    api().failing << QStringLiteral("delete");
    ASSERT_TRUE(test::awaitOutcome(page->deleteTask(first, nullptr)).value);
    EXPECT_EQ(shownWords().first(), QStringLiteral("w001"));
    EXPECT_TRUE(cache.readNow(me, first.word));
    api().failing.clear();
    // Only after the server has accepted the deletion do the draft and the card go; w002 then
    // moves up to first place.
    ASSERT_TRUE(test::awaitOutcome(page->deleteTask(first, nullptr)).value);
    settle();
    EXPECT_FALSE(cache.readNow(me, first.word));
    EXPECT_EQ(shownWords().first(), QStringLiteral("w002"));
}

TEST_F(LearningNotesPageTest, withoutAnAccountThePageIsEmptyWithoutARequest) {
    givenPage(std::nullopt);
    EXPECT_EQ(page->screen(), Screen::EmptyHero);
    // The client is made even without an account, so api() is valid; it just receives no call.
    EXPECT_TRUE(api().calls.isEmpty());
}

// The page in a window against the fake client, for what the learner sees.
QByteArray pageWindow() {
    // givenUser is looked up in the engine's root context, so SetUp must set it before a window is
    // opened.
    return testing::overlayWindowSource(
        "Corvanta.LearningNotesList",
        "LearningNotesPage { anchors.fill: parent; pageState.user: givenUser }", QSize(1280, 800));
}

// QML creates the page state here and givenPage() is not called, so the fixture's page stays null:
// helpers that read it, such as shownWords(), must not be used. The state is taken from the
// learning-notes-page item, and its timers are not the fake ones.
class LearningNotesPageView : public LearningNotesPageTest {
protected:
    void SetUp() override {
        // Comes first, as it installs the list page's factory; the server notes changed below are
        // copied only when the window creates its page.
        LearningNotesPageTest::SetUp();
        // The split's editor and classmates' panel answer from memory too.
        TiptapLearningNoteEditorState::setApiFactory([] { return std::make_unique<testing::GatedNotesApi>(); });
        ClassmateNotesPanelState::setApiFactory([] { return std::make_unique<testing::GatedNotesApi>(); });
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.rootContext()->setContextProperty(
            QStringLiteral("givenUser"), QVariant::fromValue(account(QStringLiteral("me@example.com"))));
        auto& mine = server[QStringLiteral("me@example.com")];
        mine.resize(3);
        // The entities decode to text that looks like an image tag. A card that took its plain
        // text for markup would show something other than these characters.
        mine[0].html = QStringLiteral("<p>&lt;img src=x onerror=alert(1)&gt; <b>apple</b> 苹果</p>");
        mine[0].thumbsCount = 2;
        mine[0].updatedTime = QStringLiteral("2026-12-01 09:30:00");
    }
    void TearDown() override {
        // The window closes before the factories are reset, so nothing in it can ask for a client
        // in between.
        view.close();
        TiptapLearningNoteEditorState::setApiFactory({});
        ClassmateNotesPanelState::setApiFactory({});
        LearningNotesPageTest::TearDown();
    }

    // Declared before the window, so the engine is destroyed after it.
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(LearningNotesPageView, showsTheNotesAsPlainTextCardsAndOpensOneInTheSplit) {
    // Set up before the window opens, to catch warnings raised while the QML loads.
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_TRUE(view.open(engine, pageWindow(), 1280, QStringLiteral("learning-note-card-1"), 800))
        << warnings.warnings().join('\n').toStdString();
    // THEN the wide bar, three cards and the note's text as it is, not as markup
    EXPECT_TRUE(view.shown(QStringLiteral("learning-notes-desktop-toolbar")));
    // The cards are made one after the other over the frames after the list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("learning-note-card-3")); },
                                3000));
    EXPECT_EQ(view.text(QStringLiteral("learning-note-text-1")),
              QStringLiteral("<img src=x onerror=alert(1)> apple 苹果"));
    EXPECT_EQ(view.text(QStringLiteral("learning-note-thumbs-1")), QStringLiteral("2"));
    testing::saveScreenshot(*view.window(), QStringLiteral("learning_notes_page_wide.png"), 100);
    // WHEN the learner edits the second card
    testing::clickCentre(view.window(), view.item(QStringLiteral("learning-note-edit-2")));
    // THEN the split opens with its editor, and its back button closes it
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view.shown(QStringLiteral("learning-note-editor-desktop-w2-w002")); }, 3000));
    EXPECT_TRUE(view.shown(QStringLiteral("learning-notes-split-toolbar")));
    EXPECT_FALSE(view.shown(QStringLiteral("learning-notes-desktop-toolbar")));
    // A reload of the list (a dialog closing above the page reloads it) keeps the open editor.
    QQuickItem* editor = view.item(QStringLiteral("learning-note-editor-desktop-w2-w002"));
    auto* pageState = view.item(QStringLiteral("learning-notes-page"))
                          ->property("pageState").value<LearningNotesPageState*>();
    ASSERT_TRUE(pageState);
    pageState->load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageState->loading(); }, 3000));
    // The same item, not just one of the same name: a rebuilt editor would have lost its state.
    EXPECT_EQ(view.item(QStringLiteral("learning-note-editor-desktop-w2-w002")), editor);
    testing::saveScreenshot(*view.window(), QStringLiteral("learning_notes_page_split.png"), 100);
    testing::clickCentre(view.window(), view.item(QStringLiteral("learning-note-editor-back-button")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !view.shown(QStringLiteral("learning-notes-split")); }, 3000));
    EXPECT_TRUE(view.shown(QStringLiteral("learning-notes-desktop-toolbar")));
    // Narrow: the mobile bar over one column.
    view.window()->resize(640, 800);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view.shown(QStringLiteral("learning-notes-mobile-toolbar")); }, 3000));
    testing::saveScreenshot(*view.window(), QStringLiteral("learning_notes_page_narrow.png"), 100);
    // Checked last, so it covers the split, its closing and the narrow layout as well.
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

// GIVEN a page of 100 notes WHEN the list arrives THEN every card is made, each in its place in
// reading order; and a page left while its cards are still being made goes without a crash.
TEST_F(LearningNotesPageView, aLongPageMakesEveryCardInItsPlaceAndALeaveMeanwhileIsSafe) {
    // Grows the three notes to 100 with default ones that have no word or id, so the cards are
    // found by number.
    server[QStringLiteral("me@example.com")].resize(100);
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_TRUE(view.open(engine, pageWindow(), 1280, QStringLiteral("learning-note-card-1"), 800));
    auto* pageState = view.item(QStringLiteral("learning-notes-page"))
                          ->property("pageState").value<LearningNotesPageState*>();
    ASSERT_TRUE(pageState);
    pageState->setPageSize(100);
    // Null while the card has not been made yet, or once it is gone.
    const auto card = [&](int number) {
        return view.item(QStringLiteral("learning-note-card-%1").arg(number));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(100) != nullptr; }, 10000));
    // Lies before any position inside the window, so the first card passes the comparison.
    QPointF previous(-1, -1);
    for (int number = 1; number <= 100; ++number) {
        QQuickItem* shown = card(number);
        ASSERT_TRUE(shown) << number;
        const QPointF at = shown->mapToScene(QPointF(0, 0));
        // Reading order: a lower row, or the same row further to the right. A card at (0, 200) may
        // follow one at (600, 0), but not the other way round.
        EXPECT_TRUE(at.y() > previous.y() || (at.y() == previous.y() && at.x() > previous.x()))
            << number;
        previous = at;
    }
    // Back to 20, then 100 again, the window closing as soon as the list is there: its cards
    // are still being made.
    pageState->setPageSize(20);
    // Cards past 20 must be gone first; otherwise the next step would find them ready and have
    // nothing left to make.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(20) && !card(21); }, 3000));
    pageState->setPageSize(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageState->loading(); }, 3000));
    view.close();
    // Gives creation steps still queued at the close time to run, so that a crash or a warning
    // from them shows up here.
    QTest::qWait(50);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace corvanta
