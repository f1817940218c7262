/*
 * Keeps a local copy of a learner's note for a word in the preference store, together with a flag
 * for a pending upload. Records are JSON under a key hashed from account and word, so reading,
 * saving and removing must be given the same user and word to meet. The coroutine methods wrap the
 * immediate ones and finish without suspending. Clearing whole accounts works differently: it
 * walks the stored keys and looks at the email inside each record.
 */
#include "services/learning_notes/learning_note_local_cache.h"

#include <QSet>

#include "models/json_value_utils.h"
#include "preference_store.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/storage/app_preferences.h"
#include "services/storage/stored_json_value.h"
#include "services/utils/json.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace corvanta {

namespace {

const QString kKeyPrefix = QStringLiteral("learning_note_local_v1_");

// The first non-blank identity wins: email, then cookie, then openid. Only the email is
// lower-cased; the other two keep their case. Users with none of them share the "anonymous"
// records. Changing this order changes the keys, and notes already stored would no longer be
// found.
QString accountIdentity(const LoginUser& user) {
    const QString email = jsToLowerCase(jsTrim(user.email));
    if (!email.isEmpty()) {
        return email;
    }
    const QString cookie = jsTrim(user.cookie);
    if (!cookie.isEmpty()) {
        return cookie;
    }
    const QString openid = jsTrim(user.openid);
    if (!openid.isEmpty()) {
        return openid;
    }
    return QStringLiteral("anonymous");
}

// Unlike the note record's reader, any capitals of "true" count here.
bool readCacheBool(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_null()) {
        return false;
    }
    if (value.is_number()) {
        return value == 1;
    }
    const QString text = jsToLowerCase(jsonString(value));
    return text == QLatin1String("1") || text == QLatin1String("true");
}

// The record has twelve members; one of many more keys is not one of ours.
bool isRecordShape(const Json& value) {
    constexpr std::size_t kMostMembers = 64;
    return value.is_object() && value.size() <= kMostMembers;
}

// Both saving and reading pass this test, so a note whose plain text is blank is neither stored
// nor returned.
bool hasVisibleText(const QString& html) {
    return !jsTrim(learningNotePlainText(html)).isEmpty();
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

LearningNoteLocalCache::LearningNoteLocalCache(PreferenceStore* store) : m_store(store) {}

// The shared store is looked up at each use and not in the constructor, so a cache made without a
// store does not need it until then.
PreferenceStore& LearningNoteLocalCache::store() const {
    return m_store != nullptr ? *m_store : appPreferenceStore();
}

QString LearningNoteLocalCache::cacheKey(const LoginUser& user, const QString& word) {
    // The zero character keeps the two parts apart: account "ab" with word "c" and account "a"
    // with word "bc" would otherwise give the same material. The word is trimmed and lower-cased,
    // so "Apple" and "apple " share one record.
    const QString material =
        accountIdentity(user) + QChar(u'\0') + jsToLowerCase(jsTrim(word));
    // The digest gives a key of fixed length, 32 hex digits after the prefix, whatever the word
    // contains. It cannot be turned back into an account, which is why removeForAccounts has to
    // open the records.
    return kKeyPrefix + QString::fromLatin1(QCryptographicHash::hash(
                                                material.toUtf8(), QCryptographicHash::Md5)
                                                .toHex());
}

std::optional<LearningNoteLocalSnapshot> LearningNoteLocalCache::readNow(
    const LoginUser& user, const QString& word) const {
    try {
        // A damaged record may hold a note not yet uploaded: it is kept aside, not read as none
        // and then written over.
        const std::optional<Json> stored =
            readStoredJsonValue(store(), cacheKey(user, word), &isRecordShape);
        if (!stored) {
            return std::nullopt;
        }
        const Json& record = *stored;
        // The text is taken from "note" first, with "html" as the second choice; saveNow writes
        // "note".
        const Json* noteValue = jsonFirstPresent(record, {"note", "html"});
        const QString html = noteValue != nullptr ? jsonString(*noteValue) : QString();
        if (!hasVisibleText(html)) {
            return std::nullopt;
        }
        // A missing or null member takes the fallback, while a stored empty string is kept as it
        // is.
        const auto textOr = [&record](const char* key, const QString& fallback) {
            const Json* value = jsonFind(record, key);
            return value != nullptr && !value->is_null() ? jsonString(*value) : fallback;
        };
        LearningNoteLocalSnapshot snapshot;
        LearningNote& note = snapshot.note;
        note.id = textOr("id", QString());
        note.word = textOr("word", word);
        note.html = html;
        note.noteCharNumber = readLearningNoteInt(jsonValueAt(record, "note_char_number"));
        // Zero stands for a missing or unreadable count here, as the text is known not to be
        // blank, so the count is taken from the text.
        if (note.noteCharNumber == 0) {
            note.noteCharNumber = learningNoteCharacterCount(html);
        }
        note.thumbsCount = readLearningNoteInt(jsonValueAt(record, "thumbs_number"));
        note.collectionNumber = readLearningNoteInt(jsonValueAt(record, "collection_number"));
        note.updatedTime = textOr("updated_time", QString());
        note.userEmail = textOr("user_email", user.email);
        note.thumbed = readCacheBool(jsonValueAt(record, "thumbed"));
        snapshot.pendingUpload = readCacheBool(jsonValueAt(record, "pending_upload"));
        return snapshot;
    } catch (...) {
        return std::nullopt;
    }
}

bool LearningNoteLocalCache::saveNow(qint64 charNumber, const QString& html,
                                     const std::optional<LearningNote>& note, bool pendingUpload,
                                     const LoginUser& user, const QString& word) const {
    // A blank note is refused before the store is touched, so a record saved earlier stays;
    // clearing it takes removeNow.
    if (!hasVisibleText(html)) {
        return false;
    }
    try {
        // The text, its count, the word and the email come from the arguments. The note supplies
        // only the id, the counters, the update time and the thumbed flag, and without one these
        // are empty, zero or false.
        const Json record{
            {"version", 1},
            {"id", note ? utf8(note->id) : std::string()},
            {"word", utf8(word)},
            {"note", utf8(html)},
            {"note_char_number", charNumber},
            {"thumbs_number", note ? note->thumbsCount : 0},
            {"collection_number", note ? note->collectionNumber : 0},
            {"updated_time", note ? utf8(note->updatedTime) : std::string()},
            {"user_email", utf8(user.email)},
            {"thumbed", note ? note->thumbed : false},
            {"pending_upload", pendingUpload},
            {"saved_at", utf8(clockNowUtc().toString(Qt::ISODateWithMs))},
        };
        // The result is the store's own answer, and an exception on the way also counts as not
        // saved.
        return store().setString(cacheKey(user, word), QString::fromStdString(jsonDump(record)));
    } catch (...) {
        return false;
    }
}

void LearningNoteLocalCache::removeNow(const LoginUser& user, const QString& word) const {
    // Removal reports nothing: a failure is swallowed, and the record may then still be there.
    try {
        store().remove(cacheKey(user, word));
    } catch (...) {
    }
}

// Parameters are taken by value because a coroutine may run after the caller's arguments are gone.
QCoro::Task<std::optional<LearningNoteLocalSnapshot>> LearningNoteLocalCache::read(
    LoginUser user, QString word) const {
    co_return readNow(user, word);
}

QCoro::Task<bool> LearningNoteLocalCache::save(qint64 charNumber, QString html,
                                               std::optional<LearningNote> note,
                                               bool pendingUpload, LoginUser user,
                                               QString word) const {
    co_return saveNow(charNumber, html, note, pendingUpload, user, word);
}

QCoro::Task<> LearningNoteLocalCache::remove(LoginUser user, QString word) const {
    removeNow(user, word);
    co_return;
}

QCoro::Task<> LearningNoteLocalCache::removeForAccounts(QStringList emails) const {
    QSet<QString> accounts;
    for (const QString& email : emails) {
        // Emails are folded as in accountIdentity. Blank ones are dropped, since an empty entry
        // would match every record saved for a user without an email.
        const QString account = jsToLowerCase(jsTrim(email));
        if (!account.isEmpty()) {
            accounts.insert(account);
        }
    }
    if (accounts.isEmpty()) {
        co_return;
    }
    PreferenceStore& preferences = store();
    for (const QString& key : preferences.keys()) {
        // The store holds other preferences as well; only keys with this cache's prefix are
        // opened.
        if (!key.startsWith(kKeyPrefix)) {
            continue;
        }
        // The try block sits inside the loop so that one bad record does not keep the rest from
        // being removed.
        try {
            const std::optional<QString> stored = preferences.getString(key);
            if (!stored) {
                continue;
            }
            const Json record = jsonParse(stored->toStdString());
            const Json* email = record.is_object() ? jsonFind(record, "user_email") : nullptr;
            // The stored email is the raw one from saveNow, so it is trimmed and lower-cased
            // before the comparison. A record whose email is missing or not a string is left in
            // place.
            if (email != nullptr && email->is_string() &&
                accounts.contains(jsToLowerCase(jsTrim(jsonString(*email))))) {
                preferences.remove(key);
            }
        } catch (...) {
            // An unreadable record names no account.
        }
    }
}

}  // namespace corvanta
