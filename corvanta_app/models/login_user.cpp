/*
 * Builds the account value from a server reply or a cached copy and writes it back as JSON. Both
 * ways in end in fromJson, which also settles whether the account is a guest; the cached way first
 * forces the administrator flag off. The small queries below trim their input themselves, because
 * the fields keep the text as it was read.
 */
#include "models/login_user.h"

#include "models/account_json_readers.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

bool sameAddress(const QString& a, const QString& b) {
    return jsToLowerCase(jsTrim(a)) == jsToLowerCase(jsTrim(b));
}

}  // namespace

LoginUser LoginUser::fromJson(const Json& object, const QString& email,
                              const QString& guestEmailDomain) {
    using namespace account_json;
    LoginUser user;
    user.email = email.isEmpty() ? readText(object, "email") : email;
    user.cookie = readText(object, "cookie");
    user.memberId = readText(object, "member_id");
    user.isAdmin = readStrictBool(object, "is_admin");
    user.guestEmail = readText(object, "guest_email");
    user.openid = readText(object, "openid");
    user.shareNote = readText(object, "share_note");
    user.blockShareNote = readText(object, "block_share_note");

    const Json& guestFlag = jsonValueAt(object, "is_guest");
    if (guestFlag.is_boolean()) {
        user.isGuest = guestFlag.get<bool>();
    } else if (!jsTrim(user.guestEmail).isEmpty() && sameAddress(user.guestEmail, user.email)) {
        user.isGuest = true;
    } else {
        const QString domain = jsToLowerCase(jsTrim(guestEmailDomain));
        user.isGuest = !domain.isEmpty() &&
                       jsToLowerCase(jsTrim(user.email)).endsWith(QLatin1Char('@') + domain);
    }
    return user;
}

LoginUser LoginUser::fromCachedJson(const Json& object, const QString& guestEmailDomain) {
    // Works on a copy so that the caller's object keeps its own flag; anything but an object reads
    // as an empty account.
    Json copy = object.is_object() ? object : Json::object();
    copy["is_admin"] = false;
    return fromJson(copy, {}, guestEmailDomain);
}

// The administrator flag is left out of the output in both forms.
Json LoginUser::toJson(IncludeCredential credential) const {
    Json json = Json::object();
    json["email"] = email.toStdString();
    if (credential == IncludeCredential::Yes) {
        json["cookie"] = cookie.toStdString();
    }
    json["member_id"] = memberId.toStdString();
    json["is_guest"] = isGuest;
    json["guest_email"] = guestEmail.toStdString();
    json["openid"] = openid.toStdString();
    json["share_note"] = shareNote.toStdString();
    json["block_share_note"] = blockShareNote.toStdString();
    return json;
}

// An unset change keeps the current value, while a set but empty text replaces it.
LoginUser LoginUser::copyWith(const Changes& changes) const {
    LoginUser copy = *this;
    copy.email = changes.email.value_or(email);
    copy.cookie = changes.cookie.value_or(cookie);
    copy.memberId = changes.memberId.value_or(memberId);
    copy.isGuest = changes.isGuest.value_or(isGuest);
    copy.isAdmin = changes.isAdmin.value_or(isAdmin);
    copy.guestEmail = changes.guestEmail.value_or(guestEmail);
    copy.openid = changes.openid.value_or(openid);
    copy.shareNote = changes.shareNote.value_or(shareNote);
    copy.blockShareNote = changes.blockShareNote.value_or(blockShareNote);
    return copy;
}

// Without an email, the part of the cookie before the first "#" stands in: "abc#1" gives "abc".
QString LoginUser::accountIdentity() const {
    const QString trimmedEmail = jsTrim(email);
    if (!trimmedEmail.isEmpty()) {
        return trimmedEmail;
    }
    return jsTrim(cookie.section(QLatin1Char('#'), 0, 0));
}

bool LoginUser::isGuestOrigin() const {
    return isGuest || !jsTrim(guestEmail).isEmpty();
}

QString LoginUser::guestDisplayName() const {
    QString name = jsTrim(guestEmail);
    if (name.isEmpty()) {
        name = jsTrim(email);
    }
    const qsizetype at = name.indexOf(QLatin1Char('@'));
    // Needs at least one character before the "@", so "@x" is shown whole instead of as an empty
    // name.
    return at >= 1 ? name.left(at) : name;
}

bool LoginUser::isTextFlagOn(const QString& flag) {
    // The text is not trimmed, so " 1" counts as off.
    const QString lower = jsToLowerCase(flag);
    return lower == QLatin1String("1") || lower == QLatin1String("true");
}

}  // namespace corvanta
