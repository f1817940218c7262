/*
 * Runs the editor state of a word's note without a page or a window, against a fake notes client
 * and a preference store in memory. A test fills the fixture's server notes, local record and
 * lists of held or failing calls, then builds an editor, whose client copies those settings. From
 * there it loads, saves, cancels or changes the word, and the result is read from the editor, the
 * local cache and the client's call log. The cases settle which of the two copies of a note wins,
 * and when the local record is written, confirmed or put back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "gated_notes_api.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/network/wire_network_client.h"
#include "toast_texts.h"
#include "memory_preference_store.h"
#include "pages/learning_notes/editor/tiptap_learning_note_editor_state.h"
#include "services/learning_notes/learning_note_text.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// A coroutine resumed in one pass may queue its next step for a later one, so a single pass would
// not be enough. No time is waited for, so work on a real socket may still be running afterwards.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

LearningNote serverNote(const QString& word, const QString& html) {
    LearningNote note;
    note.id = QStringLiteral("s1");
    note.word = word;
    note.html = html;
    note.thumbsCount = 4;
    return note;
}

class WordNoteEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        user.email = QStringLiteral("me@example.com");
        // The factory captures the fixture, so TearDown must replace it before the fixture goes.
        // With serverStopped it adds nothing to apis, and api() must not be called then, as back()
        // of an empty vector is undefined.
        TiptapLearningNoteEditorState::setApiFactory([this]() -> std::unique_ptr<LearningNotesApi> {
            if (serverStopped) {
                // Nothing listens there: every call fails on the network.
                return std::make_unique<LearningNotesApi>(stoppedServer.get());
            }
            auto api = std::make_unique<testing::GatedNotesApi>();
            // The client gets copies. Changing server, held or failing later affects only clients
            // made after that, so a test sets them before givenEditor().
            api->ownNotes = server;
            api->held = held;
            api->failing = failing;
            apis.push_back(api.get());
            return api;
        });
    }
    void TearDown() override { TiptapLearningNoteEditorState::setApiFactory({}); }

    // Sets the properties first and completes the component last, the order QML itself uses. With
    // the fake client the load has normally ended on return; with the stopped server it may still
    // be running.
    std::unique_ptr<TiptapLearningNoteEditorState> givenEditor(const QString& word,
                                                              const QString& translation = {}) {
        auto editor = std::make_unique<TiptapLearningNoteEditorState>();
        editor->setLocalCache(cache);
        editor->setUser(user);
        editor->setWord(word);
        editor->setTranslation(translation);
        editor->componentComplete();
        settle();
        return editor;
    }
    // Stores the record without a server note. The ASSERT ends only this helper, not the test that
    // called it.
    void givenRecord(const QString& word, const QString& html, bool pending) {
        ASSERT_TRUE(cache.saveNow(learningNoteCharacterCount(html), html, std::nullopt, pending,
                                  user, word));
    }
    // The newest client. The editor owns it, so the pointer is good only while that editor lives.
    testing::GatedNotesApi& api() { return *apis.back(); }

    LoginUser user;
    MemoryPreferenceStore store;
    LearningNoteLocalCache cache{&store};
    std::map<QString, LearningNote> server;
    QStringList held;
    QStringList failing;
    std::vector<testing::GatedNotesApi*> apis;
    bool serverStopped = false;
    // A real client aimed at a local port, so that the failure comes from the network layer itself
    // and not from the fake.
    std::unique_ptr<BackendApi> stoppedServer = std::make_unique<BackendApi>(
        new BackendHttpClient(new WireNetworkClient(), BackendCrypto(),
                              QStringLiteral("https://127.0.0.1:9/api")));
};

// How the server answers the editor's read of the word's note.
enum class Server { answers, refuses, stopped };

// The null pointers matter: they mean no note or no record at all, which differs from an empty
// text. Cases that leave out the last field get a server that answers.
struct LoadCase {
    const char* name;
    const char* serverHtml;  // null: no server note
    const char* recordHtml;  // null: no record
    bool pending;
    const char* shown;
    bool local;
    bool unsaved;
    Server reached = Server::answers;
};

class WordNoteEditorLoading : public WordNoteEditorTest,
                              public ::testing::WithParamInterface<LoadCase> {};

// A pending record wins over the server's note, a confirmed one only without it; a server that
// cannot be reached leaves the record, or an empty note and the reason when there is none.
TEST_P(WordNoteEditorLoading, aPendingRecordWinsAndAConfirmedOneOnlyWithoutAServerNote) {
    const LoadCase& c = GetParam();
    if (c.serverHtml) {
        server[QStringLiteral("pear")] = serverNote(QStringLiteral("pear"), QString::fromUtf8(c.serverHtml));
    }
    if (c.recordHtml) {
        givenRecord(QStringLiteral("pear"), QString::fromUtf8(c.recordHtml), c.pending);
    }
    // This and the failing list must be set before the editor is built, since its client is chosen
    // and filled by the factory.
    serverStopped = c.reached == Server::stopped;
    if (c.reached == Server::refuses) {
        failing << QStringLiteral("get");
    }
    testing::clearToasts();
    testing::ToastLog toasts;
    auto editor = givenEditor(QStringLiteral("pear"));
    // The stopped server fails over a real socket, which settle() does not wait for, hence the
    // long limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->loading(); }, 15000));
    EXPECT_EQ(editor->currentHtml(), QString::fromUtf8(c.shown));
    EXPECT_EQ(editor->showingLocal(), c.local);
    EXPECT_EQ(editor->unsavedChanges(), c.unsaved);
    // A toast is due only when the read failed and there is no record to show instead. The fake's
    // refusal has a known text; the network's own message may vary, so it only has to be there.
    if (c.reached == Server::answers || c.recordHtml) {
        EXPECT_EQ(toasts.all(), QString());
    } else if (c.reached == Server::refuses) {
        EXPECT_EQ(toasts.all(), QStringLiteral("refused: get"));
    } else {
        EXPECT_FALSE(toasts.all().isEmpty());
    }
}

// In boldAgainstStrongIsNoChange the pending record is shown as local, yet nothing is unsaved,
// because b and strong count as the same markup. A confirmed record is not unsaved either, even
// where the server gave no note to compare it with.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordNoteEditorLoading,
    ::testing::Values(
        LoadCase{"pendingOverServer", "<p>server</p>", "<p>mine</p>", true, "<p>mine</p>", true, true},
        LoadCase{"confirmedWithoutServer", nullptr, "<p>mine</p>", false, "<p>mine</p>", true, false},
        LoadCase{"serverOverConfirmed", "<p>server</p>", "<p>mine</p>", false, "<p>server</p>", false, false},
        LoadCase{"boldAgainstStrongIsNoChange", "<p><b>x</b></p>", "<p><strong>x</strong></p>", true,
                 "<p><strong>x</strong></p>", true, false},
        LoadCase{"refusedWithoutRecord", nullptr, nullptr, false, "", false, false, Server::refuses},
        LoadCase{"refusedWithPendingRecord", nullptr, "<p>mine</p>", true, "<p>mine</p>", true, true,
                 Server::refuses},
        LoadCase{"refusedWithConfirmedRecord", nullptr, "<p>mine</p>", false, "<p>mine</p>", true,
                 false, Server::refuses},
        LoadCase{"stoppedWithoutRecord", nullptr, nullptr, false, "", false, false, Server::stopped},
        LoadCase{"stoppedWithPendingRecord", nullptr, "<p>mine</p>", true, "<p>mine</p>", true, true,
                 Server::stopped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordNoteEditorTest, aWordWithoutANoteStartsEmptyWithThePromptAsItsPlaceholder) {
    // GIVEN a word without any note WHEN the editor loads
    auto editor = givenEditor(QStringLiteral(" pear "), QStringLiteral("n. 梨"));
    // THEN the note is empty and saved; the prompt, ending in the word and its translation,
    // only stands in for it, so saving the untouched editor is refused and uploads nothing
    EXPECT_EQ(editor->currentHtml(), QString());
    EXPECT_FALSE(editor->unsavedChanges());
    // The word was given with blanks around it, and the prompt is built from the trimmed one.
    EXPECT_EQ(editor->placeholderText(),
              learningNoteDefaultPromptText(QStringLiteral("pear"), QStringLiteral("n. 梨")));
    EXPECT_TRUE(editor->placeholderText().endsWith(QStringLiteral("\npear\nn. 梨")));
    const auto outcome = test::awaitOutcome(editor->saveCurrentContent());
    EXPECT_FALSE(*outcome.value);
    EXPECT_FALSE(api().calls.contains(QStringLiteral("save:pear")));
}

TEST_F(WordNoteEditorTest, savingBlankLinesIsRefusedBeforeTheRecordIsTouched) {
    auto editor = givenEditor(QStringLiteral("pear"));
    // Drops what loading may have written, so that the log below holds only writes made by the
    // save.
    store.clearWriteLog();
    const auto outcome = test::awaitOutcome(editor->tiptapSave(QStringLiteral("<p> </p><p><br></p>")));
    EXPECT_FALSE(*outcome.value);
    EXPECT_TRUE(store.writeLog().isEmpty());
    EXPECT_FALSE(api().calls.contains(QStringLiteral("save:pear")));
}

TEST_F(WordNoteEditorTest, aFailedUploadKeepsThePendingRecordAndReopeningShowsIt) {
    // Only the upload fails; the read still works, so the editor loads normally first.
    failing << QStringLiteral("save");
    auto editor = givenEditor(QStringLiteral("pear"));
    const auto outcome = test::awaitOutcome(editor->tiptapSave(QStringLiteral("<p><b>typed</b></p>")));
    EXPECT_FALSE(*outcome.value);
    const auto record = cache.readNow(user, QStringLiteral("pear"));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->pendingUpload);
    // The markup is normalised on the way to the record: b went in and strong is stored.
    EXPECT_EQ(record->note.html, QStringLiteral("<p><strong>typed</strong></p>"));
    EXPECT_TRUE(editor->showingLocal());
    // Reaches only the client of the editor opened next. The server still has no note, so the text
    // shown there can come only from the record.
    failing.clear();
    auto reopened = givenEditor(QStringLiteral("pear"));
    EXPECT_EQ(reopened->currentHtml(), QStringLiteral("<p><strong>typed</strong></p>"));
    EXPECT_TRUE(reopened->showingLocal());
    EXPECT_TRUE(reopened->unsavedChanges());
}

TEST_F(WordNoteEditorTest, aSaveUploadsThenConfirmsTheRecord) {
    auto editor = givenEditor(QStringLiteral("pear"));
    const auto outcome = test::awaitOutcome(editor->tiptapSave(QStringLiteral("<p>mine</p>")));
    EXPECT_TRUE(*outcome.value);
    const auto record = cache.readNow(user, QStringLiteral("pear"));
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->pendingUpload);
    // The server map was empty, so this id can come only from the answer to the upload, which
    // replaces the record's earlier state.
    EXPECT_EQ(record->note.id, QStringLiteral("101"));
    EXPECT_FALSE(editor->showingLocal());
    EXPECT_FALSE(editor->unsavedChanges());
    ASSERT_TRUE(editor->serverNote());
    EXPECT_EQ(editor->serverNote()->id, QStringLiteral("101"));
}

TEST_F(WordNoteEditorTest, cancellingDuringTheUploadPutsThePreviousRecordBack) {
    for (const bool hadRecord : {false, true}) {
        SCOPED_TRACE(hadRecord);
        // Both rounds share one store, so the first must leave nothing for the second.
        store.clear();
        if (hadRecord) {
            givenRecord(QStringLiteral("pear"), QStringLiteral("<p>earlier</p>"), true);
        }
        held = {QStringLiteral("save")};
        auto editor = givenEditor(QStringLiteral("pear"));
        bool finished = false;
        bool result = true;
        // The lambda captures nothing on purpose: the closure is gone after this statement while
        // the coroutine is still suspended, and captures would dangle. Parameters live in the
        // coroutine's frame, and the locals they refer to outlast the wait for finished.
        [](TiptapLearningNoteEditorState* e, bool& finished, bool& result) -> QCoro::Task<> {
            result = co_await e->tiptapSave(QStringLiteral("<p>new text</p>"));
            finished = true;
        }(editor.get(), finished, result);
        // Cancelling is only of interest once the upload is under way, so wait until the call is
        // parked at its gate.
        ASSERT_TRUE(QTest::qWaitFor([&] { return api().gates[QStringLiteral("save")].parked() == 1; }, 3000));
        editor->cancelPageOperations();
        // The page's operations were cancelled: the save stops waiting for its upload.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 3000));
        EXPECT_FALSE(result);
        const auto record = cache.readNow(user, QStringLiteral("pear"));
        // An earlier record returns with its text and its pending flag; where there was none, the
        // new one is removed and not left behind empty.
        if (hadRecord) {
            ASSERT_TRUE(record);
            EXPECT_EQ(record->note.html, QStringLiteral("<p>earlier</p>"));
            EXPECT_TRUE(record->pendingUpload);
        } else {
            EXPECT_FALSE(record);
        }
        // Lets the parked call end while the editor that owns its client still exists.
        api().gates[QStringLiteral("save")].release();
        settle();
    }
}

// Typed text belongs to the word, not to the translation. The translation set here outlives the
// change of word and ends the new placeholder.
TEST_F(WordNoteEditorTest, changingTheWordDiscardsTypedTextAndTheTranslationKeepsIt) {
    auto editor = givenEditor(QStringLiteral("pear"));
    editor->tiptapChanged(QStringLiteral("<p>typed</p>"));
    editor->setTranslation(QStringLiteral("n. 梨"));
    settle();
    EXPECT_EQ(editor->currentHtml(), QStringLiteral("<p>typed</p>"));
    editor->setWord(QStringLiteral("plum"));
    settle();
    EXPECT_EQ(editor->currentHtml(), QString());
    EXPECT_TRUE(editor->placeholderText().endsWith(QStringLiteral("\nplum\nn. 梨")));
}

}  // namespace
}  // namespace corvanta
