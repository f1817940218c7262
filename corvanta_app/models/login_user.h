#pragma once

#include "services/utils/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// The signed-in account as the client knows it.
class LoginUser {
public:
    // `cookie` is the login credential; only the secure store may receive it.
    enum class IncludeCredential { No, Yes };

    struct Changes {
        std::optional<QString> email = std::nullopt;
        std::optional<QString> cookie = std::nullopt;
        std::optional<QString> memberId = std::nullopt;
        std::optional<bool> isGuest = std::nullopt;
        std::optional<bool> isAdmin = std::nullopt;
        std::optional<QString> guestEmail = std::nullopt;
        std::optional<QString> openid = std::nullopt;
        std::optional<QString> shareNote = std::nullopt;
        std::optional<QString> blockShareNote = std::nullopt;
    };

    QString email;
    QString cookie;
    QString memberId;
    bool isGuest = false;
    bool isAdmin = false;
    QString guestEmail;
    QString openid;
    QString shareNote;
    QString blockShareNote;

    // `guestEmailDomain` is the configured domain of guest addresses; empty disables that rule.
    static LoginUser fromJson(const Json& object, const QString& email = {},
                              const QString& guestEmailDomain = {});
    // A cached copy never grants administrator status; only a server reply can.
    static LoginUser fromCachedJson(const Json& object, const QString& guestEmailDomain = {});

    Json toJson(IncludeCredential credential = IncludeCredential::Yes) const;
    // The form for the plain preference store: everything but the credential.
    Json toCachedJson() const { return toJson(IncludeCredential::No); }

    LoginUser copyWith(const Changes& changes) const;

    QString accountIdentity() const;
    bool isGuestOrigin() const;
    QString guestDisplayName() const;

    // The note-sharing flags are texts; "1" and "true" (any case) switch them on.
    static bool isTextFlagOn(const QString& flag);

    bool operator==(const LoginUser&) const = default;
};

}  // namespace corvanta
