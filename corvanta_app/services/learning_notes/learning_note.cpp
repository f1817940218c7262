/*
 * Turns the notes endpoints' JSON into LearningNote values with readers that accept several forms
 * of numbers and flags, and answers whether an account shares its notes. The sharing answer comes
 * from an in-process map filled by update, and from the account record when the map has no entry.
 */
#include "services/learning_notes/learning_note.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/text_semantics.h"


namespace corvanta {

qint64 readLearningNoteInt(const Json& value) {
    return backend_reply::tolerantInt(value, 0);
}

bool readLearningNoteBool(const Json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // Only 1 counts, so 1.0 is true while 2 and 0 are false.
    if (value.is_number()) {
        return value == 1;
    }
    if (value.is_null()) {
        return false;
    }
    // The comparison respects case: "true" is accepted and "TRUE" is not.
    const QString text = jsonString(value);
    return text == QLatin1String("1") || text == QLatin1String("true");
}

// Some fields differ from their JSON keys: "note" fills html and "thumbs_number" fills
// thumbsCount.
LearningNote LearningNote::fromJson(const Json& map) {
    LearningNote note;
    note.id = jsonString(jsonValueAt(map, "id"));
    note.word = jsonString(jsonValueAt(map, "word"));
    note.html = jsonString(jsonValueAt(map, "note"));
    note.noteCharNumber = readLearningNoteInt(jsonValueAt(map, "note_char_number"));
    note.thumbsCount = readLearningNoteInt(jsonValueAt(map, "thumbs_number"));
    note.collectionNumber = readLearningNoteInt(jsonValueAt(map, "collection_number"));
    note.updatedTime = jsonString(jsonValueAt(map, "updated_time"));
    note.userEmail = jsonString(jsonValueAt(map, "user_email"));
    note.thumbed = readLearningNoteBool(jsonValueAt(map, "thumbed"));
    return note;
}

// An absent argument keeps the current value, while a present but empty id does replace it.
LearningNote LearningNote::copyWith(std::optional<QString> newId, std::optional<bool> newThumbed,
                                    std::optional<qint64> newThumbsCount) const {
    LearningNote copy = *this;
    if (newId) {
        copy.id = *newId;
    }
    if (newThumbed) {
        copy.thumbed = *newThumbed;
    }
    if (newThumbsCount) {
        copy.thumbsCount = *newThumbsCount;
    }
    return copy;
}

// A function-local static is built on first use, so no static initialisation order matters.
QHash<QString, bool>& LearningNoteShareState::overrides() {
    static QHash<QString, bool> map;
    return map;
}

bool LearningNoteShareState::isEnabled(const LoginUser& user) {
    const auto found = overrides().constFind(user.email);
    // An override wins in both directions: after update(user, false) a record that still says "1"
    // reads as off. The email is matched exactly as given, without trimming or folding case.
    if (found != overrides().constEnd()) {
        return found.value();
    }
    return user.shareNote == QLatin1String("1") ||
           jsToLowerCase(user.shareNote) == QLatin1String("true");
}

void LearningNoteShareState::update(const LoginUser& user, bool enabled) {
    overrides().insert(user.email, enabled);
}

}  // namespace corvanta
