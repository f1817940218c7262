#pragma once

#include <QString>

namespace corvanta {

// The domain of the addresses the backend gives guest accounts ("<name>@<domain>"), read from
// AppConfig (CORVANTA_GUEST_EMAIL_DOMAIN overrides its default). Lower-cased and trimmed; an empty
// value switches the address rule off.
QString guestEmailDomain();

// Whether the part of `authorization` before its first "#" is a guest address.
bool isGuestAuthorization(const QString& authorization);

}  // namespace corvanta
