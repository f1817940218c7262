/*
 * Runs LearningNotesApi through the real network classes and checks both what it sends and what it
 * makes of the replies. The fixture tests talk to one development server shared through a global
 * environment, which logs the calls that callsOf and keysOf read back. The parameterised tests
 * start a RecordingServer of their own that answers with a fixed body, for reply shapes that need
 * exact control. Calls are awaited through awaitOutcome, whose result carries either an error or a
 * value, so a test looks at the error before it uses the value. The signed-in authorization is
 * kept outside the fixture, and a sign-in replaces it.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>

#include "devserver_environment.h"
#include "l10n/uii18n.h"
#include "recording_server.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_http_client.h"
#include "services/backend/corvanta_authorization.h"
#include "services/learning_notes/learning_notes_api.h"
#include "services/network/wire_network_client.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using test::awaitOutcome;

// Registered while globals are initialised, so that it is in place before the tests run.
// GoogleTest takes ownership of the environment, and the pointer is not to be deleted here.
[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new testing::DevServerEnvironment);

// Needs a non-null pointer, since rethrowing a null one is undefined. The assertions that stream
// this text are unaffected on success, because GoogleTest evaluates the streamed part only when
// the assertion fails.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        // The text is copied into a QString before the exception goes out of scope.
        return QString::fromUtf8(exception.what());
    }
}

// Picks the logged calls for one path, oldest first as in the log. The fixture does not clear the
// log between tests, so callers look at the end of the list for their own calls instead of
// counting from the start.
QJsonArray callsOf(testing::DevServer& server, const QString& path) {
    QJsonArray calls;
    const QJsonArray all =
        QJsonDocument::fromJson(server.notesState()).object()[QStringLiteral("calls")].toArray();
    for (const auto& call : all) {
        if (call.toObject()[QStringLiteral("path")].toString() == path) {
            calls.append(call);
        }
    }
    return calls;
}

// Reads the separate "keys" list because QJsonObject sorts its members: the names taken from
// "fields" would come back alphabetically and the order sent would be lost.
QStringList keysOf(const QJsonValue& call) {
    QStringList keys;
    for (const auto& key : call.toObject()[QStringLiteral("keys")].toArray()) {
        keys << key.toString();
    }
    return keys;
}

// The client against the stand-in: a signed-in account per test, so tests share no notes.
class LearningNotesApiDevServerTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use server
    // without a check of their own. The first account is notes-1, the next notes-2.
    void SetUp() override {
        server = testing::DevServerEnvironment::server().get();
        ASSERT_TRUE(server->isRunning());
        user = givenSignedIn(QStringLiteral("notes-%1@example.com").arg(++s_accounts));
    }

    // Signs in at two levels: the returned user carries the token as its cookie, and the same
    // token is written to the stored authorization. A later call for another address would replace
    // the stored one.
    LoginUser givenSignedIn(const QString& email) {
        LoginUser signedIn;
        signedIn.email = email;
        signedIn.cookie = server->loginAuthorization(email);
        signedIn.shareNote = QStringLiteral("1");
        writeCorvantaAuthorization(signedIn.cookie);
        return signedIn;
    }

    // Builds the whole client chain anew, with the server's own CA file as the certificates to
    // accept and its base address as the target. Only the outermost object is handed to the test.
    std::unique_ptr<LearningNotesApi> makeApi() {
        auto* network =
            new WireNetworkClient(QSslCertificate::fromPath(server->caFile()), nullptr);
        return std::make_unique<LearningNotesApi>(
            new BackendApi(new BackendHttpClient(network, BackendCrypto(), server->baseUrl())));
    }

    // Borrowed from the environment, which keeps the server across tests; the fixture must not
    // delete it.
    testing::DevServer* server = nullptr;
    LoginUser user;
    // Static because GoogleTest creates a new fixture object for each test: an ordinary member
    // would start at 0 every time and give every test the same account.
    static inline int s_accounts = 0;
};

TEST_F(LearningNotesApiDevServerTest, savesANewNoteThenReplacesItAndReadsItBack) {
    auto api = makeApi();
    // WHEN a new note is saved
    const auto created = awaitOutcome(api->saveWordNote(
        3, std::nullopt, QStringLiteral("<p>abc</p>"), user, QStringLiteral("Apple")));
    ASSERT_FALSE(created.error) << errorText(created.error).toStdString();
    // THEN it went with an empty id, op 1, and every field in the order the backend reads them
    const QJsonArray saves = callsOf(*server, QStringLiteral("/word/add-update-words-note"));
    ASSERT_FALSE(saves.isEmpty());
    const QJsonObject first = saves.last().toObject()[QStringLiteral("fields")].toObject();
    // Compares the list in order, so moving a field in the request fails the test even if the
    // names and values stay the same.
    EXPECT_EQ(keysOf(saves.last()),
              QStringList({"id", "word", "word_md5", "user_email", "report_email",
                           "manager_email", "note", "note_char_number", "status", "reply_to_id",
                           "reply_id_list", "thumbs_number", "views_number", "collection_number",
                           "op"}));
    // toString also gives an empty string for an absent member, so this line means something only
    // together with the key list above, which proves that id was sent.
    EXPECT_EQ(first[QStringLiteral("id")].toString(), QString());
    EXPECT_EQ(first[QStringLiteral("op")].toInt(), 1);
    EXPECT_EQ(first[QStringLiteral("word")].toString(), QStringLiteral("Apple"));
    EXPECT_FALSE(created.value->id.isEmpty());

    // WHEN it is read back and replaced
    const auto loaded = awaitOutcome(api->getWordNote(user, QStringLiteral("Apple")));
    ASSERT_FALSE(loaded.error) << errorText(loaded.error).toStdString();
    // There are two levels here: the outcome's value is set when the call succeeds, and the
    // optional inside it is empty when the word has no note. Hence the double dereference below.
    ASSERT_TRUE(loaded.value->has_value());
    LearningNote existing = **loaded.value;
    // Set on the local copy alone. The counts 5 and 2 can reach the request only from the note
    // passed in, so finding them there shows that a replacement carries the caller's counts along.
    existing.thumbsCount = 5;
    existing.collectionNumber = 2;
    const auto replaced = awaitOutcome(api->saveWordNote(
        4, existing, QStringLiteral("<p>abcd</p>"), user, QStringLiteral("Apple")));
    ASSERT_FALSE(replaced.error) << errorText(replaced.error).toStdString();
    // THEN the replacement names the note, carries its counts and op 2
    const QJsonObject second = callsOf(*server, QStringLiteral("/word/add-update-words-note"))
                                   .last()
                                   .toObject()[QStringLiteral("fields")]
                                   .toObject();
    EXPECT_EQ(second[QStringLiteral("id")].toString(), existing.id);
    EXPECT_EQ(second[QStringLiteral("thumbs_number")].toInt(), 5);
    EXPECT_EQ(second[QStringLiteral("collection_number")].toInt(), 2);
    EXPECT_EQ(second[QStringLiteral("op")].toInt(), 2);
    // The same id comes back, so the second save changed the first note instead of adding another.
    EXPECT_EQ(replaced.value->id, existing.id);

    // AND the list shows the one note; deleting it leaves none
    const auto page = awaitOutcome(api->getMyNotes(1, 20, user));
    ASSERT_FALSE(page.error);
    // The account is new to this test, so a size of 1 also confirms that two saves left a single
    // note.
    ASSERT_EQ(page.value->notes.size(), 1u);
    EXPECT_EQ(page.value->total, 1);
    EXPECT_EQ(page.value->notes.front().html, QStringLiteral("<p>abcd</p>"));
    // Deletes the note as the list returned it, which shows that a listed note carries what a
    // deletion needs.
    const auto deleted = awaitOutcome(api->deleteWordNote(page.value->notes.front(), user));
    ASSERT_FALSE(deleted.error) << errorText(deleted.error).toStdString();
    const auto after = awaitOutcome(api->getWordNote(user, QStringLiteral("Apple")));
    ASSERT_FALSE(after.error);
    // A word without a note is a successful answer with an empty optional, not an error.
    EXPECT_FALSE(after.value->has_value());
}

TEST_F(LearningNotesApiDevServerTest, sendsTheKeywordTrimmedAndLeavesABlankOneOut) {
    auto api = makeApi();
    ASSERT_FALSE(awaitOutcome(api->getMyNotes(1, 20, user, QStringLiteral("  pear  "))).error);
    // U+3000 is the ideographic space. It has to count as blank too, or this keyword would be sent
    // as a search for a space.
    ASSERT_FALSE(awaitOutcome(api->getMyNotes(2, 50, user, QStringLiteral(" \u3000 "))).error);
    const QJsonArray lists = callsOf(*server, QStringLiteral("/word/get-my-words-note"));
    // At least two, not exactly two, because the shared log may hold list calls from other tests.
    // The next checks count back from the end: size - 2 is the "pear" call and last() the blank
    // one.
    ASSERT_GE(lists.size(), 2);
    EXPECT_EQ(keysOf(lists.at(lists.size() - 2)),
              QStringList({"page", "page_size", "user_email", "keyword"}));
    EXPECT_EQ(lists.at(lists.size() - 2).toObject()[QStringLiteral("fields")].toObject()
                  [QStringLiteral("keyword")].toString(),
              QStringLiteral("pear"));
    // The blank keyword is left out as a field, not sent empty.
    EXPECT_EQ(keysOf(lists.last()), QStringList({"page", "page_size", "user_email"}));
}

TEST_F(LearningNotesApiDevServerTest, listsAClassmatesSharedNoteAndGivesAndWithdrawsAThumbsUp) {
    auto api = makeApi();
    // GIVEN the demo classmate's shared note on "apple", seen by an account that shares
    ASSERT_FALSE(awaitOutcome(api->changeShareNote(true, user)).error);
    const auto notes = awaitOutcome(api->getClassmateNotes(user, QStringLiteral("apple")));
    ASSERT_FALSE(notes.error) << errorText(notes.error).toStdString();
    ASSERT_EQ(notes.value->size(), 1u);
    // Kept as the baseline: the count must be one higher after the thumbs-up and equal to this
    // after the withdrawal. Putting it back also leaves the classmate's note, which outlives this
    // test, as it was found.
    const LearningNote shared = notes.value->front();
    EXPECT_EQ(shared.userEmail, QStringLiteral("lin@corvanta.test"));
    // Holds because the account is new and has not reacted to the note yet.
    EXPECT_FALSE(shared.thumbed);
    // WHEN a thumbs-up is given THEN the next list shows it as given, one more
    ASSERT_FALSE(awaitOutcome(api->operateClassmateNote(shared, user, QStringLiteral("apple"), 0, 1))
                     .error);
    // Fetched again because the operation is judged by what the server now lists; the copy in
    // shared still has the old flag and count. The last argument of the operation moved the thumbs
    // count, by 1 here and by -1 further down.
    const auto liked = awaitOutcome(api->getClassmateNotes(user, QStringLiteral("apple")));
    ASSERT_EQ(liked.value->size(), 1u);
    EXPECT_TRUE(liked.value->front().thumbed);
    EXPECT_EQ(liked.value->front().thumbsCount, shared.thumbsCount + 1);
    EXPECT_EQ(keysOf(callsOf(*server, QStringLiteral("/word/operate-others-words-note")).last()),
              QStringList({"id", "word_md5", "thumbs_change", "collection_change", "operate_email",
                           "status"}));
    // AND withdrawing it puts the count back
    ASSERT_FALSE(
        awaitOutcome(api->operateClassmateNote(liked.value->front(), user, QStringLiteral("apple"),
                                               0, -1))
            .error);
    const auto back = awaitOutcome(api->getClassmateNotes(user, QStringLiteral("apple")));
    EXPECT_EQ(back.value->front().thumbsCount, shared.thumbsCount);
}

TEST_F(LearningNotesApiDevServerTest, refusesWithoutSendingWhenTheAccountOrTheNoteIsMissing) {
    auto api = makeApi();
    // Counts the logged calls on every path, so that a request sent anywhere by the three refused
    // operations would show as a difference at the end.
    const qsizetype before = QJsonDocument::fromJson(server->notesState())
                                 .object()[QStringLiteral("calls")]
                                 .toArray()
                                 .size();
    // Has no e-mail or cookie, although the fixture's authorization is still stored: the refusal
    // depends on the account passed in.
    LoginUser signedOut;
    LoginUser blocked = user;
    // The block flag is text, and capitals count as set.
    blocked.blockShareNote = QStringLiteral("TRUE");
    const auto noAccount = awaitOutcome(api->getMyNotes(1, 20, signedOut));
    // The HTML is not an empty string but has no visible text, and that is enough to refuse the
    // save.
    const auto empty = awaitOutcome(
        api->saveWordNote(0, std::nullopt, QStringLiteral("<p></p>"), user, QStringLiteral("x")));
    const auto share = awaitOutcome(api->changeShareNote(true, blocked));
    // The expected texts are looked up by key, so rewording or translating a message does not
    // break the test.
    EXPECT_EQ(errorText(noAccount.error), UiI18n::tr(QStringLiteral("common.please.login.cloudData")));
    EXPECT_EQ(errorText(empty.error), UiI18n::tr(QStringLiteral("common.enter.notes.saving")));
    EXPECT_EQ(errorText(share.error), UiI18n::tr(QStringLiteral("note.sharing.been.disabled")));
    EXPECT_EQ(QJsonDocument::fromJson(server->notesState())
                  .object()[QStringLiteral("calls")]
                  .toArray()
                  .size(),
              before);
}

TEST_F(LearningNotesApiDevServerTest, doesNotBringBackTheAuthorizationOfASignedOutAccount) {
    // GIVEN a view that still holds the account after its logout cleared the authorization
    auto api = makeApi();
    // Comes after the fixture's sign-in, so user still holds a token while the stored
    // authorization is empty. That mismatch is the case under test.
    clearCorvantaAuthorization();
    // WHEN it asks for the notes
    const auto outcome = awaitOutcome(api->getMyNotes(1, 20, user));
    // THEN the old token is not written back and the backend refuses the anonymous call
    EXPECT_TRUE(readCorvantaAuthorization().isEmpty());
    EXPECT_TRUE(outcome.error);
    // AND the next login writes it again as before
    writeCorvantaAuthorization(user.cookie);
    // The same user and the same api succeed once the token is stored again, so the refusal above
    // came from the missing authorization and not from the account.
    EXPECT_FALSE(awaitOutcome(api->getMyNotes(1, 20, user)).error);
}

TEST_F(LearningNotesApiDevServerTest, passesTheBackendsRefusalOnWithItsMessage) {
    auto api = makeApi();
    // Asks the server to fail the next call on this path; the second call below shows that the
    // failure does not last.
    ASSERT_TRUE(server->failNextNoteCalls(QStringLiteral("/word/change-share-note"), 500));
    const auto outcome = awaitOutcome(api->changeShareNote(false, user));
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(errorText(outcome.error).isEmpty());
    // The switch itself then works and names the new value.
    const auto switched = awaitOutcome(api->changeShareNote(false, user));
    ASSERT_FALSE(switched.error) << errorText(switched.error).toStdString();
    EXPECT_EQ(keysOf(callsOf(*server, QStringLiteral("/word/change-share-note")).last()),
              QStringList({"share_note", "user_email"}));
}

// Reply shapes the stand-in never sends, from a scripted server.
struct ReplyCase {
    const char* name;
    const char* body;
    // getMyNotes: the number of notes and the total, or -1 for a failure.
    int notes;
    // Not compared when notes is -1, since the test returns before it.
    qint64 total;
};

class LearningNotesReplyShapes : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(LearningNotesReplyShapes, readsTheListTolerantly) {
    // Captured by value below, so that the handler holds its own copy of the bytes for as long as
    // the server may call it.
    const QByteArray body = GetParam().body;
    test::RecordingServer scripted(
        [body](const test::RecordedRequest&) { return test::httpAnswer(200, body); });
    // Written here because no fixture signs in for this test. What stays behind does not disturb
    // the development server tests, whose SetUp writes a new authorization.
    writeCorvantaAuthorization(QStringLiteral("a@b.c#t"));
    // No certificates are passed, unlike in makeApi, where the server's CA file supplies them.
    LearningNotesApi api(new BackendApi(new BackendHttpClient(
        new WireNetworkClient(QList<QSslCertificate>(), nullptr), BackendCrypto(),
        scripted.baseUrl())));
    LoginUser user;
    user.email = QStringLiteral("a@b.c");
    const auto outcome = awaitOutcome(api.getMyNotes(1, 20, user));
    // The HTTP status is 200 in every case, so a failure here comes from the code inside the body.
    if (GetParam().notes < 0) {
        EXPECT_TRUE(outcome.error);
        return;
    }
    ASSERT_FALSE(outcome.error) << errorText(outcome.error).toStdString();
    EXPECT_EQ(static_cast<int>(outcome.value->notes.size()), GetParam().notes);
    EXPECT_EQ(outcome.value->total, GetParam().total);
}

// In the first case five entries hold two objects; the others are skipped, and the total of 41 is
// taken from the reply, not from the entries. A total of 7.9 is cut to 7, and "many" becomes 0.
// Missing data or notes that are not a list still give a successful empty page. The code is
// strict, though: the text "200" is a failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, LearningNotesReplyShapes,
    ::testing::Values(
        ReplyCase{"objectsAmongOthers",
                  R"({"code":200,"data":{"notes":[1,"x",{"id":"a"},null,{"id":"b"}],"total_number":"41"}})",
                  2, 41},
        ReplyCase{"fractionalTotal", R"({"code":200,"data":{"notes":[],"total_number":7.9}})", 0, 7},
        ReplyCase{"wordyTotal", R"({"code":200,"data":{"notes":[],"total_number":"many"}})", 0, 0},
        ReplyCase{"noData", R"({"code":200})", 0, 0},
        ReplyCase{"notesNotAList", R"({"code":200,"data":{"notes":{"id":"a"}}})", 0, 0},
        ReplyCase{"codeAsText", R"({"code":"200","data":{"notes":[]}})", -1, 0},
        ReplyCase{"refused", R"({"code":500,"msg":"busy"})", -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct WordNoteCase {
    const char* name;
    const char* body;
    bool hasNote;
    // Null doubles as the sign that the call is expected to succeed, in which case hasNote decides
    // the rest.
    const char* error;  // the failure's text, or null
};

class LearningNotesWordNoteReplies : public ::testing::TestWithParam<WordNoteCase> {};

// Three results are told apart: a failure with the server's message, success without a note, and
// success with one.
TEST_P(LearningNotesWordNoteReplies, readsTheCodeTolerantlyAndTheNoteForTheAskedWord) {
    const QByteArray body = GetParam().body;
    test::RecordingServer scripted(
        [body](const test::RecordedRequest&) { return test::httpAnswer(200, body); });
    LearningNotesApi api(new BackendApi(new BackendHttpClient(
        new WireNetworkClient(QList<QSslCertificate>(), nullptr), BackendCrypto(),
        scripted.baseUrl())));
    LoginUser user;
    user.email = QStringLiteral("a@b.c");
    const auto outcome = awaitOutcome(api.getWordNote(user, QStringLiteral("Apple")));
    if (GetParam().error != nullptr) {
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(errorText(outcome.error), QString::fromUtf8(GetParam().error));
        return;
    }
    ASSERT_FALSE(outcome.error) << errorText(outcome.error).toStdString();
    ASSERT_EQ(outcome.value->has_value(), GetParam().hasNote);
    if (GetParam().hasNote) {
        // The reply in the table names the word "other", yet the note must carry the word that was
        // asked for.
        EXPECT_EQ((*outcome.value)->word, QStringLiteral("Apple"));
    }
}

// Code 1 means that there is no note, not that the call failed, while 403 fails with its msg as
// the error text. The text "200" is accepted here, unlike in the list replies. An item without
// visible text, such as a lone break or a blank paragraph, reads as no note.
INSTANTIATE_TEST_SUITE_P(
    Cases, LearningNotesWordNoteReplies,
    ::testing::Values(
        WordNoteCase{"noNote", R"({"code":1,"msg":"none"})", false, nullptr},
        WordNoteCase{"codeAsText",
                     R"({"code":"200","data":{"note_item":{"word":"other","note":"<p>x</p>"}}})",
                     true, nullptr},
        WordNoteCase{"blankNote", R"({"code":200,"data":{"note_item":{"note":"<p> </p>"}}})",
                     false, nullptr},
        WordNoteCase{"lineBreakOnly", R"({"code":200,"data":{"note_item":{"note":"<br>"}}})",
                     false, nullptr},
        WordNoteCase{"emptyItem", R"({"code":200,"data":{"note_item":{}}})", false, nullptr},
        WordNoteCase{"refusedWithMessage", R"({"code":403,"msg":"nope"})", false, "nope"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
