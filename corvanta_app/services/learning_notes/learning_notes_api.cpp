/*
 * Sends the word-note requests to the backend and turns its JSON replies into notes, ids and
 * messages. The calls that read or change notes first require an account email and may renew the
 * stored authorization. They then post through one shared step that demands a numeric success
 * code, except the single-word lookup, which reads the code itself because "no note" is a normal
 * answer there. Refusals surface as LearningNotesApiException, thrown when the task is awaited.
 * Arguments are taken by value so that each coroutine owns them while it is suspended.
 */
#include "services/learning_notes/learning_notes_api.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_api.h"
#include "services/backend/corvanta_authorization.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/utils/text_semantics.h"

#include <QCryptographicHash>

namespace corvanta {

namespace {

constexpr int kReplyOk = 200;
constexpr int kReplyNoNote = 1;
constexpr int kClassmateNotesPageSize = 10;

// Lets callers look up fields without testing the reply first: missing or non-object data becomes
// an empty object, in which each lookup finds nothing.
Json mapOf(const Json& value) {
    return value.is_object() ? value : Json::object();
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The backend's own message wins, for successes as well as failures. Only a null or absent one
// gives way to the translated fallback, so an empty message still counts as present.
QString messageOr(const Json& reply, const char* fallbackKey) {
    const Json& msg = jsonValueAt(reply, "msg");
    return msg.is_null() ? UiI18n::tr(QLatin1String(fallbackKey)) : jsonString(msg);
}

}  // namespace

LearningNotesApi::LearningNotesApi(BackendApi* backendApi) : m_backendApi(backendApi) {}

LearningNotesApi::~LearningNotesApi() {
    dispose();
}

// May run more than once: clearing the pointer turns later calls into no-ops, so an explicit call
// followed by the destructor is fine. deleteLater leaves the deletion to the event loop instead of
// destroying the object under code that is still running in it. The guarded pointer also becomes
// null if the object is deleted elsewhere.
void LearningNotesApi::dispose() {
    if (m_backendApi) {
        m_backendApi->dispose();
        m_backendApi->deleteLater();
        m_backendApi.clear();
    }
}

// Hashes the exact UTF-8 bytes into 32 lower-case hex digits. Nothing is trimmed or case-folded,
// so "Word" and "word" have different digests.
QString LearningNotesApi::wordDigest(const QString& word) {
    return QString::fromLatin1(
        QCryptographicHash::hash(word.toUtf8(), QCryptographicHash::Md5).toHex());
}

// "1" and "true" in any case block sharing; other values, an empty one included, do not.
bool LearningNotesApi::isSharingBlocked(const LoginUser& user) {
    const QString flag = jsToLowerCase(user.blockShareNote);
    return flag == QLatin1String("1") || flag == QLatin1String("true");
}

// Has a side effect besides the check: a non-blank cookie is written as the current authorization,
// so this must run before the request is posted. A blank cookie leaves the stored authorization as
// it is.
void LearningNotesApi::ensureAuthenticated(const LoginUser& user) {
    if (jsTrim(user.email).isEmpty()) {
        throw LearningNotesApiException(UiI18n::tr(QStringLiteral("common.please.login.cloudData")));
    }
    const QString cookie = jsTrim(user.cookie);
    // After a logout a view may still hold the old account: its token must not come back.
    if (!cookie.isEmpty() && !isCorvantaAuthorizationCleared()) {
        writeCorvantaAuthorization(cookie);
    }
}

// Repeats the email check because it is public and can be called without ensureAuthenticated. A
// missing login is reported before an empty note; a count of 0 is refused and 1 passes.
void LearningNotesApi::checkSaveable(const LoginUser& user, qint64 charNumber) {
    if (jsTrim(user.email).isEmpty()) {
        throw LearningNotesApiException(UiI18n::tr(QStringLiteral("common.please.login.cloudData")));
    }
    if (charNumber < 1) {
        throw LearningNotesApiException(UiI18n::tr(QStringLiteral("common.enter.notes.saving")));
    }
}

QCoro::Task<Json> LearningNotesApi::request(QString path, Json fields) {
    if (!m_backendApi) {
        throw LearningNotesApiException(UiI18n::tr(QStringLiteral("study.notes.request.failed")));
    }
    // No code after this wait reads a member, here or in the calling methods, so a view may
    // dispose the service meanwhile and the remaining steps still work on their own locals.
    const Json reply = co_await m_backendApi->postRequest(path, fields);
    const Json& code = jsonValueAt(reply, "code");
    // A missing code, or "200" sent as text, fails the number test and is treated as a refusal.
    if (!code.is_number() || code != kReplyOk) {
        throw LearningNotesApiException(messageOr(reply, "study.notes.request.failed"));
    }
    co_return reply;
}

std::vector<LearningNote> LearningNotesApi::readNotes(const Json& data) {
    std::vector<LearningNote> notes;
    const Json& list = jsonValueAt(data, "notes");
    if (!list.is_array()) {
        return notes;
    }
    for (const Json& entry : list) {
        // Entries that are not objects are skipped, so the result can be shorter than the list
        // received.
        if (entry.is_object()) {
            notes.push_back(LearningNote::fromJson(entry));
        }
    }
    return notes;
}

QCoro::Task<LearningNotePageData> LearningNotesApi::getMyNotes(int page, int pageSize,
                                                               LoginUser user, QString keyword) {
    ensureAuthenticated(user);
    Json fields{{"page", page}, {"page_size", pageSize}, {"user_email", utf8(user.email)}};
    const QString trimmed = jsTrim(keyword);
    // A blank keyword is left out of the request altogether instead of being sent as an empty
    // filter.
    if (!trimmed.isEmpty()) {
        fields["keyword"] = utf8(trimmed);
    }
    const Json reply = co_await request(QStringLiteral("/word/get-my-words-note"), fields);
    const Json data = mapOf(jsonValueAt(reply, "data"));
    // The total is the backend's figure and is independent of how many notes this page yielded.
    co_return LearningNotePageData{readNotes(data),
                                   readLearningNoteInt(jsonValueAt(data, "total_number"))};
}

QCoro::Task<std::vector<LearningNote>> LearningNotesApi::getClassmateNotes(LoginUser user,
                                                                           QString word) {
    ensureAuthenticated(user);
    // Asks for the first page only, so at most ten notes are requested and there is no way to page
    // further.
    const Json fields{{"word", utf8(word)},           {"word_md5", utf8(wordDigest(word))},
                      {"user_email", utf8(user.email)}, {"page", 1},
                      {"page_size", kClassmateNotesPageSize}, {"status", 0}};
    const Json reply = co_await request(QStringLiteral("/word/get-others-words-note"), fields);
    co_return readNotes(mapOf(jsonValueAt(reply, "data")));
}

QCoro::Task<std::optional<LearningNote>> LearningNotesApi::getWordNote(LoginUser user,
                                                                      QString word) {
    ensureAuthenticated(user);
    // Checked here as well because this method bypasses request(), which would throw on the "no
    // note" code that has to become an empty result.
    if (!m_backendApi) {
        throw LearningNotesApiException(UiI18n::tr(QStringLiteral("client.list.load.failed")));
    }
    const Json fields{{"word", utf8(word)}, {"user_email", utf8(user.email)},
                      {"word_md5", utf8(wordDigest(word))}};
    const Json reply =
        co_await m_backendApi->postRequest(QStringLiteral("/word/get-words-note"), fields);
    // This endpoint's code is read tolerantly, unlike the others': "200" as text passes here.
    const qint64 code = readLearningNoteInt(jsonValueAt(reply, "code"));
    if (code == kReplyNoNote) {
        co_return std::nullopt;
    }
    if (code != kReplyOk) {
        throw LearningNotesApiException(messageOr(reply, "client.list.load.failed"));
    }
    // A copy and not a reference, because the word is written into it below.
    Json item = jsonValueAt(mapOf(jsonValueAt(reply, "data")), "note_item");
    if (!item.is_object() || item.empty()) {
        co_return std::nullopt;
    }
    // The word asked for replaces whatever the reply carries, so the note always matches the
    // lookup.
    item["word"] = utf8(word);
    LearningNote note = LearningNote::fromJson(item);
    // A stored note without visible text, such as "<p><br></p>", counts as no note.
    if (jsTrim(learningNotePlainText(note.html)).isEmpty()) {
        co_return std::nullopt;
    }
    co_return note;
}

// Whether an existing note is passed decides the kind of save. With one, its id, thumbs and
// collection counts are sent back along with op 2; without one, the id is empty, the counts are 0
// and op is 1. The HTML and its character count go out as given: the count is not recomputed, so
// the caller must keep the two in step.
QCoro::Task<LearningNoteSaveResult> LearningNotesApi::saveWordNote(
    qint64 charNumber, std::optional<LearningNote> existing, QString html, LoginUser user,
    QString word) {
    ensureAuthenticated(user);
    checkSaveable(user, charNumber);
    const Json fields{
        {"id", existing ? utf8(existing->id) : std::string()},
        {"word", utf8(word)},
        {"word_md5", utf8(wordDigest(word))},
        {"user_email", utf8(user.email)},
        {"report_email", ""},
        {"manager_email", ""},
        {"note", utf8(html)},
        {"note_char_number", charNumber},
        {"status", 0},
        {"reply_to_id", 0},
        {"reply_id_list", ""},
        {"thumbs_number", existing ? existing->thumbsCount : 0},
        {"views_number", 0},
        {"collection_number", existing ? existing->collectionNumber : 0},
        {"op", existing ? 2 : 1},
    };
    const Json reply = co_await request(QStringLiteral("/word/add-update-words-note"), fields);
    const Json data = mapOf(jsonValueAt(reply, "data"));
    const Json& id = jsonValueAt(data, "id");
    LearningNoteSaveResult result;
    result.message = messageOr(reply, "pageStyle.notes.noteSaved");
    // Prefers the id in the reply, then the one already known. For a new note whose reply carries
    // no id the result stays empty, which callers have to expect.
    result.id = !id.is_null() ? jsonString(id) : existing ? existing->id : QString();
    co_return result;
}

// Deletion uses the same endpoint as saving, told apart by op 0 with an empty note and a count of
// 0. The word comes from the note itself, so it must be filled in.
QCoro::Task<QString> LearningNotesApi::deleteWordNote(LearningNote note, LoginUser user) {
    ensureAuthenticated(user);
    const Json fields{{"id", utf8(note.id)},
                      {"word", utf8(note.word)},
                      {"word_md5", utf8(wordDigest(note.word))},
                      {"user_email", utf8(user.email)},
                      {"note", ""},
                      {"note_char_number", 0},
                      {"op", 0}};
    const Json reply = co_await request(QStringLiteral("/word/add-update-words-note"), fields);
    co_return messageOr(reply, "notes.been.deleted");
}

// The digest is built from the word argument and not from the note's own word. The reply's content
// is dropped; a refusal still throws.
QCoro::Task<> LearningNotesApi::operateClassmateNote(LearningNote note, LoginUser user,
                                                     QString word, int status, int thumbsChange) {
    ensureAuthenticated(user);
    const Json fields{{"id", utf8(note.id)},
                      {"word_md5", utf8(wordDigest(word))},
                      {"thumbs_change", thumbsChange},
                      {"collection_change", 0},
                      {"operate_email", utf8(user.email)},
                      {"status", status}};
    co_await request(QStringLiteral("/word/operate-others-words-note"), fields);
}

QCoro::Task<QString> LearningNotesApi::changeShareNote(bool enabled, LoginUser user) {
    // Tested before anything is sent, and for switching off as well as on.
    if (isSharingBlocked(user)) {
        throw LearningNotesApiException(UiI18n::tr(QStringLiteral("note.sharing.been.disabled")));
    }
    const Json fields{{"share_note", enabled ? 1 : 0}, {"user_email", utf8(user.email)}};
    const Json reply = co_await request(QStringLiteral("/word/change-share-note"), fields);
    co_return messageOr(reply, "common.sharing.status.beenUpdated");
}

}  // namespace corvanta
