/*
 * Lays a server payload over a user by collecting the changes field by field and handing them to
 * copyWith.
 */
#include "services/backend/login_user_mapper.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_reply_readers.h"

namespace corvanta {

namespace {

QString textOr(const Json& data, const char* key, const QString& fallback) {
    const QString value = backend_reply::textAt(data, key);
    // An empty text counts as absent, so the server cannot blank a field by sending "".
    return value.isEmpty() ? fallback : value;
}

std::optional<bool> flagIfPresent(const Json& data, const char* key) {
    const Json* value = jsonFind(data, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // A key that is present but not a boolean, such as null or the text "true", yields false
    // rather than nothing, so it switches the flag off.
    return value->is_boolean() && value->get<bool>();
}

}  // namespace

LoginUser LoginUserMapper::merge(const LoginUser& user, const Json& data) {
    LoginUser::Changes changes;
    changes.email = textOr(data, "email", user.email);
    changes.cookie = textOr(data, "cookie", user.cookie);
    changes.memberId = textOr(data, "member_id", user.memberId);
    changes.guestEmail = textOr(data, "guest_email", user.guestEmail);
    changes.openid = textOr(data, "openid", user.openid);
    changes.shareNote = textOr(data, "share_note", user.shareNote);
    changes.blockShareNote = textOr(data, "block_share_note", user.blockShareNote);
    changes.isAdmin = flagIfPresent(data, "is_admin");
    changes.isGuest = flagIfPresent(data, "is_guest");
    return user.copyWith(changes);
}

}  // namespace corvanta
