#pragma once

#include <QString>

namespace corvanta {

// The process-wide runtime authorization: the account e-mail, "#", then the login token.
// Held in memory only, empty at start; the UI thread reads and writes it.
void writeCorvantaAuthorization(const QString& authorization);
void setCorvantaAuthorization(const QString& authorization);
void clearCorvantaAuthorization();
// The text, or the empty text when cleared or never written.
QString readCorvantaAuthorization();
// True from a logout's clear until the next write: views that still hold the signed-out account
// must not bring its authorization back.
bool isCorvantaAuthorizationCleared();

}  // namespace corvanta
